#pragma once
// WideLayout — a second arrangement of a page's widgets for a landscape
// window. The pages are laid out for the portrait canvas; in a window wider
// than tall the page view makes a page wide and short, and the widgets named
// here move to their wide places (anchor, offset, scale) instead. The
// portrait places are taken from the widgets when they are added, so a page
// that turns back to portrait looks as it was built.
//
//   WideLayout* wide = WideLayout::On(page);
//   wide->Add(seat, WideLayout::InLeftHalf({-264, -58}, 0.8f));         // 80 %
//   wide->Add(board, {{0.5f, 0}, {0.5f, 1}, {0, -105}, eng::Vec2{1500, -230}});  // a stretched one
//
// The arrangement follows the page's own rect, checked in the canvas's
// layout pass after the page view has sized its pages (so a program that
// draws nothing checks it only when its hit tests lay the interface out).
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutGroup.h"

namespace eng {
class GameObject;
class RectTransform;
}

namespace dl::ui {

class WideLayout : public eng::LayoutGroup {
public:
    struct Place {
        eng::Vec2 anchorMin{0.5f, 0.5f};
        eng::Vec2 anchorMax{0.5f, 0.5f};
        eng::Vec2 position{0.0f, 0.0f};  // anchoredPosition, reference pixels
        std::optional<eng::Vec2> size;   // sizeDelta; unset keeps the built one
        float scale = 1.0f;
    };
    // A point anchor in the page, an offset from it and a scale.
    static Place At(eng::Vec2 anchor, eng::Vec2 offset, float scale = 1.0f, std::optional<eng::Vec2> size = {}) {
        return {anchor, anchor, offset, size, scale};
    }

    // The middle of a wide page's left or right half, as an offset from the
    // page's centre: the halves stay whole and apart on a 4:3 page too.
    static constexpr float kHalfCentre = 442.0f;
    static Place InLeftHalf(eng::Vec2 offset, float scale = 1.0f, std::optional<eng::Vec2> size = {}) {
        return At({0.5f, 0.5f}, {offset.x - kHalfCentre, offset.y}, scale, size);
    }
    static Place InRightHalf(eng::Vec2 offset, float scale = 1.0f, std::optional<eng::Vec2> size = {}) {
        return At({0.5f, 0.5f}, {offset.x + kHalfCentre, offset.y}, scale, size);
    }

    // The page's arrangement, made on first use.
    static WideLayout* On(eng::GameObject* page);

    // Moves `widget` to `wide` while the page is wider than tall.
    void Add(eng::GameObject* widget, Place wide);
    // Moves `widget` to the wide place of `model`, added before (a mark that
    // stands where a button is hidden); nothing when `model` has none.
    void AddLike(eng::GameObject* widget, const eng::GameObject* model);

    // Takes the wide or the tall places for the page's rect as it is now.
    void SetLayout() override;
    // The page is sized by its page view: it asks for what it has.
    eng::Vec2 PreferredSize() const override;

    // A rect of this size takes the wide places.
    static bool IsWide(float width, float height) { return width > height; }

    bool wide() const { return wide_; }

private:
    struct Entry {
        eng::Ref<eng::RectTransform> widget;
        eng::Vec2 tallMin, tallMax, tallPosition, tallSize;
        eng::Vec3 tallScale;
        Place wide;
    };
    void Apply(bool wide);

    std::vector<Entry> entries_;
    bool wide_ = false;
};

}  // namespace dl::ui
