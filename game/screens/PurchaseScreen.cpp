/*
 * Sells one thing at a time for crystals: Open fills the window with the offer and keeps its
 * price, count, id and callback, then Confirm spends the crystals and runs that callback. The kept
 * fields outlive the window, because Close only hides it, so Open has to come before Confirm. The
 * buy button and Enter both lead to Confirm, which does its own check of the balance.
 */
#include "game/screens/PurchaseScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/WindowStack.h"
#include "game/progression/FormatString.h"
#include "game/record/DataPlayer.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"

namespace dl {

namespace {
using eng::Color;
using namespace dl::ui;
} // namespace

PurchaseScreen* PurchaseScreen::Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host,
                                      eng::WindowStack* stack) {
    auto* s = host->AddComponent<PurchaseScreen>();
    eng::Ref<PurchaseScreen> self(s);
    eng::GameObject* win = ModalWindow(w, "WindowBuy", canvas, {900, 760});
    s->BuyNameText = Label(w, "BuyNameText", win, "", {0.5f, 0.85f}, {0, 0}, {840, 110}, 64, kGold);
    s->readerText = Label(w, "readerText", win, "", {0.5f, 0.57f}, {0, 0}, {820, 300}, 44, Color::white);
    eng::Button* buy = Btn(w, "IETapBuy", win, "", {0.5f, 0.17f}, {0, 0}, {520, 160}, kAccent,
                           [self] { if (self) self->Confirm(); });
    Picture(w, "CrystalIcon", buy->gameObject(), {0.15f, 0.5f}, {0, 0}, {70, 70}, kCrystalColor);
    s->countText = LabelOf(buy);
    s->countText->gameObject()->name = "countText";
    s->countText->fontSize = 60;
    Btn(w, "CloseWindowBuy", win, "X", {1.0f, 1.0f}, {-60, -60}, {110, 110}, kAccentDark,
        [self] { if (self) self->Close(); });
    s->WindowBuy = win;
    if (stack)
        stack->Register(win, {"WindowBuy", true, [self] {
                                  if (self) self->Confirm();
                              }, nullptr, "CloseWindowBuy"});
    return s;
}

void PurchaseScreen::Open(const std::string& nameItem, const std::string& readerItem, SafeInt dimond,
                          SafeInt countItem, CallBuyVoid outputMethod, int callId) {
    const DataPlayer* rec = DataPlayer::dataPlayer.get();
    SetText(countText, FormatString::NumberString(dimond));
    SetText(readerText, readerItem);
    SetText(BuyNameText, nameItem);
    Delegats = std::move(outputMethod);
    buyingInt = static_cast<std::int32_t>(dimond);
    isad = callId;
    cds = countItem;
    // The colour is worked out once, here; it does not block the purchase, Confirm decides on the
    // balance at that moment.
    if (countText) countText->color = (rec && rec->Dimonds < dimond) ? eng::Color::red : eng::Color::white;
    Show(WindowBuy, true);
}

void PurchaseScreen::Confirm() {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec) return;
    // Too few crystals: the window stays and nothing changes.
    if (rec->Dimonds < buyingInt) {
        if (onLacking) onLacking();
        return;
    }
    // Hidden before the callback runs: a callback that opens the next purchase would otherwise
    // have its window closed again.
    Show(WindowBuy, false);
    // Paid before the item is handed over, so the callback already sees the reduced balance: 3000
    // crystals at a price of 2500 leave 500.
    rec->Dimonds -= static_cast<std::int32_t>(buyingInt);
    // Run from a copy, since Open assigns Delegats and would replace the function while it is
    // still running.
    CallBuyVoid callback = Delegats;  // the callback may open another purchase
    if (callback) callback(isad, cds);
    if (onBought) onBought();
}

void PurchaseScreen::Close() { Show(WindowBuy, false); }

bool PurchaseScreen::IsOpen() const { return WindowBuy && WindowBuy->activeInHierarchy(); }

} // namespace dl
