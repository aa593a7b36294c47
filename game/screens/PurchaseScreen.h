#pragma once
// PurchaseScreen — the crystal purchase window everything sold for crystals
// goes through: a title, a question, the price on the buy button.
//
//   auto* buy = dl::PurchaseScreen::Build(world, canvas, host, stack);
//   buy->onLacking = [gm] { gm->NoteText(...); };   // too few crystals: the window stays
//   buy->onBought = [gm] { gm->UpdateGUI(); };     // after the crystals went and the item came
//   buy->Open("10 energy", "Buy?", 2500, 10, [](int id, dl::SafeInt n) { ... }, /*callId*/ 2);
//   buy->Confirm();                                // the buy button and Enter
//
// The price is taken from the record's crystals; a new Open replaces the
// pending purchase. Widgets: WindowBuy (the window), BuyNameText,
// readerText, countText (the price, red when the player can't pay).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/record/SafeInt.h"

namespace eng {
class WindowStack;
class World;
}  // namespace eng

namespace dl {

class PurchaseScreen : public eng::Component {
public:
    using CallBuyVoid = std::function<void(int id, SafeInt count)>;

    eng::Ref<eng::GameObject> WindowBuy;
    eng::Ref<eng::Text> BuyNameText, readerText, countText;
    SafeInt buyingInt;  // the price
    int cds = 0;        // the count handed to the callback
    int isad = 0;       // the id handed to the callback
    CallBuyVoid Delegats;

    std::function<void()> onLacking;
    std::function<void()> onBought;

    static PurchaseScreen* Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host, eng::WindowStack* stack);

    void Open(const std::string& nameItem, const std::string& readerItem, SafeInt dimond, SafeInt countItem,
              CallBuyVoid outputMethod, int callId);
    void Confirm();
    void Close();
    bool IsOpen() const;
};

} // namespace dl
