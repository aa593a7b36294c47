#pragma once
// RewardScreen — the reward popup: the icon and count of a resource just
// granted. It refuses to close for its first kLock seconds of real time.
//
//   auto* popup = dl::RewardScreen::Build(world, canvas, host, stack);
//   popup->Open(/*idRes*/ 1, /*count*/ 5000);   // a heap of crystals
//   popup->Close();                             // its button and Enter (ignored while locked)
//
// Widgets: Beat (the window), CountResorce, BgRes with the background
// materials MaterialsRes, idResSprite (icons 0..10). `ntt` is the lock.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {
class WindowStack;
class World;
}  // namespace eng

namespace dl {

class RewardScreen : public eng::Component {
public:
    static constexpr double kLock = 0.5;  // seconds of real time before the popup may close

    eng::Ref<eng::GameObject> Beat;
    eng::Ref<eng::Text> CountResorce;
    eng::Ref<eng::Image> BgRes;
    std::vector<eng::Ref<eng::GameObject>> idResSprite;  // icons 0..10
    std::vector<std::string> MaterialsRes;               // background materials
    bool ntt = false;                                    // the popup may not be closed yet
    double nttUntil = 0.0;  // real time the lock ends, also when IEBEAT was stopped

    static RewardScreen* Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host, eng::WindowStack* stack);

    // The idResSprite entry a grant of `count` of kind idRes shows (-1: none),
    // and the MaterialsRes entry its background takes (-1: left as it is).
    static int ResourceIconIndex(int idRes, int count);
    static int ResourceMaterialIndex(int idRes, int count);

    // Locks the popup (before it shows, so a grant given while it is open locks it again).
    void Lock();
    void Open(int idRes, int count);
    void Close();
    bool IsOpen() const;
    eng::Routine IEBEAT();
};

} // namespace dl
