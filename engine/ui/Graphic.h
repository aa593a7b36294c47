#pragma once
// Graphic — what every drawn widget shares: a colour, whether it takes
// touches, and a material name for the renderer.
//
// Only Graphics with raycastTarget set are hit by touches (Image defaults to
// true, Text to false: labels rarely want touches, and a label over a button
// must not swallow its taps). A touch on a Graphic is delivered to the
// nearest handler on the same object or above it (see EventSystem.h).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace eng {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white;
    bool raycastTarget = true;
    std::string material;  // empty: the renderer's default UI material

    RectTransform* rectTransform() const;
    // color.a times every CanvasGroup alpha above.
    float EffectiveAlpha() const;

protected:
    bool WantsFrameCalls() const override { return false; }
};

// A float that clamps itself to 0..1 on assignment and reads like a float.
class Fraction {
public:
    Fraction(float v = 1.0f) { *this = v; }
    Fraction& operator=(float v) {
        value_ = v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f;  // NaN goes to 0
        return *this;
    }
    operator float() const { return value_; }

private:
    float value_ = 1.0f;
};

} // namespace eng
