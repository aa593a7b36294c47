/*
 * Builds the death window with the continue offer inside it, then lets the game drive both through
 * small calls that only touch widgets. Both continue buttons, and Enter on the registered window,
 * end in Continue, which passes the choice to onContinue and does nothing when no handler is set.
 * No timer or payment runs here: the game feeds in the seconds left and the price. Build has to
 * come first, since it fills the Refs the other methods work on.
 */
#include "game/screens/DeathScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/WindowStack.h"
#include "game/screens/Icons.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"

namespace dl {

namespace {
using eng::Color;
using namespace dl::ui;
// UI text rows: Bind attaches each to a label that is created empty.
enum Row : int { kFallen = 13, kContinueQ = 14, kContinue = 15 };
constexpr float kCountdownBar = 4.0f;  // the bar's full length until ShowCountdown sets it
} // namespace

DeathScreen* DeathScreen::Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host, eng::WindowStack* stack) {
    EnsureIcons();
    auto* s = host->AddComponent<DeathScreen>();
    // The button and window callbacks capture this Ref and test it before use, so a late tap
    // doesn't reach a component that is gone.
    eng::Ref<DeathScreen> self(s);
    eng::GameObject* die = ModalWindow(w, "DiePanel", canvas, {960, 900});
    Bind(Label(w, "FallenText", die, "", {0.5f, 0.88f}, {0, 0}, {900, 110}, 60, Color::white), kFallen);
    s->sliderDead = Bar(w, "sliderDead", die, {0.5f, 0.74f}, {0, 0}, {800, 34}, kGold, kCountdownBar);

    // The continue offer (shown once the tutorial is done).
    eng::GameObject* offer = Panel(w, "DiePanel2", die, {0.5f, 0.36f}, {0.5f, 0.36f}, {0, 0}, {900, 520});
    Bind(Label(w, "ContinueText", offer, "", {0.5f, 0.9f}, {0, 0}, {880, 90}, 52, Color::white), kContinueQ);
    eng::Button* pay = Btn(w, "ContineGameButton(false)", offer, "", {0.5f, 0.6f}, {0, 0}, {600, 160}, kAccent,
                           [self] { if (self) self->Continue(false); });
    Picture(w, "CrystalIcon", pay->gameObject(), {0.2f, 0.5f}, {0, 0}, {96, 96}, Color::white)->sprite = kIconCrystal;
    s->DimondBuyText = LabelOf(pay);
    s->DimondBuyText->gameObject()->name = "DimondBuyText";
    s->DimondBuyText->fontSize = kTextTitle;
    Inset(s->DimondBuyText, 150, 30);  // right of the crystal
    s->payFace = pay->GetComponent<eng::Image>();
    eng::Button* ad = Btn(w, "ContineGameButton(true)", offer, "", {0.5f, 0.22f}, {0, 0}, {600, 150}, kAccentDark,
                          [self] { if (self) self->Continue(true); });
    Bind(LabelOf(ad), kContinue);
    // The ad mark left of the label, which keeps the rest of the button.
    Picture(w, "AdMark", ad->gameObject(), {0.12f, 0.5f}, {0, 0}, {84, 84}, Color::white)->sprite = kIconAd;
    Inset(LabelOf(ad), 130, 20);
    s->AdFroom = ad->gameObject();
    offer->SetActive(false);
    s->DiePanel2 = offer;
    s->DiePanel = die;
    if (stack)
        stack->Register(die, {"DiePanel", true, [self] {
                                  if (self && self->OfferShown()) self->Continue(false);
                              }, nullptr, ""});
    return s;
}

// Only the text and colours change here; the pay button still calls Continue(false) on a tap, so
// turning down a player short of crystals is up to the onContinue handler.
void DeathScreen::ShowPrice(int price, bool shortOfCrystals) {
    if (!DimondBuyText) return;
    DimondBuyText->text = std::to_string(price);
    DimondBuyText->color = shortOfCrystals ? eng::Color::red : eng::Color::white;
    // A price the player can't pay sits on a button that looks switched off
    // (the tap still does nothing, as before).
    if (payFace) payFace->color = shortOfCrystals ? kDisabled : kAccent;
}

void DeathScreen::ShowCountdown(float secondsLeft, float full) {
    if (!sliderDead) return;
    // The range goes in before the value, so the seconds aren't set against an earlier maximum.
    sliderDead->maxValue = full;
    sliderDead->SetValueWithoutNotify(secondsLeft);
}

void DeathScreen::Open(bool offer) {
    Show(DiePanel, true);
    if (offer) Show(DiePanel2, true);
}

void DeathScreen::Close() { Show(DiePanel, false); }
void DeathScreen::HideOffer() { Show(DiePanel2, false); }
void DeathScreen::OfferAd(bool on) { Show(AdFroom, on); }
bool DeathScreen::IsOpen() const { return DiePanel && DiePanel->activeSelf(); }
// activeInHierarchy also asks for the window to be open: Close hides only DiePanel, and the
// offer's own flag can stay on under it.
bool DeathScreen::OfferShown() const { return DiePanel2 && DiePanel2->activeInHierarchy(); }

void DeathScreen::Continue(bool ad) {
    if (onContinue) onContinue(ad);
}

} // namespace dl
