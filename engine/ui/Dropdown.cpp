/*
 * Keeps one chosen index into a list of options and lets the user pick another from a popup of
 * buttons. A tap toggles between Show and Hide; Show builds the blocker and the list under the
 * root canvas's object, and their click listeners lead back into SetValue and Hide. The references
 * list_ and blocker_ are the open state. Since the popup is not a child of the dropdown, OnDisable
 * and OnDestroy have to take it down themselves.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <algorithm>

namespace eng {

void Dropdown::Awake() {
    Selectable::Awake();
    Set(value_, false);
    RefreshShownValue();
}

// Clamps before comparing, so a request that lands on the current value stays silent: with 3
// options and value 2, Set(7, true) gives 2 again and calls no listener. With no options the value
// is 0.
void Dropdown::Set(int v, bool notify) {
    const int n = int(options.size());
    const int next = n > 0 ? std::clamp(v, 0, n - 1) : 0;
    const bool changed = next != value_;
    value_ = next;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back(OptionData{t, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText) {
        caption->text = value_ >= 0 && value_ < int(options.size()) ? options[std::size_t(value_)].text : std::string();
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    auto* self = transform()->asRect();
    Canvas* canvas = self ? self->rootCanvas() : nullptr;
    if (!canvas) return;
    World& w = gameObject()->world();
    GameObject* root = canvas->gameObject();
    const Rect r = self->worldRect();
    // The row height also sets the list height: 4 options at 60 make a list 240 high.
    const float h = itemHeight > 0.0f ? itemHeight : r.height;
    const float listH = h * float(options.size());

    // The blocker covers the whole canvas beneath the list: a tap beside the
    // list closes it and reaches nothing else.
    GameObject* blocker = CreateUIObject(w, "Blocker", root);
    StretchToParent(blocker);
    blocker->AddComponent<Image>()->color = Color::clear;
    // The listeners outlive this call, so they hold a Ref and test it instead of keeping a bare
    // this.
    Ref<Dropdown> me(this);
    blocker->AddComponent<Button>()->onClick.AddListener([me] {
        if (Dropdown* d = me) d->Hide();
    });

    GameObject* list = CreateUIObject(w, "Dropdown List", root);
    auto* lrt = list->transform()->asRect();
    lrt->anchorMin = lrt->anchorMax = {0.0f, 0.0f};
    // Canvas y grows upwards, so the list needs listH free below r.y. With r.y = 100 and listH =
    // 240 the bottom would be at -140, so the list grows upwards from the top edge instead.
    const bool fitsBelow = r.y - listH >= 0.0f;
    lrt->pivot = fitsBelow ? Vec2(0.0f, 1.0f) : Vec2(0.0f, 0.0f);
    lrt->anchoredPosition = fitsBelow ? Vec2(r.x, r.y) : Vec2(r.x, r.yMax());
    lrt->sizeDelta = {r.width, listH};
    list->AddComponent<Image>()->color = Color{0.15f, 0.15f, 0.2f, 0.95f};

    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string name = "Item " + std::to_string(i) + ": " + options[i].text;
        Button* item = CreateButton(w, name, list, {r.width, h});
        auto* irt = item->transform()->asRect();
        irt->anchorMin = irt->anchorMax = {0.0f, 1.0f};
        irt->pivot = {0.0f, 1.0f};
        // Rows hang from the list's top-left corner: with h = 60, item 2 starts at y = -120.
        irt->anchoredPosition = {0.0f, -h * float(i)};
        if (Image* img = item->GetComponent<Image>())
            img->color = int(i) == value_ ? Color{0.35f, 0.45f, 0.7f, 1.0f} : Color{0.22f, 0.22f, 0.28f, 1.0f};
        Text* label = CreateText(w, "Item Label", item->gameObject(), options[i].text);
        StretchToParent(label->gameObject());
        label->alignment = TextAnchor::MiddleLeft;
        const int index = int(i);
        item->onClick.AddListener([me, index] {
            if (Dropdown* d = me) {
                // Value listeners run before Hide, while IsExpanded() is still true.
                d->SetValue(index);
                d->Hide();
            }
        });
    }
    blocker_ = blocker;
    list_ = list;
}

// Does nothing when closed, as both references are then null.
void Dropdown::Hide() {
    for (Ref<GameObject>* ref : {&list_, &blocker_}) {
        if (GameObject* o = *ref) {
            // Out of sight and out of reach now; gone at the end of the frame.
            o->SetActive(false);
            o->world().Destroy(o);
        }
        ref->reset();
    }
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() {
    for (Ref<GameObject>* ref : {&list_, &blocker_}) {
        if (GameObject* o = *ref) o->world().Destroy(o);
        ref->reset();
    }
}

} // namespace eng
