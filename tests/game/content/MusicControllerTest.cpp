// The game's sound component plays the bank's themes and effects on its players.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/audio/MusicController.h"
#include "game/record/DataPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

eng::AudioClipPtr Clip(const char* name) { return eng::AudioClip::Create(name, std::vector<float>(4800, 0.1f), 1, 48000); }

class MusicControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        installedMixer.emplace(eng::ServiceSlots{.mixer = &mixer});
        dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
        eng::GameObject* o = world.CreateObject("Music");
        music = o->AddComponent<dl::MusicController>();
        music->_MusicPlayer = world.CreateObject("MusicPlayer", o->transform())->AddComponent<eng::AudioSource>();
        music->_SFXPlayer = world.CreateObject("SFXPlayer", o->transform())->AddComponent<eng::AudioSource>();
        music->_SFXPlayer2 = world.CreateObject("SFXPlayer2", o->transform())->AddComponent<eng::AudioSource>();
        music->MainThems = {Clip("lobby")};
        music->BallteTheme = {Clip("wasteland"), Clip("valley"), Clip("magma")};
        music->SFXClips = {Clip("reward"), Clip("egg")};
    }
    void TearDown() override { dl::DataPlayer::dataPlayer.reset(); }

    eng::AudioMixer mixer; // outlives the world's sources
    std::optional<eng::ServiceScope> installedMixer;
    eng::World world;
    eng::Ref<dl::MusicController> music;
};

TEST_F(MusicControllerTest, ThemesFollowTheLobbyAndTheRecordsLocation) {
    music->RandomMainTheme();
    EXPECT_EQ(music->_MusicPlayer->clip->name(), "lobby");
    EXPECT_TRUE(music->_MusicPlayer->isPlaying());
    dl::DataPlayer::dataPlayer->locaction = 2;
    music->RandomBattleTheme();
    EXPECT_EQ(music->_MusicPlayer->clip->name(), "magma");
    music->StopMusic();
    EXPECT_FALSE(music->_MusicPlayer->isPlaying());
}

TEST_F(MusicControllerTest, EffectsPlayOnceAndAMissingPlaceOrPlayerPlaysNothing) {
    music->PlaySFX2(1, 0.5f);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 1);
    music->PlaySFX(7, 1.0f);  // no clip at that place
    music->PlaySFX3(0, 1.0f); // no third player wired
    EXPECT_EQ(mixer.ActiveVoiceCount(), 1);
    music->PlaySFX(0, 1.0f);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 2);
}

} // namespace
