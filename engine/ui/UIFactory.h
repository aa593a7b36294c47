#pragma once
// UIFactory — short-hands for building widget trees in code (scene builders, tests).
//
//   eng::GameObject* canvas = eng::CreateCanvas(world, "Canvas");
//   eng::GameObject* panel  = eng::CreateUIObject(world, "Settings", canvas);
//   eng::StretchToParent(panel);
//   eng::Button* close = eng::CreateButton(world, "Close", panel, {200, 100}, "X");
//   eng::Text* title = eng::CreateText(world, "Title", panel, "Settings");
//
// Every object gets a RectTransform; sizes are in reference pixels and the
// widget is centred in its parent until its fields are changed.
#include "engine/core/Math.h"

#include <string>

namespace eng {

class World;
class GameObject;
class Button;
class Image;
class Text;

GameObject* CreateCanvas(World& world, std::string name = "Canvas");
GameObject* CreateUIObject(World& world, std::string name, GameObject* parent, Vec2 size = {100.0f, 100.0f});
void StretchToParent(GameObject* object);
Image* CreateImage(World& world, std::string name, GameObject* parent, Vec2 size = {100.0f, 100.0f},
                   Color color = Color::white);
Text* CreateText(World& world, std::string name, GameObject* parent, std::string text,
                 Vec2 size = {400.0f, 80.0f});
// A Button with an Image (the touch target) and, when label is not empty, a
// stretched Text child "Text".
Button* CreateButton(World& world, std::string name, GameObject* parent, Vec2 size = {300.0f, 120.0f},
                     std::string label = {});

} // namespace eng
