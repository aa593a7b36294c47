#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"

namespace eng {

std::vector<QualityPreset> QualitySettings::DefaultPresets() {
    return {
        // Shadows are what High adds. No multisampling: it doubles the fragment
        // work, and a software renderer then drops from 60 to about 30 frames
        // per second in a run; the low-poly art reads well without it.
        {"High", 1.0f, true, 0, 0, 50.0f, 1024},
        {"Medium", 1.0f, false, 0, 0, 50.0f, 1024},
        // Low draws fewer pixels on top of whatever scale the game chose.
        {"Low", 0.75f, false, 0, 0, 50.0f, 1024},
    };
}

QualitySettings::QualitySettings() : presets(DefaultPresets()) {}

bool QualitySettings::SetQualityLevel(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= presets.size()) {
        Log::Warning("quality level " + std::to_string(index) + " does not exist; kept " + std::to_string(level_));
        return false;
    }
    level_ = index;
    vSyncCount = presets[static_cast<std::size_t>(index)].vSyncCount;
    return true;
}

const QualityPreset& QualitySettings::current() const {
    static const QualityPreset fallback{"Default"};
    if (presets.empty()) return fallback;
    if (static_cast<std::size_t>(level_) >= presets.size()) return presets.back();
    return presets[static_cast<std::size_t>(level_)];
}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    for (const QualityPreset& p : presets) out.push_back(p.name);
    return out;
}

} // namespace eng
