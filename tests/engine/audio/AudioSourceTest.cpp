/*
 * Plays clips through AudioSource components in a World and checks both their playing state and
 * the sound they add to the mixer. Nearly all playback moves on through world.Advance, with no
 * sound device; MixLast pulls samples only where loudness matters. A source's level passes through
 * its own volume, its mixer group and the global AudioListener volume. That last one is static, so
 * a test that changes it must put it back.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>
#include <optional>

using namespace eng;

namespace {

// Mono at 1000 Hz, so 0.5 s is 500 samples. A constant value lets a mixed sample be read directly
// as value times gain.
AudioClipPtr Clip(const char* name, float seconds, float value = 0.5f) {
    return AudioClip::Create(name, std::vector<float>(std::size_t(seconds * 1000), value), 1, 1000);
}

struct SourceFixture : ::testing::Test {
    AudioMixer mixer;
    World world;
    AudioSource* music = nullptr;
    AudioSource* sfx = nullptr;
    // Declared after mixer, so it is destroyed first, while the mixer it points to still exists.
    std::optional<ServiceScope> installed;  // mixer, as the main one

    SourceFixture() {
        AddStandardGroups(mixer);
        installed.emplace(ServiceSlots{.mixer = &mixer});
        AttachAudioMixer(world, mixer);
        music = world.CreateObject("Music")->AddComponent<AudioSource>();
        music->outputAudioMixerGroup = mixer.FindGroup("Music");
        sfx = world.CreateObject("SFX")->AddComponent<AudioSource>();
    }
    float MixLast() {
        std::vector<float> out(512);
        mixer.Mix(out.data(), 256, 48000);
        mixer.Mix(out.data(), 256, 48000);  // past any gain ramp
        // The output is interleaved stereo: 256 frames fill 512 floats, and index 510 is the last
        // left sample.
        return out[out.size() - 2];
    }
};

} // namespace

TEST_F(SourceFixture, PlaysUntilTheClipEndsOnTheWorldsClock) {
    sfx->clip = Clip("coin", 0.5f);
    sfx->Play();
    EXPECT_TRUE(sfx->isPlaying());
    world.Advance(0.3);
    EXPECT_TRUE(sfx->isPlaying());
    EXPECT_NEAR(sfx->time(), 0.3f, 0.02f);
    // 0.6 s in total, past the 0.5 s clip.
    world.Advance(0.3);
    EXPECT_FALSE(sfx->isPlaying());

    // Play restarts from the beginning; time scale 0 does not stop sound.
    world.time().timeScale = 0.0f;
    sfx->Play();
    world.Advance(0.2);
    sfx->Play();
    EXPECT_NEAR(sfx->time(), 0.0f, 1e-6f);
    world.Advance(0.6);
    EXPECT_FALSE(sfx->isPlaying());
}

TEST_F(SourceFixture, LoopsStopAndOneShotsLayer) {
    music->clip = Clip("theme", 0.2f);
    music->SetLoop(true);
    music->Play();
    // Five times the clip's length.
    world.Advance(1.0);
    EXPECT_TRUE(music->isPlaying());
    music->PlayOneShot(Clip("jingle", 0.1f, 0.25f), 0.5f);
    EXPECT_NEAR(MixLast(), 0.5f + 0.125f, 1e-4f) << "a one-shot layers over the clip";
    // The source volume scales the clip and the running one-shot alike: 0.5 and 0.125, each times
    // 0.1.
    music->SetVolume(0.1f);  // ducked
    EXPECT_NEAR(MixLast(), 0.05f + 0.0125f, 1e-4f);
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0) << "Stop cuts one-shots too";

    // A clip of no clip plays nothing; disabling a source silences it.
    music->clip = nullptr;
    music->Play();
    EXPECT_FALSE(music->isPlaying());
    music->clip = Clip("theme", 0.2f);
    music->Play();
    music->enabled = false;
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(SourceFixture, RoutesThroughItsGroupAndTheMasterVolume) {
    music->clip = Clip("theme", 1.0f, 0.5f);
    music->Play();
    mixer.SetFloat("MusicVolume", -80.0f);
    EXPECT_EQ(MixLast(), 0.0f);
    mixer.SetFloat("MusicVolume", 0.0f);
    AudioListener::volume = 0.5f;
    EXPECT_NEAR(MixLast(), 0.25f, 1e-4f);
    // Restored by hand, since this fixture does not reset it.
    AudioListener::volume = 1.0f;

    // A mixer that goes away silences its sources instead of dangling.
    {
        AudioMixer other;
        sfx->outputAudioMixerGroup = other.master();
        sfx->clip = Clip("x", 1.0f);
        sfx->Play();
        EXPECT_TRUE(sfx->isPlaying());
    }
    EXPECT_FALSE(sfx->isPlaying());
    // Runs one more frame after the source's mixer is gone.
    world.Frames(1);
}
