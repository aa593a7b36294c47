#pragma once
// ShopScreen — the shop page of the lobby: a scrolled list of cards, one per
// offer of the shop's table (eggs, boosters, energy), each with its icon, its
// title and its price on the buy button. A price the player can't pay shows
// red on a dimmed button; the button still opens the purchase window, which
// says "Lacking crystals" when confirmed.
//
//   auto* shop = dl::ShopScreen::Build(world, page, host);   // page: the pager's shop page
//   shop->onBuy = [gm](const dl::ShopOffer& o) { ... };     // IEShopBuyItem / BuyEnergy / BuyEgg
//   gm->scrollRectShop = shop->scroll;                        // TapValute scrolls it to the energy
//
// Buttons are named after the operation they call: "IEShopBuyItem(1)",
// "BuyEnergy(0)", "BuyEgg(3)"; each price label is "Price" under it. The
// colours follow the record's crystals at every frame they change.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/progression/ShopOffers.h"

namespace eng {
class World;
}  // namespace eng

namespace dl {

class ShopScreen : public eng::Component {
public:
    struct Card {
        const ShopOffer* offer = nullptr;
        eng::Ref<eng::Button> buy;
        eng::Ref<eng::Text> price;
    };
    std::vector<Card> cards;          // in the table's order
    eng::Ref<eng::ScrollRect> scroll; // the list (scrollRectShop)

    std::function<void(const ShopOffer&)> onBuy;

    static ShopScreen* Build(eng::World& w, eng::GameObject* page, eng::GameObject* host);

    // Colours every price for `crystals` (the frame does it when they change).
    void Refresh(std::int64_t crystals);
    void LateUpdate() override;

private:
    std::int64_t shownFor_ = -1;
};

} // namespace dl
