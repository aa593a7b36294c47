// The game's sound component plays the bank's themes and effects on its
// players, lays jingles over ducked music, and sets the mixer's volumes and
// snapshots.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/audio/MusicController.h"
#include "game/audio/SoundEffects.h"
#include "game/events/RunEvents.h"
#include "game/record/DataPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
        music->_SubMusicPlayer = world.CreateObject("SubMusicPlayer", o->transform())->AddComponent<eng::AudioSource>();
        eng::AddStandardGroups(mixer);
        eng::AttachAudioMixer(world, mixer);
        music->_MusicPlayer->SetLoop(true);
        music->MainThems = {Clip("lobby")};
        music->BallteTheme = {Clip("wasteland"), Clip("valley"), Clip("magma")};
        music->SFXClips = {Clip("reward"), Clip("egg"), Clip("levelup"), Clip("upgrade")};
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

TEST_F(MusicControllerTest, JinglesBackToBackRestoreTheVolumeBeforeTheFirst) {
    music->RandomMainTheme();
    music->_MusicPlayer->SetVolume(0.7f);
    music->ChangeMusic_WithHide(2, 1.0f, 6.0f);  // level up
    EXPECT_FLOAT_EQ(music->_MusicPlayer->volume(), dl::MusicController::kDuckVolume);
    EXPECT_EQ(music->_SubMusicPlayer->clip->name(), "levelup");
    world.Advance(2.0);
    music->ChangeMusic_WithHide(1, 0.8f, 5.0f);  // an egg, while the first still plays
    EXPECT_EQ(music->_SubMusicPlayer->clip->name(), "egg");
    EXPECT_FLOAT_EQ(music->_SubMusicPlayer->volume(), 0.8f);
    EXPECT_FLOAT_EQ(music->_MusicPlayer->volume(), dl::MusicController::kDuckVolume);
    // The first jingle's timer (6 s) must not end the second one early.
    world.Advance(4.5);
    EXPECT_FLOAT_EQ(music->_MusicPlayer->volume(), dl::MusicController::kDuckVolume);
    EXPECT_EQ(music->_SubMusicPlayer->clip->name(), "egg");
    world.Advance(1.0);
    EXPECT_FLOAT_EQ(music->_MusicPlayer->volume(), 0.7f);
    EXPECT_FALSE(music->JinglePlaying());
    EXPECT_TRUE(music->_MusicPlayer->isPlaying()) << "the music went on under the jingles";

    // A screen that closes early ends its jingle at once; its timer then does nothing.
    music->ChangeMusic_WithHide(3, 1.0f, 4.0f);
    music->HideMusicOutput();
    EXPECT_FLOAT_EQ(music->_MusicPlayer->volume(), 0.7f);
    music->_MusicPlayer->SetVolume(0.5f);
    world.Advance(5.0);
    EXPECT_FLOAT_EQ(music->_MusicPlayer->volume(), 0.5f);

    // The timer runs on real time: a stopped game clock doesn't stretch a jingle.
    world.time().timeScale = 0.0f;
    music->ChangeMusic_WithHide(3, 1.0f, 4.0f);
    world.Advance(4.2);
    EXPECT_FLOAT_EQ(music->_MusicPlayer->volume(), 0.5f);
    world.time().timeScale = 1.0f;

    // No clip at the place: the music ducks and waits for the screen to close.
    music->ChangeMusic_WithHide(9, 1.0f, 4.0f);
    world.Advance(5.0);
    EXPECT_FLOAT_EQ(music->_MusicPlayer->volume(), dl::MusicController::kDuckVolume);
    music->HideMusicOutput();
    EXPECT_FLOAT_EQ(music->_MusicPlayer->volume(), 0.5f);
}

TEST_F(MusicControllerTest, ChangeMusicStopsWithoutAClipAndRestartsFromTheBeginning) {
    music->ChangeMusic(music->MainThems[0]);
    world.Advance(0.05);
    EXPECT_GT(music->_MusicPlayer->time(), 0.0f);
    music->ChangeMusic(nullptr);
    EXPECT_FALSE(music->_MusicPlayer->isPlaying());
    music->ChangeMusic(music->MainThems[0]);
    EXPECT_TRUE(music->_MusicPlayer->isPlaying());
    EXPECT_FLOAT_EQ(music->_MusicPlayer->time(), 0.0f);

    // Lobby tracks are drawn uniformly: with two, both come up.
    music->MainThems.push_back(Clip("lobby2"));
    int second = 0;
    for (int i = 0; i < 200; ++i) {
        music->RandomMainTheme();
        second += music->_MusicPlayer->clip->name() == "lobby2";
    }
    EXPECT_GT(second, 60);
    EXPECT_LT(second, 140);
}

TEST_F(MusicControllerTest, SlidersSetDecibelsOnTheLinearCurveAndSnapshotsKeepThem) {
    music->PrepareMixer(mixer);
    struct Case {
        float slider, dB;
    };
    for (const Case c : {Case{0.0f, -80.0f}, Case{0.25f, -60.0f}, Case{0.5f, -40.0f}, Case{1.0f, 0.0f},
                         Case{-0.5f, -80.0f}, Case{1.5f, 0.0f}}) {
        music->VolumeMusic(c.slider);
        music->VolumeSFX(1.0f - c.slider);
        float dB = 1.0f;
        ASSERT_TRUE(mixer.GetFloat("MusicMixVolume", dB));
        EXPECT_FLOAT_EQ(dB, c.dB) << c.slider;
        ASSERT_TRUE(mixer.GetFloat("SFXMixVolume", dB));
        EXPECT_FLOAT_EQ(dB, dl::MusicController::SliderToDecibels(1.0f - c.slider)) << c.slider;
    }
    // The slider's parameter is the music group's volume itself.
    music->VolumeMusic(0.25f);
    EXPECT_FLOAT_EQ(mixer.GetValue(mixer.FindGroup("Music"), eng::MixerParam::Volume), -60.0f);

    EXPECT_EQ(music->SnapshotName(), "Normal");
    music->PauseMix();
    EXPECT_EQ(music->SnapshotName(), "Pause");
    EXPECT_LT(mixer.GetValue(mixer.master(), eng::MixerParam::Lowpass), 2000.0f) << "the pause is muffled";
    const float normalDb = -3.0f;  // play keeps 3 dB of headroom; the pause is quieter still
    const float pauseDb = mixer.GetValue(mixer.master(), eng::MixerParam::Volume);
    EXPECT_LT(pauseDb, normalDb);
    float dB = 0.0f;
    mixer.GetFloat("MusicMixVolume", dB);
    EXPECT_FLOAT_EQ(dB, -60.0f) << "the pause keeps the player's volume";
    music->NormalMix();
    EXPECT_EQ(music->SnapshotName(), "Normal");
    EXPECT_FLOAT_EQ(mixer.GetValue(mixer.master(), eng::MixerParam::Lowpass), eng::kLowpassOpenHz);
    EXPECT_FLOAT_EQ(mixer.GetValue(mixer.master(), eng::MixerParam::Volume), normalDb);
}

TEST_F(MusicControllerTest, EffectsVaryPerPlayAndAQuickCrystalChainClimbs) {
    // One clip at a time on a player; each play a little different.
    float lowPitch = 2.0f, highPitch = 0.0f, lowGain = 2.0f;
    for (int i = 0; i < 30; ++i) {
        music->PlaySFX(1, 1.0f);
        lowPitch = std::min(lowPitch, music->_SFXPlayer->pitch());
        highPitch = std::max(highPitch, music->_SFXPlayer->pitch());
        lowGain = std::min(lowGain, music->_SFXPlayer->volume());
    }
    EXPECT_EQ(mixer.ActiveVoiceCount(), 1);
    EXPECT_GT(highPitch - lowPitch, 0.02f);
    EXPECT_GE(lowPitch, 1.0f - dl::MusicController::kPitchSpread);
    EXPECT_LE(highPitch, 1.0f + dl::MusicController::kPitchSpread);
    EXPECT_LT(lowGain, 1.0f);
    EXPECT_GE(lowGain, 1.0f - dl::MusicController::kGainSpread);

    // Crystals picked in quick succession climb a major scale to the octave
    // and hold there; a pause starts again at the bottom.
    dl::PickupChain chain;
    std::vector<float> pitches;
    for (int i = 0; i < 10; ++i) pitches.push_back(chain.Next(0.3 * i));
    EXPECT_FLOAT_EQ(pitches[0], 1.0f);
    for (int i = 1; i < 8; ++i) EXPECT_GT(pitches[std::size_t(i)], pitches[std::size_t(i - 1)]) << i;
    EXPECT_FLOAT_EQ(pitches[7], 2.0f);
    EXPECT_FLOAT_EQ(pitches[9], 2.0f);
    EXPECT_FLOAT_EQ(chain.Next(2.7 + dl::PickupChain::kGap + 0.1), 1.0f);

    // Through the events: the chained pitch is played exactly, without the random spread.
    music->SFXClips.resize(5, nullptr);
    music->SFXClips[4] = Clip("crystal");
    dl::RunEvents::Subscription link = dl::SoundEffects::Connect([this] { return music.get(); });
    dl::RunEvents::Emit({dl::RunEventKind::CrystalPicked});
    EXPECT_FLOAT_EQ(music->_SFXPlayer->pitch(), 1.0f);
    world.Advance(0.2);
    dl::RunEvents::Emit({dl::RunEventKind::CrystalPicked});
    EXPECT_FLOAT_EQ(music->_SFXPlayer->pitch(), std::exp2(2.0f / 12.0f));
    EXPECT_FLOAT_EQ(music->_SFXPlayer->volume(), 0.7f);
    EXPECT_EQ(music->_SFXPlayer->clip->name(), "crystal");
}

} // namespace
