/*
 * Ties the settings window to the player's record, in both directions. A control's handler writes
 * the record, applies or signals the change and marks the save dirty; UpdateSett goes the other
 * way and fills the widgets from the record. Widgets are set without notifying, which keeps the
 * two directions from triggering each other. Build leaves the values unfilled, so UpdateSett has
 * to run before the window is shown, as the menu button does. The master sound switch is left to
 * SoundManager, while language and links go out through signals.
 */
#include "game/screens/SettingsScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/WindowStack.h"
#include "game/localization/LangManager.h"
#include "game/persistence/SaveLib.h"
#include "game/record/DataPlayer.h"
#include "game/screens/Screens.h"
#include "game/screens/SoundManager.h"
#include "game/screens/UiKit.h"

namespace dl {

namespace {

using eng::Color;
using namespace dl::ui;

enum Row : int {
    kSettings = 43, kSounds = 44, kMusic = 45, kGraphics = 46, kInversion = 47, kSupport = 48, kPrivacy = 49, kTerms = 50,
    kCopyId = 92, kAllSound = 350
};

// A slider the player drags: a track, its fill and a handle.
eng::Slider* VolumeSlider(eng::World& w, const char* name, eng::GameObject* parent, float y) {
    // The offset of 120 and width of 520 put the track's right edge at 380 from the window's
    // centre, in line with the graphics button (200 + 360 / 2).
    eng::GameObject* track = Panel(w, name, parent, {0.5f, y}, {0.5f, y}, {120, 0}, {520, 50}, {0, 0, 0, 0.55f});
    eng::GameObject* fill = Fill(w, "Fill", track, kGold);
    // Fill and handle let touches through to the track, the object that carries the Slider.
    fill->GetComponent<eng::Image>()->raycastTarget = false;
    eng::GameObject* handle = Panel(w, "Handle", track, {0, 0.5f}, {0, 0.5f}, {0, 0}, {50, 80}, Color::white);
    handle->GetComponent<eng::Image>()->raycastTarget = false;
    auto* s = track->AddComponent<eng::Slider>();
    s->fillRect = static_cast<eng::RectTransform*>(fill->transform());
    s->handleRect = static_cast<eng::RectTransform*>(handle->transform());
    return s;
}

// Left-aligned in a box centred 260 left of the middle: at the default width of 360 it covers -440
// to -80. A row whose control starts further left needs a narrower box, which is why the label is
// returned.
eng::Text* RowLabel(eng::World& w, eng::GameObject* parent, const char* name, int row, float y) {
    eng::Text* t = Label(w, name, parent, "", {0.5f, y}, {-260, 0}, {360, 90}, 40);
    t->alignment = eng::TextAnchor::MiddleLeft;
    Bind(t, row);
    return t;
}

} // namespace

// Level 0 is medium and every other value is high. The quality index runs the other way: high
// selects 0 and medium 1. The record is not touched, so a stored level can be applied without
// marking the save dirty.
void SettingsScreen::ApplyGraphicsLevel(int level) {
    eng::Graphics& graphics = eng::Services::graphics();
    const bool high = level != 0;
    graphics.pipeline.renderScale = high ? kHighRenderScale : kMediumRenderScale;
    graphics.quality.SetQualityLevel(high ? 0 : 1);
}

// Works without a record too: the label and the rendering still change, only the choice is not
// kept.
void SettingsScreen::GraphicsLevel(int level) {
    if (DataPlayer* rec = DataPlayer::dataPlayer.get()) rec->GraphicsLevel = level;
    SetText(GraphText.get(), LangManager::localizator.UI[level != 0 ? kHighRow : kMediumRow]);
    ApplyGraphicsLevel(level);
    SaveLib::MarkDirty();
}

// Flips between the two levels: a stored 0 becomes 1 and anything else becomes 0. Without a record
// the result is 0, medium.
void SettingsScreen::ButtonGraphisc() {
    const DataPlayer* rec = DataPlayer::dataPlayer.get();
    GraphicsLevel(rec && rec->GraphicsLevel == 0 ? 1 : 0);
}

// Takes a value from the slider or from code, so it is limited first: 1.4 is stored, shown and
// signalled as 1.
void SettingsScreen::MusicChange(float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    // The slider's listener calls MusicChange, so a notifying set here would come straight back
    // into this method.
    if (yumus) yumus->SetValueWithoutNotify(f);
    if (DataPlayer* rec = DataPlayer::dataPlayer.get()) rec->MusicF = f;
    if (onMusic) onMusic(f);
    SaveLib::MarkDirty();
}

// The same path as MusicChange, with its own slider, record field and signal; keep the two in
// step.
void SettingsScreen::SFXChange(float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    if (yusfx) yusfx->SetValueWithoutNotify(f);
    if (DataPlayer* rec = DataPlayer::dataPlayer.get()) rec->SFXF = f;
    if (onSfx) onSfx(f);
    SaveLib::MarkDirty();
}

// UpdateSett follows the flip because the button's colour and arrows are derived from the record
// and not stored.
void SettingsScreen::ButtonInversion() {
    if (DataPlayer* rec = DataPlayer::dataPlayer.get()) rec->InvertControl = !rec->InvertControl;
    UpdateSett();
    SaveLib::MarkDirty();
}

// Safe to repeat, as it only reads the record; without one the widgets keep what they show. It is
// also what refreshes the graphics and ID texts after a language change, since Build does not bind
// them to a row.
void SettingsScreen::UpdateSett() {
    const DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec) return;
    if (controlds) controlds->color = rec->InvertControl ? red : green;
    if (controldsArrows) controldsArrows->text = rec->InvertControl ? "\u2192 \u2190" : "\u2190 \u2192";
    SetText(GraphText.get(), LangManager::localizator.UI[rec->GraphicsLevel != 0 ? kHighRow : kMediumRow]);
    if (yumus) yumus->SetValueWithoutNotify(rec->MusicF);
    if (yusfx) yusfx->SetValueWithoutNotify(rec->SFXF);
    // Option 0 stands for language 0 and option 1 for every other value, matching the order given
    // to AddOptions in Build.
    if (LanguageDropdown) LanguageDropdown->SetValueWithoutNotify(rec->Language == 0 ? 0 : 1);
    SetText(IdText.get(), LangManager::localizator.UI[93] + SaveLib::ByteArrayToString(rec->ID));
    if (soundManager) soundManager->ShowPicture();
}

// Copies the bare ID, without the caption that UpdateSett puts before it in IdText. With no record
// the clipboard is left alone.
void SettingsScreen::CopyID() {
    if (const DataPlayer* rec = DataPlayer::dataPlayer.get())
        eng::Services::platform().SetClipboardText(SaveLib::ByteArrayToString(rec->ID));
}

// Lays out the window from top to bottom and connects each control to its handler. Both stack and
// menu may be null: then the window is not registered, or gets no opening button. The lambdas hold
// a Ref and test it before use, because they can be called long after Build has returned.
SettingsScreen* SettingsScreen::Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host,
                                      eng::WindowStack* stack, eng::GameObject* menu) {
    auto* s = host->AddComponent<SettingsScreen>();
    eng::Ref<SettingsScreen> self(s);
    eng::GameObject* window = ModalWindow(w, "SettingsWindow", canvas, {1000, 1560});
    s->Window = window;
    Bind(Label(w, "SettingsTitle", window, "", {0.5f, 1}, {0, -90}, {700, 110}, 64, kGold), kSettings);
    // Closing only hides the window. Nothing is saved here, as the graphics, volume, inversion and
    // language handlers mark the save dirty at each change.
    Btn(w, "CloseSettings", window, "X", {1, 1}, {-70, -70}, {110, 110}, kAccentDark,
        [o = eng::Ref<eng::GameObject>(window)] {
            if (o) o->SetActive(false);
        });

    RowLabel(w, window, "GraphicsLabel", kGraphics, 0.8385f);
    eng::Button* graphics = Btn(w, "ButtonGraphisc", window, "", {0.5f, 0.8385f}, {200, 0}, {360, 110}, kAccentDark,
                                [self] {
                                    if (self) self->ButtonGraphisc();
                                });
    s->GraphText = LabelOf(graphics);
    s->GraphText->gameObject()->name = "GraphText";

    // The master switch: a two-position slider and the button showing its state.
    RowLabel(w, window, "SoundSwitchLabel", kAllSound, 0.749f);
    eng::GameObject* master = Panel(w, "SoundSwitch", window, {0.5f, 0.749f}, {0.5f, 0.749f}, {40, 0}, {150, 56},
                                    {0, 0, 0, 0.55f});
    eng::GameObject* lit = Fill(w, "Fill", master, kGold);
    lit->GetComponent<eng::Image>()->raycastTarget = false;
    eng::GameObject* knob = Panel(w, "Handle", master, {0, 0.5f}, {0, 0.5f}, {0, 0}, {70, 70}, Color::white);
    knob->GetComponent<eng::Image>()->raycastTarget = false;
    auto* toggle = master->AddComponent<eng::Slider>();
    // Whole numbers leave the knob no resting place between off and on.
    toggle->wholeNumbers = true;
    toggle->fillRect = static_cast<eng::RectTransform*>(lit->transform());
    toggle->handleRect = static_cast<eng::RectTransform*>(knob->transform());
    // Hung from the switch's right edge: 40 + 150 / 2 + 190 = 305 from the window's centre.
    // ButtonInversion repeats that 305, so moving the switch means changing it there as well.
    eng::GameObject* holder = Panel(w, "SoundButton", master, {1, 0.5f}, {1, 0.5f}, {190, 0}, {200, 100}, Color::clear);
    auto* sound = master->AddComponent<SoundManager>();
    eng::Ref<SoundManager> soundRef(sound);
    Btn(w, "Button", holder, "", {0.5f, 0.5f}, {0, 0}, {200, 100}, Color::white, [soundRef] {
        if (soundRef) soundRef->Toggle();
    });
    toggle->onValueChanged.AddListener([soundRef](float) {
        if (soundRef) soundRef->SwitchSound();
    });
    sound->Init();
    s->soundManager = sound;

    // The volume labels sit left of their sliders, narrower than the rows above.
    RowLabel(w, window, "MusicLabel", kMusic, 0.658f)->rectTransform()->sizeDelta = {260, 90};
    s->yumus = VolumeSlider(w, "yumus", window, 0.658f);
    s->yumus->onValueChanged.AddListener([self](float f) {
        if (self) self->MusicChange(f);
    });
    RowLabel(w, window, "SoundsLabel", kSounds, 0.578f)->rectTransform()->sizeDelta = {260, 90};
    s->yusfx = VolumeSlider(w, "yusfx", window, 0.578f);
    s->yusfx->onValueChanged.AddListener([self](float f) {
        if (self) self->SFXChange(f);
    });

    eng::Text* inversion = RowLabel(w, window, "InversionLabel", kInversion, 0.492f);
    inversion->rectTransform()->sizeDelta = {420, 110};
    // In the column of the sound switch's button; its arrows say what a swipe does.
    eng::Button* invert = Btn(w, "ButtonInversion", window, "", {0.5f, 0.492f}, {305, 0}, {200, 100}, Color::white,
                              [self] {
                                  if (self) self->ButtonInversion();
                              });
    s->controlds = invert->gameObject()->GetComponent<eng::Image>();
    s->controldsArrows = LabelOf(invert);
    s->controldsArrows->fontSize = 52;
    s->controldsArrows->color = {0.1f, 0.08f, 0.16f, 1};  // dark: it reads on the green and on the red

    // The language: each name in its own language, so a player lost in the
    // other one still finds theirs.
    eng::GameObject* lang = Panel(w, "LanguageDropdown", window, {0.5f, 0.407f}, {0.5f, 0.407f}, {0, 0}, {520, 110},
                                  kAccentDark);
    auto* dropdown = lang->AddComponent<eng::Dropdown>();
    dropdown->captionText = Label(w, "Label", lang, "", {0.5f, 0.5f}, {0, 0}, {500, 100}, 44);
    dropdown->AddOptions({"Русский", "English"});
    // onLanguage runs first, so UpdateSett reads the texts after the handler has done its work.
    // UpdateSett also sets the dropdown from the record again: if the handler left the record's
    // language as it was, the old choice comes back.
    dropdown->onValueChanged.AddListener([self](int i) {
        if (self && self->onLanguage) self->onLanguage(i);
        if (self) self->UpdateSett();
        SaveLib::MarkDirty();
    });
    s->LanguageDropdown = dropdown;

    s->IdText = Label(w, "IdText", window, "", {0.5f, 0.322f}, {0, 0}, {880, 70}, 30, {0.8f, 0.8f, 0.9f, 1});
    eng::Button* copy = Btn(w, "CopyID", window, "", {0.5f, 0.251f}, {0, 0}, {420, 100}, kAccentDark, [self] {
        if (self) self->CopyID();
    });
    Bind(LabelOf(copy), kCopyId);

    // The studio's pages: support and terms of use side by side, the privacy
    // policy (the longest name) under them.
    struct Link {
        const char* name;
        int row;
        eng::Vec2 at, size;
    };
    // Positions count from the bottom centre. Support covers -470 to -10 across and terms 10 to
    // 470, inside the window's 1000; privacy ends at 190, 25 below the pair.
    const Link links[] = {{"support", kSupport, {-240, 265}, {460, 100}},
                          {"terms", kTerms, {240, 265}, {460, 100}},
                          {"privacy", kPrivacy, {0, 140}, {640, 100}}};
    for (const Link& l : links) {
        // The name is copied into the lambda, because l is gone by the time of a tap. The same
        // string is what onLink receives, so its listener has to know these three names.
        eng::Button* b = Btn(w, std::string("OpenLink(") + l.name + ")", window, "", {0.5f, 0.0f}, l.at, l.size,
                             kAccentDark, [self, name = std::string(l.name)] {
                                 if (self && self->onLink) self->onLink(name);
                             });
        Bind(LabelOf(b), l.row);
        LabelOf(b)->fontSize = 34;
    }

    // Enter gets no action here, unlike in the purchase, results and reward windows; Escape closes
    // the window.
    if (stack)
        stack->Register(window, {"SettingsWindow", true, {}, [o = eng::Ref<eng::GameObject>(window)] {
                                     if (o) o->SetActive(false);
                                 }, "CloseSettings"});
    if (menu) {
        // The widgets are filled from the record before the window appears. Opening goes through
        // the stack when there is one, and otherwise the window is simply switched on.
        eng::Button* open = Btn(w, "OpenSettings", menu, "", {1, 1}, {-190, -380}, {320, 100}, kAccentDark,
                                [self, o = eng::Ref<eng::GameObject>(window), st = eng::Ref<eng::WindowStack>(stack)] {
                                    if (self) self->UpdateSett();
                                    if (st && o) st->Open(o.get());
                                    else if (o) o->SetActive(true);
                                });
        Bind(LabelOf(open), kSettings);
    }
    return s;
}

} // namespace dl
