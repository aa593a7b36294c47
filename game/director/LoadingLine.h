#pragma once
// LoadingLine — the loading bar under a background scene load.
//
//   auto* line = barObject->AddComponent<dl::LoadingLine>();
//   line->Fill = fillImage; line->canvasReference = barRect; line->textProgress = percent;
//   line->StartValue = 0.5f;          // a returning player's bar starts half full
//   dl::Scene::LoadLevel(1, 0.0f, line);
//
// The bar never moves back: ProgressFill ignores a value below the one shown,
// so a bar primed to 0.5 waits until the load's own progress passes it. The
// fill slides in from the left: its right-edge offset blends from minus the
// bar's full width (value 0) to 0 (value 1).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace dl {

class LoadingLine : public eng::Component {
public:
    // Editor data.
    eng::Ref<eng::Image> Fill;
    eng::RectTransform* FillT = nullptr;         // taken from Fill at creation
    eng::Ref<eng::RectTransform> canvasReference; // its width is the bar's full width
    float StartValue = 0.0f;
    float zero_f = 0.0f;
    eng::Ref<eng::Text> textProgress;
    float progress = 0.0f;

    void Awake() override;
    // Shows f (0..1) unless it is below the value already shown.
    void ProgressFill(float f);
};

} // namespace dl
