// The settings window on a live record: the graphics toggle and its engine
// values, a stored level 2, the volumes clamped and passed on, inversion.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "game/localization/LangManager.h"
#include "game/record/DataPlayer.h"
#include "game/screens/SettingsScreen.h"
#include "game/screens/SoundManager.h"

#include <filesystem>
#include <optional>

namespace {

// Each test gets a fresh record and a window of its own. The two callbacks append each value they
// are given to music and sfx, so a test can check how often a change was reported as well as what
// was reported.
class SettingsTest : public ::testing::Test {
protected:
    eng::World world;
    dl::SettingsScreen* s = nullptr;
    std::vector<float> music, sfx;

    // The callbacks are connected after Build, so nothing that happens while the window is being
    // built can land in music or sfx.
    void SetUp() override {
        dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
        dl::LangManager::localizator.UI = dl::TextTable::Blank(200);
        eng::GameObject* canvas = eng::CreateCanvas(world, "Canvas");
        s = dl::SettingsScreen::Build(world, canvas, canvas, nullptr, canvas);
        s->onMusic = [this](float f) { music.push_back(f); };
        s->onSfx = [this](float f) { sfx.push_back(f); };
    }
    void TearDown() override { dl::DataPlayer::dataPlayer.reset(); }
    dl::DataPlayer& rec() { return *dl::DataPlayer::dataPlayer; }
};

TEST_F(SettingsTest, TheGraphicsButtonTogglesMediumAndHighAndAStoredTwoCountsAsHigh) {
    // A reference to the shared settings, so the checks in the loop see what each button press has
    // just changed.
    const eng::Graphics& g = eng::Services::graphics();
    struct Case {
        int stored, expectedLevel;
        float scale;
        int preset;
    };
    // The level and the engine's preset run in opposite directions: level 1 gives scale 0.9 with
    // preset 0, level 0 gives 0.5 with preset 1. A stored 0 flips to 1; a stored 1 and a stored 2
    // both flip to 0.
    const Case cases[] = {{0, 1, 0.9f, 0}, {1, 0, 0.5f, 1}, {2, 0, 0.5f, 1}};
    for (const Case& c : cases) {
        rec().GraphicsLevel = c.stored;
        s->ButtonGraphisc();
        EXPECT_EQ(rec().GraphicsLevel, c.expectedLevel) << c.stored;
        EXPECT_FLOAT_EQ(g.pipeline.renderScale, c.scale) << c.stored;
        EXPECT_EQ(g.quality.GetQualityLevel(), c.preset) << c.stored;
    }
    // Applied as stored: 2 is high.
    dl::SettingsScreen::ApplyGraphicsLevel(2);
    // The last case left the scale at 0.5 and the preset at 1, so these values can only come from
    // the call above.
    EXPECT_FLOAT_EQ(g.pipeline.renderScale, 0.9f);
    EXPECT_EQ(g.quality.GetQualityLevel(), 0);
}

TEST_F(SettingsTest, VolumesAreClampedStoredAndPassedOnAndInversionFlips) {
    s->MusicChange(0.25f);
    s->SFXChange(1.5f);
    // Moving the slider itself goes through the same path as MusicChange, which is why music holds
    // two entries below, 0.25 and then 0.75. The 1.5 for the effects is cut to 1.0 before it is
    // stored and reported.
    s->yumus->SetValue(0.75f);  // the player's drag
    EXPECT_FLOAT_EQ(rec().MusicF, 0.75f);
    EXPECT_FLOAT_EQ(rec().SFXF, 1.0f);
    EXPECT_EQ(music, (std::vector<float>{0.25f, 0.75f}));
    EXPECT_EQ(sfx, (std::vector<float>{1.0f}));

    EXPECT_FALSE(rec().InvertControl);
    s->ButtonInversion();
    EXPECT_TRUE(rec().InvertControl);
    EXPECT_EQ(s->controlds->color, s->red);
    EXPECT_EQ(s->controldsArrows->text, "\u2192 \u2190");  // a swipe to the left steers right
    s->ButtonInversion();
    EXPECT_EQ(s->controlds->color, s->green);
    EXPECT_EQ(s->controldsArrows->text, "\u2190 \u2192");

    rec().MusicF = 0.4f;
    rec().Language = 1;
    // The record was changed directly, so the controls are stale until UpdateSett copies it into
    // them. That must not count as a change by the player: music keeps its two earlier entries.
    s->UpdateSett();
    EXPECT_FLOAT_EQ(s->yumus->value(), 0.4f);
    EXPECT_EQ(s->LanguageDropdown->value(), 1);
    EXPECT_EQ(music.size(), 2u) << "showing the record's values reports nothing";
}

// The master switch lives in the preferences store, beside the save.
class SoundSwitchTest : public ::testing::Test {
protected:
    // The test's name is part of the folder's, so the tests of this fixture don't share a store.
    // GoogleTest has already set the current test when the fixture is constructed.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("dl_sound_on_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::optional<eng::Prefs> prefs;
    // Holds a pointer to the store in prefs. It is declared after it, so it is destroyed before
    // it.
    std::optional<eng::ServiceScope> installed;

    void SetUp() override {
        // A folder left by an interrupted run could already hold the key, and the absent case
        // would then not be tested.
        std::filesystem::remove_all(dir);
        Open();
        dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
        dl::LangManager::localizator.UI = dl::TextTable::Blank(dl::SoundManager::kOffRow + 1);
    }
    void TearDown() override {
        // The service scope goes before the store it points at, and the folder is removed only
        // after the store is gone. The listener's volume is static, so it is set back for
        // whichever test runs next.
        installed.reset();
        prefs.reset();
        eng::AudioListener::volume = 1.0f;
        dl::DataPlayer::dataPlayer.reset();
        std::filesystem::remove_all(dir);
    }
    // Serves as the first opening and as a restart. The old store is uninstalled, flushed and
    // replaced by a new one on the same folder, so later reads depend on what reached the disk. On
    // the first call prefs is empty and there is nothing to flush.
    void Open() {
        installed.reset();
        if (prefs) prefs->Flush();
        prefs.emplace(dir);
        installed.emplace(eng::ServiceSlots{.prefs = &*prefs});
    }
    // A settings window made as the scene makes it at start-up.
    dl::SoundManager* Build(eng::World& world) {
        eng::GameObject* canvas = eng::CreateCanvas(world, "Canvas");
        // The pointer is borrowed from the window, so use it only while the world passed in is
        // alive.
        return dl::SettingsScreen::Build(world, canvas, canvas, nullptr, canvas)->soundManager.get();
    }
};

TEST_F(SoundSwitchTest, AbsentMeansOnAndTheSwitchIsKeptInThePreferences) {
    eng::AudioListener::volume = 0.3f;  // whatever the process had before
    {
        eng::World world;
        dl::SoundManager* sound = Build(world);
        ASSERT_NE(sound, nullptr);
        ASSERT_TRUE(sound->picture) << "the button is found at SoundButton/Button";
        ASSERT_FALSE(prefs->HasKey("sound_on"));
        EXPECT_FLOAT_EQ(sound->slider->value(), 1.0f) << "a new player hears the game";
        // The volume was 0.3 before, so 1.0 shows that building the window applied the switch.
        EXPECT_FLOAT_EQ(eng::AudioListener::volume, 1.0f);
        EXPECT_EQ(sound->picture->color, sound->on);
        EXPECT_FALSE(prefs->HasKey("sound_on")) << "showing the switch stores nothing";

        sound->Toggle();  // the button
        EXPECT_FLOAT_EQ(eng::AudioListener::volume, 0.0f);
        // The default of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(prefs->GetInt("sound_on", -1), 0);
        EXPECT_EQ(sound->picture->color, sound->off);
    }
    Open();  // the next start reads the file
    // Toggle left the volume at 0. Raising it here makes the 0 expected below come from the stored
    // value.
    eng::AudioListener::volume = 1.0f;
    {
        eng::World world;
        dl::SoundManager* sound = Build(world);
        EXPECT_FLOAT_EQ(sound->slider->value(), 0.0f);
        EXPECT_FLOAT_EQ(eng::AudioListener::volume, 0.0f);
        // The slider has to do all that the button does: set the volume, store the value and
        // recolour the picture.
        sound->slider->SetValue(1.0f);  // the switch dragged back
        EXPECT_FLOAT_EQ(eng::AudioListener::volume, 1.0f);
        EXPECT_EQ(prefs->GetInt("sound_on", -1), 1);
        EXPECT_EQ(sound->picture->color, sound->on);
    }
}

} // namespace
