/*
 * Ties together the slider, the listener's volume, the stored preference and the button's picture.
 * Init must run first to find the widgets and load the stored state; after that Toggle moves the
 * slider, and the slider's change is expected to call SwitchSound, which applies and stores the
 * value.
 */
#include "game/screens/SoundManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Services.h"
#include "game/localization/LangManager.h"
#include "game/screens/UiKit.h"

#include <exception>

namespace dl {

void SoundManager::Init() {
    if (!slider) slider = gameObject()->GetComponent<eng::Slider>();
    if (!picture) {
        if (eng::Transform* t = transform()->Find("SoundButton/Button")) {
            picture = t->gameObject()->GetComponent<eng::Image>();
            if (!pictureLabel) pictureLabel = t->gameObject()->GetComponentInChildren<eng::Text>(true);
        }
    }
    const eng::Prefs* prefs = eng::Services::prefs();
    const int stored = prefs ? prefs->GetInt(kPreference, 1) : 1;
    // Set without notifying, so that loading the state does not run SwitchSound and write it back.
    if (slider) slider->SetValueWithoutNotify(stored != 0 ? 1.0f : 0.0f);
    eng::AudioListener::volume = slider ? slider->value() : 1.0f;
    ShowPicture();
}

void SoundManager::SwitchSound() {
    const float value = slider ? slider->value() : 1.0f;
    eng::AudioListener::volume = value;
    if (eng::Prefs* prefs = eng::Services::prefs()) {
        // Rounds at the same 0.5 threshold that SoundOn uses: 0.5 is stored as 1.
        prefs->SetInt(kPreference, static_cast<int>(value + 0.5f));
        // The switch outlives the record: it is written even before the first save of a new player.
        try {
            prefs->SaveInBackground();
        } catch (const std::exception& e) {
            eng::Log::Warning(std::string("SoundManager: the switch was not stored: ") + e.what());
        }
    }
    ShowPicture();
}

void SoundManager::Toggle() {
    if (slider) slider->SetValue(SoundOn() ? 0.0f : 1.0f);
}

// With no slider the sound counts as on, matching the 1.0 volume that Init and SwitchSound fall
// back to.
bool SoundManager::SoundOn() const { return !slider || slider->value() >= 0.5f; }

void SoundManager::ShowPicture() {
    const bool isOn = SoundOn();
    if (picture) picture->color = isOn ? on : off;
    ui::SetText(pictureLabel.get(), LangManager::localizator.UI[isOn ? kOnRow : kOffRow]);
}

} // namespace dl
