#include "game/director/LoadingLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string>

namespace dl {

void LoadingLine::Awake() {
    if (Fill) FillT = Fill->gameObject()->GetComponent<eng::RectTransform>();
    zero_f = canvasReference ? -canvasReference->rect().width : 0.0f;
    // The shown value starts below any real one so that StartValue is always drawn.
    progress = -1.0f;
    ProgressFill(StartValue);
}

void LoadingLine::ProgressFill(float f) {
    if (f < progress) return;
    progress = f;
    if (textProgress) textProgress->text = std::to_string(eng::RoundHalfEven(static_cast<double>(f) * 100.0)) + "%";
    if (FillT) {
        eng::Vec2 offsetMax = FillT->offsetMax();
        offsetMax.x = eng::LerpUnclamped(zero_f, 0.0f, f);
        FillT->SetOffsetMax(offsetMax);
    }
}

} // namespace dl
