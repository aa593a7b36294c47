#pragma once
// UiKit — short-hands the screens and the scene builders use to lay out widgets on the
// portrait 1080 × 1920 canvas: a widget is placed by an anchor point (0..1
// of its parent), an offset from it and a size, all in reference pixels.
//
//   using namespace dl::ui;
//   eng::GameObject* top = Panel(w, "Header", canvas, {0, 1}, {1, 1}, {0, -90}, {0, 180}, kPanelColor);
//   eng::Text* t = Label(w, "DimondsText", top, "0", {0.2f, 0.5f}, {0, 0}, {300, 80}, 48);
//   Bind(t, 31);                                   // shows UI text 31 in the current language
//   eng::Button* b = Btn(w, "StartGame", page, "Play", {0.5f, 0.3f}, {0, 0}, {520, 170}, kAccent, [] { ... });
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class World;
}  // namespace eng

namespace dl::ui {

// The palette: dark panels, a burnt-orange accent and a violet second
// button colour that both carry white text at 4.5:1 or more, gold and
// crystal-blue figures, and a muted white for captions.
inline const eng::Color kPanelColor{0.08f, 0.07f, 0.12f, 0.72f};
inline const eng::Color kAccent{0.78f, 0.31f, 0.07f, 1.0f};
inline const eng::Color kAccentDark{0.45f, 0.22f, 0.55f, 1.0f};
inline const eng::Color kGold{1.0f, 0.83f, 0.25f, 1.0f};
inline const eng::Color kCaption{0.86f, 0.86f, 0.94f, 1.0f};
// A button that can't be used now (a price the player can't pay).
inline const eng::Color kDisabled{0.16f, 0.16f, 0.2f, 1.0f};

// The type scale: one family (the renderer's), four sizes in reference pixels.
inline constexpr float kTextCaption = 30.0f;
inline constexpr float kTextBody = 42.0f;
inline constexpr float kTextTitle = 64.0f;
inline constexpr float kTextHero = 110.0f;

// A rect from anchorMin to anchorMax of the parent; with equal anchors,
// `size` is its size and `offset` its centre's offset from the anchor; with
// a stretched axis, size adds to the stretch on that axis.
eng::GameObject* Panel(eng::World& w, std::string name, eng::GameObject* parent, eng::Vec2 anchorMin,
                       eng::Vec2 anchorMax, eng::Vec2 offset, eng::Vec2 size,
                       eng::Color color = eng::Color::clear);
// A full-size child of parent.
eng::GameObject* Fill(eng::World& w, std::string name, eng::GameObject* parent, eng::Color color = eng::Color::clear);
eng::Text* Label(eng::World& w, std::string name, eng::GameObject* parent, std::string text, eng::Vec2 anchor,
                 eng::Vec2 offset, eng::Vec2 size, float fontSize, eng::Color color = eng::Color::white);
// A label on a plate of kPanelColor (NAME + "Plate", the label NAME inside
// it): for text over the 3D world, whose sky and ground are pale.
eng::Text* PlateLabel(eng::World& w, std::string name, eng::GameObject* parent, std::string text, eng::Vec2 anchor,
                      eng::Vec2 offset, eng::Vec2 size, float fontSize, eng::Color color = eng::Color::white);
eng::Button* Btn(eng::World& w, std::string name, eng::GameObject* parent, std::string label, eng::Vec2 anchor,
                 eng::Vec2 offset, eng::Vec2 size, eng::Color color, std::function<void()> onClick);
eng::Image* Picture(eng::World& w, std::string name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 offset,
                    eng::Vec2 size, eng::Color color);
// A bar: background image, fill child "Fill" driven by the slider value.
eng::Slider* Bar(eng::World& w, std::string name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 offset,
                 eng::Vec2 size, eng::Color fill, float maxValue);
// Shows UI text `row` on the label (the scene's LangManager applies it).
void Bind(eng::Text* label, int row);
// The button's label text (its "Text" child).
eng::Text* LabelOf(eng::Button* button);
// Narrows a widget stretched over its parent (a button's label) by `left`
// and `right` reference pixels, to leave room for an icon beside it.
void Inset(eng::Text* label, float left, float right);

// The unit after a distance in the current language ("m", "м"; "m" before
// the texts are loaded).
std::string MetresUnit();

// A widget the screen may not have: a missing one is skipped.
void Show(eng::GameObject* object, bool on);
void SetText(eng::Text* label, const std::string& text);

}  // namespace dl::ui
