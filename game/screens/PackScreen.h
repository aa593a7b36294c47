#pragma once
// PackScreen — the lobby's two pack offers, each given for watching a
// rewarded ad: the start pack (StartPackObject, "Beginner's Kit": 5 eggs,
// 10 000 crystals, 10 rockets) and the level-up pack (UniversalAd: 10 000
// crystals, 5 eggs, 10 magnets). The director shows and hides them; their
// buttons only ask for the ad.
//
//   auto* packs = dl::PackScreen::Build(world, page, host);   // page: the lobby page they stand on
//   packs->onStartPack = [ads] { ads->ShowStartPackAd(); };  // button "ShowStartPackAd"
//   packs->onLevelPack = [ads] { ads->ShowLevelPackAd(); };  // button "ShowLevelPackAd"
//   gm->StartPackObject = packs->StartPackObject;  gm->UniversalAd = packs->UniversalAd;
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class World;
}  // namespace eng

namespace dl {

class PackScreen : public eng::Component {
public:
    eng::Ref<eng::GameObject> StartPackObject, UniversalAd;
    std::function<void()> onStartPack, onLevelPack;

    // Both offers start hidden.
    static PackScreen* Build(eng::World& w, eng::GameObject* page, eng::GameObject* host);
};

} // namespace dl
