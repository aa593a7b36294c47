/*
 * Creates widgets, places them by anchor, offset and size, and hands back the object or component
 * for the caller to adjust. The builders go through Place, directly or by way of Panel, so an
 * offset leads to the widget's centre in each of them. Panel is the base of Fill, PlateLabel and
 * Bar, while Label, Btn and Picture start from the engine's own factory calls. Of the later
 * helpers, Bind, LabelOf and Inset work on widgets that already exist, and Show and SetText accept
 * null.
 */
#include "game/screens/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/localization/Localizator.h"
#include "game/localization/TextTranslate.h"

namespace dl::ui {

namespace {

// The cast is unchecked: o must have been made as a UI object, with a RectTransform.
eng::RectTransform* Rect(eng::GameObject* o) { return static_cast<eng::RectTransform*>(o->transform()); }

// The centred pivot makes offset run from the anchor to the widget's centre. For example, anchors
// {0, 1} to {1, 1} with offset {0, -90} and size {0, 180} give a full-width strip 180 high along
// the parent's top edge.
void Place(eng::GameObject* o, eng::Vec2 anchorMin, eng::Vec2 anchorMax, eng::Vec2 offset, eng::Vec2 size) {
    eng::RectTransform* rt = Rect(o);
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
}

} // namespace

eng::GameObject* Panel(eng::World& w, std::string name, eng::GameObject* parent, eng::Vec2 anchorMin,
                       eng::Vec2 anchorMax, eng::Vec2 offset, eng::Vec2 size, eng::Color color) {
    eng::GameObject* o = eng::CreateUIObject(w, std::move(name), parent, size);
    Place(o, anchorMin, anchorMax, offset, size);
    // A clear colour adds no Image, so callers that fetch it unchecked, such as PlateLabel and
    // Bar, must pass a colour with alpha above 0.
    if (color.a > 0.0f) o->AddComponent<eng::Image>()->color = color;
    return o;
}

eng::GameObject* Fill(eng::World& w, std::string name, eng::GameObject* parent, eng::Color color) {
    return Panel(w, std::move(name), parent, {0, 0}, {1, 1}, {0, 0}, {0, 0}, color);
}

eng::Text* Label(eng::World& w, std::string name, eng::GameObject* parent, std::string text, eng::Vec2 anchor,
                 eng::Vec2 offset, eng::Vec2 size, float fontSize, eng::Color color) {
    eng::Text* t = eng::CreateText(w, std::move(name), parent, std::move(text), size);
    Place(t->gameObject(), anchor, anchor, offset, size);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

eng::Button* Btn(eng::World& w, std::string name, eng::GameObject* parent, std::string label, eng::Vec2 anchor,
                 eng::Vec2 offset, eng::Vec2 size, eng::Color color, std::function<void()> onClick) {
    // Every button gets its label child, even an empty one a binding fills later.
    eng::Button* b = eng::CreateButton(w, std::move(name), parent, size, label.empty() ? std::string(" ") : label);
    Place(b->gameObject(), anchor, anchor, offset, size);
    if (auto* image = b->GetComponent<eng::Image>()) image->color = color;
    if (eng::Text* t = LabelOf(b)) {
        // Overwrites the placeholder space, so an empty label ends up empty.
        t->text = label;
        // The font scales with the button: a height of 95 gives 39.9.
        t->fontSize = size.y * 0.42f;
        t->color = eng::Color::white;
        t->alignment = eng::TextAnchor::MiddleCenter;
        t->raycastTarget = false;
    }
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

eng::Text* PlateLabel(eng::World& w, std::string name, eng::GameObject* parent, std::string text, eng::Vec2 anchor,
                      eng::Vec2 offset, eng::Vec2 size, float fontSize, eng::Color color) {
    // name is copied here and moved from in the return, so the plate has to be made first.
    eng::GameObject* plate = Panel(w, name + "Plate", parent, anchor, anchor, offset, size, kPanelColor);
    plate->GetComponent<eng::Image>()->raycastTarget = false;
    return Label(w, std::move(name), plate, std::move(text), {0.5f, 0.5f}, {0, 0}, size, fontSize, color);
}

eng::Image* Picture(eng::World& w, std::string name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 offset,
                    eng::Vec2 size, eng::Color color) {
    // Made by CreateImage rather than Panel, so the Image exists even for a clear colour.
    eng::Image* img = eng::CreateImage(w, std::move(name), parent, size, color);
    Place(img->gameObject(), anchor, anchor, offset, size);
    img->raycastTarget = false;
    return img;
}

eng::Slider* Bar(eng::World& w, std::string name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 offset,
                 eng::Vec2 size, eng::Color fill, float maxValue) {
    eng::GameObject* back = Panel(w, std::move(name), parent, anchor, anchor, offset, size, {0.0f, 0.0f, 0.0f, 0.55f});
    back->GetComponent<eng::Image>()->raycastTarget = false;
    eng::GameObject* f = Fill(w, "Fill", back, fill);
    f->GetComponent<eng::Image>()->raycastTarget = false;
    auto* slider = back->AddComponent<eng::Slider>();
    slider->interactable = false;
    slider->minValue = 0.0f;
    // The range is set before the value, so the bar starts full at maxValue.
    slider->maxValue = maxValue;
    slider->fillRect = Rect(f);
    slider->SetValueWithoutNotify(maxValue);
    return slider;
}

void Bind(eng::Text* label, int row) {
    if (!label) return;
    // Each call adds a TextTranslate, so binding a label twice leaves two components aimed at it.
    auto* t = label->gameObject()->AddComponent<TextTranslate>();
    t->index = row;
    t->tx = label;
}

// Looks at direct children only and returns null if none named "Text" carries a Text component.
// button itself must not be null.
eng::Text* LabelOf(eng::Button* button) {
    eng::GameObject* o = button->gameObject();
    for (eng::Transform* child : o->transform()->children())
        if (child->gameObject()->name == "Text")
            if (auto* t = child->gameObject()->GetComponent<eng::Text>()) return t;
    return nullptr;
}

void Inset(eng::Text* label, float left, float right) {
    if (!label) return;
    if (auto* rt = label->transform()->asRect()) {
        // Replaces the horizontal insets and keeps the vertical ones, so a second call does not
        // add up. The right one is negated because offsetMax is measured from the parent's right
        // edge: left 60 and right 20 on a stretched label in a 280 wide button leave 200.
        rt->SetOffsetMin({left, rt->offsetMin().y});
        rt->SetOffsetMax({-right, rt->offsetMax().y});
    }
}

std::string MetresUnit() {
    // The achievement "Fly N m" has the word as a row of its own.
    constexpr int kMetresRow = 22;
    const std::string& unit = Localizator::Current().MISSONS[kMetresRow];
    // The result is a copy, so it stays valid when the texts change.
    return unit.empty() ? "m" : unit;
}

void Show(eng::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

// The null check lets SoundManager::ShowPicture pass a label it did not find.
void SetText(eng::Text* label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace dl::ui
