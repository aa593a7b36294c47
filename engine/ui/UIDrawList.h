#pragma once
// UIDrawList — the UI flattened for a renderer: what to draw, where, in order.
//
//   for (const eng::UICanvasDraw& c : eng::BuildUIDrawList(world)) {   // bottom canvas first
//       // map canvas pixels (origin bottom-left, y up) to the window with c.scaleFactor
//       for (const eng::UIDrawItem& item : c.items) {                   // back to front
//           if (item.clipped) Scissor(item.clip);
//           if (item.image) DrawImage(item.rect, item.color, *item.image);  // sprite, fill
//           if (item.text)  DrawText(item.rect, item.color.a, *item.text, item.scale); // runs()
//       }
//   }
//
// Only visible graphics are listed: enabled, active in the hierarchy, with a
// colour alpha that stays above zero after every CanvasGroup above multiplies
// it. item.color already holds the group alpha and a Selectable's tint; text
// runs carry their own colours, to be multiplied by item.color's alpha.
// Runs the layout pass first, so positions are those of this frame.
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace eng {

class Canvas;
class GameObject;
class Image;
class Text;
class World;

struct UIDrawItem {
    const GameObject* object = nullptr;
    const Image* image = nullptr;  // exactly one of image / text is set
    const Text* text = nullptr;
    Rect rect;                     // canvas pixels
    Color color = Color::white;
    float scale = 1.0f;            // accumulated scale (multiply font sizes by it)
    bool clipped = false;
    Rect clip;                     // canvas pixels, when clipped
};

struct UICanvasDraw {
    const Canvas* canvas = nullptr;
    Vec2 size{0.0f};               // reference pixels
    float scaleFactor = 1.0f;      // window pixels per reference pixel
    std::vector<UIDrawItem> items;
};

// Root canvases bottom-most first (the reverse of hit-testing order).
std::vector<UICanvasDraw> BuildUIDrawList(World& world);

} // namespace eng
