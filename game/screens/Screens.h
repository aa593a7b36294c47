#pragma once
// game/screens — one component per screen of the game scene: it builds its
// widgets, keeps their refs and its own flags, and tells its parent what the
// player did through its signals (std::function members named on…). A screen
// never reaches up into the director, the combat or the scene builders; it
// may use the record, localization, progression, persistence, ads, events and
// the engine.
//
// Adding a screen (a shop window, say):
//   1. game/screens/ShopScreen.{h,cpp}: class ShopScreen : public eng::Component
//      with its widget refs, its state, signals (std::function<void(int)> onBuy)
//      and `static ShopScreen* Build(eng::World&, eng::GameObject* canvas,
//      eng::GameObject* host, eng::WindowStack*)`.
//   2. In Build: root = ModalWindow(w, "ShopWindow", canvas, size); lay out the
//      widgets with UiKit; buttons call the screen through an eng::Ref to it;
//      then stack->Register(root, {"ShopWindow", true, enter, escape, "CloseShop"}).
//   3. The scene builder (game/scenes) calls Build, keeps the screen's Ref on
//      the director and connects the signals to the director's operations.
//   Nothing else keeps a window list: Enter/Escape, the lobby's Space guard,
//   the bot and the driver's dump all ask the window stack.
#include <string>

#include "engine/core/Math.h"
// Every screen, so a builder or the director includes the folder once.
#include "game/screens/ClaimScreen.h"
#include "game/screens/DeathScreen.h"
#include "game/screens/HeaderScreen.h"
#include "game/screens/LevelUpScreen.h"
#include "game/screens/NoteScreen.h"
#include "game/screens/PackScreen.h"
#include "game/screens/PurchaseScreen.h"
#include "game/screens/ResultsScreen.h"
#include "game/screens/RewardScreen.h"
#include "game/screens/SettingsScreen.h"
#include "game/screens/ShopScreen.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace dl {

// Windows are modal: a blocker wider than any canvas, behind the window's
// contents, keeps taps from reaching the lobby or the run under it and dims
// what is under the window (and the window's own ground, which is lighter
// by as much, so the two come out as kWindowColor).
// The window starts hidden.
inline constexpr float kModalBlockerSize = 8000.0f;
eng::GameObject* ModalWindow(eng::World& w, const std::string& name, eng::GameObject* canvas, eng::Vec2 size);

// Colours the run's-end screens share.
inline const eng::Color kCrystalColor{0.35f, 0.85f, 1.0f, 1.0f};
inline const eng::Color kEnergyColor{1.0f, 0.83f, 0.25f, 1.0f};
inline const eng::Color kWindowColor{0.1f, 0.08f, 0.16f, 1.0f};
inline constexpr float kModalDim = 0.5f;

} // namespace dl
