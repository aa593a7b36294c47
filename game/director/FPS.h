#pragma once
// FPS — the frame-rate meter the game scene's start-up uses to choose a
// graphics level on a first start (GameStart::IEFPSSETTING).
//
//   auto* meter = obj->AddComponent<dl::FPS>();
//   meter->enabled = false;        // off until the frame-rate test switches it on
//   meter->label = someText;       // where the figure is drawn (optional)
//   ...
//   float measured = meter->fps_;  // 1 / smoothed frame time
//
// On every frame while enabled, `deltaTime` moves one tenth of the way toward
// the last frame's real (unscaled) duration, starting from 0, so a burst of
// slow or fast frames is evened out. Whenever the meter draws (each frame
// while enabled, after the smoothing) `fps_` = 1 / `deltaTime`, and the figure
// is written into `label` unless `HideText` is set. Fields keep their
// declaration order: deltaTime, fonts, HideText, fps_.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace dl {

class FPS : public eng::Component {
public:
    float deltaTime = 0.0f;
    std::string fonts;          // font of the drawn figure (the label's font when empty)
    bool HideText = false;
    float fps_ = 0.0f;

    eng::Ref<eng::Text> label;  // the on-screen figure; may be missing

    void Update() override;
    void OnDisable() override;  // the figure goes away with the meter
};

} // namespace dl
