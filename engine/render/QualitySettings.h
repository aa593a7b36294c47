#pragma once
// QualitySettings — numbered quality presets, vertical sync, target frame rate.
//
//   eng::QualitySettings& q = eng::Services::graphics().quality;
//   q.SetQualityLevel(1);          // "Medium": no shadows, no anti-aliasing
//   q.vSyncCount = 0;              // don't wait for the display
//   q.targetFrameRate = 60;        // the windowed host sleeps to this rate
//
// The presets, by index: 0 "High", 1 "Medium", 2 "Low". Index 0 is the best
// looking, as the game's settings expect (graphics "High" selects preset 0,
// "Medium" preset 1). A preset's renderScale multiplies the pipeline's own
// render scale (RenderPipeline::renderScale), which the game sets directly;
// the two built-in upper presets leave it untouched (1). Selecting a preset
// also takes over its vSyncCount, as engines do; set vSyncCount afterwards to
// override. An index outside the presets changes nothing.
// targetFrameRate <= 0 means "no limit" (vsync, if on, still paces frames).
#include <string>
#include <vector>

namespace eng {

struct QualityPreset {
    std::string name;
    float renderScale = 1.0f;
    bool shadows = true;
    int antiAliasing = 0;  // MSAA samples: 0, 2, 4 or 8
    int vSyncCount = 0;    // 0 off, 1 every display refresh
    float shadowDistance = 50.0f;  // shadows are drawn this far ahead of the camera
    int shadowResolution = 1024;   // shadow map texels across 1.5 x shadowDistance (its most), the map
                                   // itself only as large as the view's part of that
};

class QualitySettings {
public:
    QualitySettings();

    std::vector<QualityPreset> presets;
    int vSyncCount = 0;
    int targetFrameRate = -1;

    int GetQualityLevel() const { return level_; }
    // False (and no change) for an index outside the presets.
    bool SetQualityLevel(int index);
    const QualityPreset& current() const;
    std::vector<std::string> names() const;

    static std::vector<QualityPreset> DefaultPresets();

private:
    int level_ = 0;
};

} // namespace eng
