/*
 * Holds the shop's fixed offer table and answers lookups on it. The span and the pointers it hands
 * out refer to the static table itself, so they stay valid for the whole run and the caller never
 * frees them.
 */
#include "game/progression/ShopOffers.h"

namespace dl {

namespace {

// Ids count from 1 for eggs and boosters but from 0 for energy, so a row is identified by kind and
// id together.
constexpr ShopOffer kOffers[] = {
    {ShopKind::Eggs, 1, 1, 1000, 72, 73},
    {ShopKind::Eggs, 2, 10, 10000, 74, 75},
    {ShopKind::Eggs, 3, 100, 100000, 76, 77},
    {ShopKind::Booster, 1, 10, 5000, 66, 67},    // magnets
    {ShopKind::Booster, 2, 10, 10000, 68, 69},   // rockets
    {ShopKind::Booster, 3, 10, 10000, 70, 71},   // x2 boosters
    {ShopKind::Energy, 0, 10, 2500, 60, 61},
    {ShopKind::Energy, 1, 35, 7500, 62, 63},
    {ShopKind::Energy, 2, 100, 25000, 64, 65},
};

} // namespace

std::span<const ShopOffer> ShopOffers() { return kOffers; }

const ShopOffer* FindShopOffer(ShopKind kind, int id) {
    for (const ShopOffer& o : kOffers)
        if (o.kind == kind && o.id == id) return &o;
    return nullptr;
}

std::string ShopButtonName(const ShopOffer& offer) {
    // A kind that is neither Booster nor Energy takes the BuyEgg form.
    const char* op = offer.kind == ShopKind::Booster ? "IEShopBuyItem(" : offer.kind == ShopKind::Energy ? "BuyEnergy(" : "BuyEgg(";
    return op + std::to_string(offer.id) + ")";
}

const char* ShopKindName(ShopKind kind) {
    switch (kind) {
    case ShopKind::Booster: return "booster";
    case ShopKind::Energy: return "energy";
    case ShopKind::Eggs: return "eggs";
    }
    return "";
}

} // namespace dl
