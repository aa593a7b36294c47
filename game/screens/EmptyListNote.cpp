/*
 * Keeps a caption active just while a list has no child that is active and staying; Over builds
 * the caption beside the list, and LateUpdate rechecks the children.
 */
#include "game/screens/EmptyListNote.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/UiKit.h"

namespace dl::ui {

// The list must have a RectTransform and a parent: both are used without a test.
EmptyListNote* EmptyListNote::Over(eng::World& w, eng::GameObject* list, int row) {
    auto* box = static_cast<eng::RectTransform*>(list->transform());
    eng::GameObject* parent = box->parent()->gameObject();
    eng::Text* text = Label(w, list->name + "Empty", parent, "", box->anchorMin, box->anchoredPosition,
                            {box->sizeDelta.x - 120.0f, box->sizeDelta.y}, kTextBody, kCaption);
    Bind(text, row);
    // Touches pass through the caption to the list in the same box.
    text->raycastTarget = false;
    auto* empty = list->AddComponent<EmptyListNote>();
    empty->note = text->gameObject();
    // Sets the right state at once instead of waiting for the first frame call.
    empty->LateUpdate();
    return empty;
}

void EmptyListNote::LateUpdate() {
    if (!note) return;
    bool empty = true;
    const eng::Transform* list = transform();
    for (std::size_t i = 0; i < list->childCount() && empty; ++i) {
        const eng::GameObject* item = list->GetChild(i)->gameObject();
        empty = !item->activeSelf() || item->isPendingDestroy();  // a rebuilt list's old items go at the frame's end
    }
    if (note->activeSelf() != empty) note->SetActive(empty);
}

}  // namespace dl::ui
