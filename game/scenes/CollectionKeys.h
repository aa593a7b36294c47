#pragma once
// CollectionKeys — the keyboard on the squad and incubator pages, beside the
// taps: while a card is taken, 1, 2 and 3 put it into that squad place and
// Escape puts it back; while an egg is taken, 1, 2 and 3 choose the seat and
// Escape puts it back; Escape also closes an open card or egg menu. The
// popups and the hatch reveal are windows of the window stack, which gives
// them Enter and Escape already; nothing here acts while one is open.
//
//   canvas->AddComponent<dl::CollectionKeys>()->Set(inventory, eggs);
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dl {

class InventoryCrad;
class EggInventory;

class CollectionKeys : public eng::Component {
public:
    eng::Ref<InventoryCrad> squad;
    eng::Ref<EggInventory> eggs;
    void Update() override;
};

} // namespace dl
