// The shop page and the pack offers of the lobby, connected to the director:
// each card's button opens the purchase window through the operation it is
// named after; each pack's button asks for its rewarded ad.
#include "engine/core/GameObject.h"
#include "game/ads/AdsManeger.h"
#include "game/director/GameMeneger.h"
#include "game/progression/EggInventory.h"
#include "game/scenes/GameSceneParts.h"
#include "game/screens/Screens.h"

namespace dl {

void BuildShopPage(eng::World& w, GameMeneger& gm, eng::GameObject* page) {
    ShopScreen* shop = ShopScreen::Build(w, page, page);
    shop->onBuy = [g = eng::Ref<GameMeneger>(&gm)](const ShopOffer& o) {
        if (!g) return;
        switch (o.kind) {
        case ShopKind::Booster: g->IEShopBuyItem(o.id); break;
        case ShopKind::Energy: g->BuyEnergy(o.id); break;
        case ShopKind::Eggs:
            if (g->eggInventory) g->eggInventory->BuyEgg(o.id);
            break;
        }
    };
    gm.shop = shop;
    gm.scrollRectShop = shop->scroll;
}

void BuildPackOffers(eng::World& w, GameMeneger& gm, eng::GameObject* page) {
    PackScreen* packs = PackScreen::Build(w, page, page);
    const eng::Ref<GameMeneger> g(&gm);
    packs->onStartPack = [g] {
        if (g && g->adsManeger) g->adsManeger->ShowStartPackAd();
    };
    packs->onLevelPack = [g] {
        if (g && g->adsManeger) g->adsManeger->ShowLevelPackAd();
    };
    gm.StartPackObject = packs->StartPackObject;
    gm.UniversalAd = packs->UniversalAd;
}

} // namespace dl
