#include "game/screens/DeathScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/WindowStack.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"

namespace dl {

namespace {
using eng::Color;
using namespace dl::ui;
enum Row : int { kFallen = 13, kContinueQ = 14, kContinue = 15 };
constexpr float kCountdownBar = 4.0f;  // the bar's full length until ShowCountdown sets it
} // namespace

DeathScreen* DeathScreen::Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host, eng::WindowStack* stack) {
    auto* s = host->AddComponent<DeathScreen>();
    eng::Ref<DeathScreen> self(s);
    eng::GameObject* die = ModalWindow(w, "DiePanel", canvas, {960, 900});
    Bind(Label(w, "FallenText", die, "", {0.5f, 0.88f}, {0, 0}, {900, 110}, 60, Color::white), kFallen);
    s->sliderDead = Bar(w, "sliderDead", die, {0.5f, 0.74f}, {0, 0}, {800, 34}, kGold, kCountdownBar);

    // The continue offer (shown once the tutorial is done).
    eng::GameObject* offer = Panel(w, "DiePanel2", die, {0.5f, 0.36f}, {0.5f, 0.36f}, {0, 0}, {900, 520});
    Bind(Label(w, "ContinueText", offer, "", {0.5f, 0.9f}, {0, 0}, {880, 90}, 52, Color::white), kContinueQ);
    eng::Button* pay = Btn(w, "ContineGameButton(false)", offer, "", {0.5f, 0.6f}, {0, 0}, {600, 160}, kAccent,
                           [self] { if (self) self->Continue(false); });
    Picture(w, "CrystalIcon", pay->gameObject(), {0.18f, 0.5f}, {0, 0}, {70, 70}, kCrystalColor);
    s->DimondBuyText = LabelOf(pay);
    s->DimondBuyText->gameObject()->name = "DimondBuyText";
    s->DimondBuyText->fontSize = 64;
    eng::Button* ad = Btn(w, "ContineGameButton(true)", offer, "", {0.5f, 0.22f}, {0, 0}, {600, 150}, kAccentDark,
                          [self] { if (self) self->Continue(true); });
    Bind(LabelOf(ad), kContinue);
    Label(w, "AdMark", ad->gameObject(), "\xE2\x96\xB6", {0.12f, 0.5f}, {0, 0}, {80, 80}, 56, Color::white);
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

void DeathScreen::ShowPrice(int price, bool shortOfCrystals) {
    if (!DimondBuyText) return;
    DimondBuyText->text = std::to_string(price);
    DimondBuyText->color = shortOfCrystals ? eng::Color::red : eng::Color::white;
}

void DeathScreen::ShowCountdown(float secondsLeft, float full) {
    if (!sliderDead) return;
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
bool DeathScreen::OfferShown() const { return DiePanel2 && DiePanel2->activeInHierarchy(); }

void DeathScreen::Continue(bool ad) {
    if (onContinue) onContinue(ad);
}

} // namespace dl
