#pragma once
// EmptyListNote — a text that stands in for a list while the list shows no
// item: under a squad with no other dragon yet, "Hatch eggs in the
// Incubator to meet new dragons".
//
//   dl::ui::EmptyListNote::Over(world, list, 302);   // UI text 302 over the list
//   // or by hand, with a note beside the list (not one of its items):
//   list->AddComponent<dl::ui::EmptyListNote>()->note = label->gameObject();
//
// Checked after each frame's updates, so an item added or hidden in a frame
// turns the note off or on before that frame is drawn.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class World;
}

namespace dl::ui {

class EmptyListNote : public eng::Component {
public:
    eng::Ref<eng::GameObject> note;

    // A caption (UI text `row`) in the list's own box, a sibling of it in
    // its parent, watching it.
    static EmptyListNote* Over(eng::World& w, eng::GameObject* list, int row);

    void LateUpdate() override;
};

}  // namespace dl::ui
