#pragma once
// SoundManager — the master sound switch of the settings window, kept in the
// preferences store (not in the player record) under "sound_on".
//
//   auto* m = switchObject->AddComponent<dl::SoundManager>();   // the object with the slider
//   m->Init();            // the slider from "sound_on", the listener's volume, the picture
//   m->SwitchSound();     // bound to the slider: listener volume, "sound_on", the picture
//   m->Toggle();          // the button: flips the slider (which calls SwitchSound)
//
// The slider is a two-position switch (whole numbers 0..1); its value is the
// master volume of eng::AudioListener. A store without "sound_on" (a fresh
// install) starts with the sound on: a new player hears the game.
// The button found at "SoundButton/Button" under this object shows the
// state: its picture green with "On", or red with "Off".
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace dl {

class SoundManager : public eng::Component {
public:
    static constexpr const char* kPreference = "sound_on";
    static constexpr int kOnRow = 351, kOffRow = 352;  // UI rows of the button's label

    eng::Ref<eng::Slider> slider;
    eng::Ref<eng::Image> picture;
    eng::Ref<eng::Text> pictureLabel;
    eng::Color on{0.12f, 0.48f, 0.2f, 1.0f}, off{0.75f, 0.18f, 0.14f, 1.0f};  // dark enough for white text

    void Init();
    void SwitchSound();
    void Toggle();
    // The button's picture and label for the slider's value (also after a language switch).
    void ShowPicture();
    bool SoundOn() const;

protected:
    bool WantsFrameCalls() const override { return false; }
};

} // namespace dl
