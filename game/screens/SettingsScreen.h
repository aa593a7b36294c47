#pragma once
// SettingsScreen — the settings window of the lobby: the graphics level
// toggle, the music and effects sliders, inverted control, the language
// dropdown and the player's identifier with a copy button. Every change is
// kept in the record at once and marked for the save.
//
//   auto* s = dl::SettingsScreen::Build(world, canvas, host, stack, menu);
//   s->onMusic = [music](float f) { music->VolumeMusic(f); };   // the mixer, through the director
//   s->onLanguage = [](int l) { dl::LangManager::langManager->SwitchLanguage(l); };
//   s->UpdateSett();           // the widgets from the record (scene start-up)
//   s->ButtonGraphisc();       // medium <-> high
//
// Widgets: SettingsWindow (opened by OpenSettings, closed by CloseSettings),
// ButtonGraphisc with GraphText, the master switch SoundSwitch (a two-position
// slider with SoundManager) and its SoundButton/Button, yumus and yusfx (sliders), ButtonInversion
// with the picture controlds (green: normal, red: inverted), LanguageDropdown,
// IdText and CopyID.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/SoundManager.h"

namespace eng {
class WindowStack;
class World;
}  // namespace eng

namespace dl {

class SettingsScreen : public eng::Component {
public:
    static constexpr int kMediumRow = 88, kHighRow = 89;  // UI rows of the graphics label
    static constexpr float kHighRenderScale = 0.9f, kMediumRenderScale = 0.5f;

    eng::Ref<eng::GameObject> Window;
    eng::Ref<eng::Text> GraphText, IdText;
    eng::Ref<eng::Slider> yumus, yusfx;
    eng::Ref<eng::Image> controlds;
    eng::Ref<eng::Text> controldsArrows;  // on the button: which way a swipe steers ("← →" or "→ ←")
    eng::Color green{0.3f, 0.75f, 0.35f, 1.0f}, red{0.85f, 0.25f, 0.2f, 1.0f};
    eng::Ref<eng::Dropdown> LanguageDropdown;  // 0 Russian, 1 English
    eng::Ref<SoundManager> soundManager;       // the master switch (SoundSwitch, SoundButton/Button)

    // The volumes reach the mixer, the language the language manager, through the parent.
    std::function<void(float)> onMusic, onSfx;
    std::function<void(int)> onLanguage;
    std::function<void(const std::string&)> onLink;  // "support", "privacy" or "terms"

    static SettingsScreen* Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host,
                                 eng::WindowStack* stack, eng::GameObject* menu);

    // The engine's side of a graphics level: any non-zero level is high
    // (render scale 0.9, quality preset 0), 0 is medium (0.5, preset 1).
    static void ApplyGraphicsLevel(int level);

    // Stores the level, labels the button, applies it.
    void GraphicsLevel(int level);
    // Medium goes high; anything else (high, or a stored 2) goes medium.
    void ButtonGraphisc();
    void MusicChange(float f);
    void SFXChange(float f);
    void ButtonInversion();
    // The widgets from the record: graphics label, sliders, inversion picture, language, identifier.
    void UpdateSett();
    // Puts the player's identifier on the clipboard.
    void CopyID();
};

} // namespace dl
