#pragma once
// NoteScreen — the short note over the scene ("Lack Of Energy",
// "Excellent"). One note at a time: a note given while one stands is
// dropped, not queued. Not a window: it takes no touches and no keys.
//
//   auto* note = dl::NoteScreen::Build(world, canvas, host);
//   note->Show("Excellent");     // false when a note already stands
//
// `nt` is true for the kShown seconds of real time a note stands, with its
// text in NTText; the scene's NoteLog shows the Note object meanwhile.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace eng {
class World;
}  // namespace eng

namespace dl {

class NoteScreen : public eng::Component {
public:
    static constexpr double kShown = 1.5;

    eng::Ref<eng::GameObject> Note;  // the panel (hidden until a note stands)
    eng::Ref<eng::Text> NTText;
    eng::Ref<eng::Animator> AnimatorAnim;
    bool nt = false;
    // The real time at which the lock ends, whatever becomes of its routine:
    // a lock past its time counts as cleared even when IENOTE was stopped.
    double ntUntil = 0.0;
    // A note stands: nt, and its time not yet over.
    bool Standing() const;
    int hashA = eng::Animator::StringToHash("a");

    static NoteScreen* Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host);

    bool Show(const std::string& note);
    eng::Routine IENOTE();
};

} // namespace dl
