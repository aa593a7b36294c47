#pragma once
// ShopOffers — everything the shop page sells for crystals, in one table:
// the boosters, the three energy offers and the eggs opened at once. The
// director's IEShopBuyItem and BuyEnergy and the incubator's BuyEgg open the
// purchase window with a row of it; the shop page draws a card per row.
//
//   const dl::ShopOffer* o = dl::FindShopOffer(dl::ShopKind::Energy, 1);   // +35 energy for 7500
//   std::string name = dl::ShopButtonName(*o);                             // "BuyEnergy(1)"
//   bool can = dl::ShopAffordable(*o, record.Dimonds);
#include <cstdint>
#include <span>
#include <string>

namespace dl {

enum class ShopKind : std::uint8_t { Booster, Energy, Eggs };

struct ShopOffer {
    ShopKind kind;
    int id;          // the operation's argument: IEShopBuyItem(1..3), BuyEnergy(0..2), BuyEgg(1..3)
    int amount;      // boosters, energy units or eggs
    int price;       // crystals
    int titleRow;    // UI rows of the window's title and question
    int questionRow;
};

// In the page's order from the top; the energy offers come last, at the
// bottom of the list where "Lack Of Energy" scrolls it.
std::span<const ShopOffer> ShopOffers();
// The row of that kind and id; null for any other id.
const ShopOffer* FindShopOffer(ShopKind kind, int id);
// The operation a card's button carries as its name, e.g. "IEShopBuyItem(2)".
std::string ShopButtonName(const ShopOffer& offer);
// Whether `crystals` pay for the offer (exactly the price does).
inline bool ShopAffordable(const ShopOffer& offer, std::int64_t crystals) { return crystals >= offer.price; }
// The kind as the driver's dump names it: "booster", "energy", "eggs".
const char* ShopKindName(ShopKind kind);

} // namespace dl
