/*
 * Turns this frame's number and Escape presses into calls on whichever take menu is open. A modal
 * window blocks everything; otherwise the squad is asked before the eggs, and the first open menu
 * uses up the key.
 */
#include "game/scenes/CollectionKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/WindowStack.h"
#include "game/progression/Card.h"
#include "game/progression/EggInventory.h"
#include "game/progression/InventoryCrad.h"

namespace dl {

namespace {

// The place or seat (0..2) whose number key went down this frame, else -1.
int NumberKey() {
    const eng::Key keys[3] = {eng::Key::Num1, eng::Key::Num2, eng::Key::Num3};
    for (int i = 0; i < 3; ++i)
        if (eng::Input::GetKeyDown(keys[i])) return i;
    return -1;
}

bool Open(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }

} // namespace

void CollectionKeys::Update() {
    if (const eng::WindowStack* windows = eng::WindowStack::Find(world()); windows && windows->ModalOpen()) return;
    const bool escape = eng::Input::GetKeyDown(eng::Key::Escape);
    const int number = NumberKey();
    if (!escape && number < 0) return;
    if (InventoryCrad* s = squad.get(); s && Open(s->ItemCardMenu)) {
        if (number >= 0) s->SwapingCard(number);
        else s->OffTakeCard();
        return;
    }
    if (EggInventory* e = eggs.get(); e && Open(e->ItemCardMenu)) {
        // A number wins when Escape goes down in the same frame. The value passed is zero-based.
        if (number >= 0) e->SwapingCard(number);
        else e->OffTakeCard();
        return;
    }
    // Reached only with no take menu open, so Escape returns a taken card before it closes any
    // card menu.
    if (escape && (OpenMenus::crd || OpenMenus::crdu)) OpenMenus::OutputBlock();
}

} // namespace dl
