/*
 * Lists the shop's offers as JSON, pairing each with a verdict against the given record's
 * crystals.
 */
#include "app/ShopDump.h"

#include "game/progression/ShopOffers.h"
#include "game/record/DataPlayer.h"

namespace app {

nlohmann::json ShopJson(const dl::DataPlayer& record) {
    // Made an array explicitly, so that no offers gives [] and not null.
    nlohmann::json offers = nlohmann::json::array();
    // Each offer is weighed alone against this full balance, so two affordable ones may together
    // cost more.
    const std::int32_t crystals = record.Dimonds;
    for (const dl::ShopOffer& o : dl::ShopOffers())
        offers.push_back({{"button", dl::ShopButtonName(o)},
                          {"kind", dl::ShopKindName(o.kind)},
                          {"id", o.id},
                          {"amount", o.amount},
                          {"price", o.price},
                          {"affordable", dl::ShopAffordable(o, crystals)}});
    return offers;
}

}  // namespace app
