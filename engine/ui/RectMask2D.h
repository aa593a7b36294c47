#pragma once
// RectMask2D — clips everything below it to its rect, for drawing and for
// touches (a list row scrolled out of its viewport can't be tapped).
//
//   viewport->AddComponent<eng::RectMask2D>();
#include "engine/core/Component.h"

namespace eng {

struct Rect;
class GameObject;

class RectMask2D : public Component {
public:
    // The intersection of every enabled mask above `object` (not its own), in
    // canvas pixels; false when none clips it.
    static bool ClipRectOf(const GameObject* object, Rect& out);

protected:
    bool WantsFrameCalls() const override { return false; }
};

} // namespace eng
