/*
 * Builds widgets from the bottom up: CreateUIObject makes the object with its rectangle,
 * CreateImage and CreateText add a graphic to it, and CreateButton combines these. The widget
 * functions return the component, whose gameObject() leads to the object.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

GameObject* CreateCanvas(World& world, std::string name) {
    GameObject* go = world.CreateObject(std::move(name));
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>();
    return go;
}

GameObject* CreateUIObject(World& world, std::string name, GameObject* parent, Vec2 size) {
    // A null parent is allowed and creates the object without one.
    GameObject* go = world.CreateObject(std::move(name), parent ? parent->transform() : nullptr);
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    return go;
}

void StretchToParent(GameObject* object) {
    // A null object, or one without a RectTransform, is ignored.
    if (auto* rt = object ? object->transform()->asRect() : nullptr) rt->StretchToParent();
}

Image* CreateImage(World& world, std::string name, GameObject* parent, Vec2 size, Color color) {
    Image* img = CreateUIObject(world, std::move(name), parent, size)->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* CreateText(World& world, std::string name, GameObject* parent, std::string text, Vec2 size) {
    Text* t = CreateUIObject(world, std::move(name), parent, size)->AddComponent<Text>();
    t->text = std::move(text);
    return t;
}

Button* CreateButton(World& world, std::string name, GameObject* parent, Vec2 size, std::string label) {
    GameObject* go = CreateUIObject(world, std::move(name), parent, size);
    // The Image goes on before the Button because Selectable::Awake looks for a Graphic on the
    // same object to use as targetGraphic.
    go->AddComponent<Image>();
    Button* b = go->AddComponent<Button>();
    if (!label.empty()) {
        Text* t = CreateText(world, "Text", go, std::move(label));
        // Replaces the default text size, so the label follows the button's rectangle.
        StretchToParent(t->gameObject());
        t->alignment = TextAnchor::MiddleCenter;
        t->color = Color::black;
    }
    return b;
}

} // namespace eng
