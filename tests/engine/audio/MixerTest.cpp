/*
 * Checks the mixer by playing constant-level clips and reading the mixed samples, so each expected
 * value is simply clip level times the gains on its path. Voices are started with StartVoice,
 * share live settings through a VoiceControl and are named afterwards by a VoiceHandle. Time moves
 * in one of two ways: until Mix has been called, Update ends voices by its own clock; once Mix
 * shows that a device is running, voices end by the frames mixed. Gain changes ramp over a block,
 * so tests mix one block to settle before they measure.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace eng;

namespace {

constexpr int kRate = 48000;

// The length is given in frames: kRate frames last one second at the default rate.
AudioClipPtr ConstantClip(float value, int frames, int rate = kRate) {
    return AudioClip::Create("dc", std::vector<float>(std::size_t(frames), value), 1, rate);
}

// Mixes one block and returns its last left sample (after any gain ramp).
float MixLast(AudioMixer& mixer, int frames = 256) {
    // Filled with 9, a level the mixer cannot output, so samples that Mix left unwritten would
    // show.
    std::vector<float> out(std::size_t(frames) * 2, 9.0f);
    mixer.Mix(out.data(), frames, kRate);
    return out[out.size() - 2];
}

struct MixerFixture : ::testing::Test {
    AudioMixer mixer;
    // Shared by the voices started with it: changes to volume, mute, pitch or loop reach them
    // while they play, and StopVoices finds them by this pointer.
    std::shared_ptr<VoiceControl> control = std::make_shared<VoiceControl>();
    AudioMixerGroup* music = nullptr;
    AudioMixerGroup* sfx = nullptr;

    void SetUp() override {
        // The master volume is static and outlives a test, so it is set to full both before and
        // after.
        AudioListener::volume = 1.0f;
        AddStandardGroups(mixer);
        music = mixer.FindGroup("Music");
        sfx = mixer.FindGroup("SFX");
        // Gives the music group's volume a second name beside the standard "MusicVolume".
        mixer.ExposeParameter("MusicMixVolume", music, MixerParam::Volume);
    }
    void TearDown() override { AudioListener::volume = 1.0f; }
};

} // namespace

TEST(Decibels, ConvertsBothWaysWithSilentFloor) {
    struct Case { float dB; float gain; };
    // Gain is 10^(dB/20), so -20 gives 0.1. At or below -80 it is exactly zero, and above 20 it
    // stays at 10, as with 35.
    for (Case c : {Case{-80.0f, 0.0f}, Case{-200.0f, 0.0f}, Case{0.0f, 1.0f}, Case{-20.0f, 0.1f},
                   Case{-40.0f, 0.01f}, Case{20.0f, 10.0f}, Case{35.0f, 10.0f}}) {
        EXPECT_NEAR(DecibelsToLinear(c.dB), c.gain, 1e-5f) << c.dB;
    }
    // Zero and negative gains have no logarithm and answer the floor.
    EXPECT_EQ(LinearToDecibels(0.0f), -80.0f);
    EXPECT_EQ(LinearToDecibels(-1.0f), -80.0f);
    EXPECT_NEAR(LinearToDecibels(0.5f), -6.0206f, 1e-3f);
    EXPECT_NEAR(LinearToDecibels(DecibelsToLinear(-33.0f)), -33.0f, 1e-3f);
    // A NaN level turns into silence, so it cannot spread into the mix.
    EXPECT_EQ(DecibelsToLinear(std::nanf("")), 0.0f);
}

TEST_F(MixerFixture, ExposedParametersAreDecibelsClampedAndNamed) {
    float v = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("MusicMixVolume", v));
    EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(mixer.SetFloat("MusicMixVolume", -40.0f));
    EXPECT_TRUE(mixer.GetFloat("MusicMixVolume", v));
    EXPECT_EQ(v, -40.0f);
    // The standard name aliases the same group volume.
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", v));
    EXPECT_EQ(v, -40.0f);

    // An out-of-range value is still accepted and returns true; what is stored is clamped to
    // -80..20.
    EXPECT_TRUE(mixer.SetFloat("MusicMixVolume", -500.0f));
    mixer.GetFloat("MusicMixVolume", v);
    EXPECT_EQ(v, -80.0f);
    EXPECT_TRUE(mixer.SetFloat("MusicMixVolume", 99.0f));
    mixer.GetFloat("MusicMixVolume", v);
    EXPECT_EQ(v, 20.0f);

    // Only an unknown name makes SetFloat or GetFloat return false.
    EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("NoSuchVolume", v));
    EXPECT_EQ(mixer.AddGroup("Music"), music) << "a group name is added once";
}

TEST_F(MixerFixture, GroupVolumeScalesTheMixAndMinus80IsSilent) {
    // The last two arguments are the voice's own volume scale and whether it is a one-shot.
    mixer.StartVoice(ConstantClip(0.5f, kRate), control, music, 1.0f, false);
    EXPECT_NEAR(MixLast(mixer), 0.5f, 1e-4f);

    struct Case { float dB; float expected; };
    for (Case c : {Case{-6.0206f, 0.25f}, Case{-80.0f, 0.0f}, Case{0.0f, 0.5f}}) {
        mixer.SetFloat("MusicMixVolume", c.dB);
        MixLast(mixer);  // the block that ramps to the new gain
        EXPECT_NEAR(MixLast(mixer), c.expected, 1e-4f) << c.dB;
    }
    // The music group's volume does not touch SFX.
    mixer.SetFloat("MusicMixVolume", -80.0f);
    // The music voice still plays, but at zero gain, so the 0.25 measured below is the SFX voice
    // alone.
    mixer.StartVoice(ConstantClip(0.25f, kRate), control, sfx, 1.0f, false);
    MixLast(mixer);
    EXPECT_NEAR(MixLast(mixer), 0.25f, 1e-4f);
}

TEST_F(MixerFixture, MasterVolumeScalesEverythingAndClamps) {
    mixer.StartVoice(ConstantClip(0.8f, kRate), control, sfx, 1.0f, false);
    AudioListener::volume = 0.5f;
    MixLast(mixer);
    EXPECT_NEAR(MixLast(mixer), 0.4f, 1e-4f);
    AudioListener::volume = 0.0f;
    MixLast(mixer);
    EXPECT_EQ(MixLast(mixer), 0.0f);

    // The clamp to 0..1 happens on assignment, so reading the value back already shows it.
    AudioListener::volume = 3.0f;
    EXPECT_EQ(float(AudioListener::volume), 1.0f);
    AudioListener::volume = -1.0f;
    EXPECT_EQ(float(AudioListener::volume), 0.0f);
}

TEST_F(MixerFixture, OutputIsClampedToFullScale) {
    // Four voices at 0.9 add up to 3.6, which must come out as 1.
    for (int i = 0; i < 4; ++i) mixer.StartVoice(ConstantClip(0.9f, kRate), control, sfx, 1.0f, false);
    EXPECT_EQ(MixLast(mixer), 1.0f);
}

TEST_F(MixerFixture, TheLimiterHoldsPeaksAtItsCeilingAndLeavesQuietSoundAlone) {
    mixer.SetLimiter(-1.0f);
    EXPECT_FLOAT_EQ(mixer.LimiterCeiling(), -1.0f);
    // About 0.891.
    const float ceiling = DecibelsToLinear(-1.0f);
    // Four seconds long because the test mixes more than one second in all, and this voice must
    // still be playing at the end.
    VoiceHandle quiet = mixer.StartVoice(ConstantClip(0.5f, 4 * kRate), control, sfx, 1.0f, false);
    EXPECT_NEAR(MixLast(mixer), 0.5f, 1e-6f);
    // Its own control lets StopVoices below end this voice and leave the quiet one.
    auto loud = std::make_shared<VoiceControl>();
    mixer.StartVoice(ConstantClip(0.9f, kRate), loud, sfx, 1.0f, false);  // 1.4 together
    std::vector<float> out(512 * 2);
    for (int i = 0; i < 4; ++i) {
        mixer.Mix(out.data(), 512, kRate);
        // Checks each sample from the first block on, so the limiter may not overshoot even while
        // its gain is still falling.
        for (float v : out) ASSERT_LE(std::fabs(v), ceiling * (1.0f + 1e-6f));
    }
    // The gain has settled near 0.891 / 1.4, about 0.64.
    EXPECT_NEAR(out.back(), ceiling, 1e-3f);
    // The loud one gone, the gain comes back (a tenth of a second per e-fold).
    mixer.StopVoices(loud.get());
    // 100 blocks of 512 frames are about 1.07 s, more than ten e-folds, so what is left of the
    // reduction is far below the tolerance.
    for (int i = 0; i < 100; ++i) mixer.Mix(out.data(), 512, kRate);
    EXPECT_NEAR(out.back(), 0.5f, 1e-3f);
    EXPECT_TRUE(mixer.IsVoicePlaying(quiet));
    mixer.SetLimiter(0.0f);
    EXPECT_FLOAT_EQ(mixer.LimiterCeiling(), 0.0f);
}

TEST_F(MixerFixture, AVoiceCutWhileADevicePlaysFadesOutInsteadOfClicking) {
    VoiceHandle h = mixer.StartVoice(ConstantClip(0.5f, kRate), control, sfx, 1.0f, false);
    std::vector<float> out(256 * 2);
    // This Mix call is what makes the mixer count a device as running; the fade on StopVoice
    // depends on it.
    mixer.Mix(out.data(), 256, kRate);
    mixer.Update(0.005f);
    ASSERT_TRUE(mixer.DeviceRunning());
    mixer.StopVoice(h);
    // The handle and the voice count report the stop at once, although the sound is still fading.
    EXPECT_FALSE(mixer.IsVoicePlaying(h));
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
    mixer.Update(0.005f);  // the main thread leaves the fading voice to the device
    mixer.Mix(out.data(), 256, kRate);
    EXPECT_NEAR(out[0], 0.5f, 0.01f) << "the sound dropped to silence in one sample";
    // The fade is well under way at frame 128 and finished by frame 255, so it takes less than 5.4
    // ms.
    EXPECT_LT(out[128 * 2], 0.3f);
    EXPECT_EQ(out[255 * 2], 0.0f);
    mixer.Mix(out.data(), 256, kRate);
    for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST_F(MixerFixture, SnapshotsBlendOverTimeAndOverridesWin) {
    AudioMixerSnapshot* normal = mixer.FindSnapshot("Snapshot");
    ASSERT_NE(normal, nullptr);
    AudioMixerSnapshot* pause = mixer.AddSnapshot("Pause");
    pause->SetValue(mixer.master(), MixerParam::Volume, -20.0f);
    pause->SetValue(music, MixerParam::Volume, -80.0f);
    pause->SetValue(mixer.master(), MixerParam::Lowpass, 220.0f);
    EXPECT_EQ(mixer.AddSnapshot("Pause"), pause);

    pause->TransitionTo(1.0f);
    EXPECT_TRUE(mixer.InTransition());
    mixer.Update(0.5f);
    // Volume moves evenly in decibels: halfway from 0 to -20 is -10.
    EXPECT_NEAR(mixer.GetValue(mixer.master(), MixerParam::Volume), -10.0f, 1e-4f);
    // Cut-offs move in octaves: halfway between 22000 and 220 Hz is 2200 Hz.
    EXPECT_NEAR(mixer.GetValue(mixer.master(), MixerParam::Lowpass), 2200.0f, 1.0f);
    // 1.25 s in total. The blend stops exactly on the target instead of running past it.
    mixer.Update(0.75f);
    EXPECT_FALSE(mixer.InTransition());
    EXPECT_EQ(mixer.GetValue(mixer.master(), MixerParam::Volume), -20.0f);
    float v;
    mixer.GetFloat("MusicMixVolume", v);
    EXPECT_EQ(v, -80.0f) << "an exposed parameter follows snapshots until set";

    // A slider's value stays put whatever the snapshots do.
    mixer.SetFloat("MusicMixVolume", -30.0f);
    normal->TransitionTo(0.0f);
    pause->TransitionTo(0.0f);
    mixer.GetFloat("MusicMixVolume", v);
    EXPECT_EQ(v, -30.0f);
    // Clearing hands the parameter back to the snapshots, so the -80 of "Pause" shows again.
    EXPECT_TRUE(mixer.ClearFloat("MusicMixVolume"));
    mixer.GetFloat("MusicMixVolume", v);
    EXPECT_EQ(v, -80.0f);

    // Weighted blend of two snapshots, at once.
    AudioMixerSnapshot* both[] = {normal, pause};
    // Weights are divided by their sum: (3 * 0 + 1 * -20) / 4 = -5.
    const float weights[] = {3.0f, 1.0f};
    mixer.TransitionToSnapshots(both, weights, 0.0f);
    EXPECT_NEAR(mixer.GetValue(mixer.master(), MixerParam::Volume), -5.0f, 1e-4f);
    const float none[] = {0.0f, -1.0f};
    mixer.TransitionToSnapshots(both, none, 0.0f);
    EXPECT_NEAR(mixer.GetValue(mixer.master(), MixerParam::Volume), -5.0f, 1e-4f) << "no positive weight: no change";
}

TEST_F(MixerFixture, LowpassSnapshotDullsHighFrequencies) {
    // A Nyquist-rate square wave: the loudest possible high frequency.
    std::vector<float> pcm(kRate);
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = (i % 2) ? 0.5f : -0.5f;
    mixer.StartVoice(AudioClip::Create("hiss", pcm, 1, kRate), control, sfx, 1.0f, true);
    // Measures energy because the wave changes sign with each sample, so a single sample says
    // little about loudness.
    auto blockEnergy = [&] {
        std::vector<float> out(1024);
        mixer.Mix(out.data(), 512, kRate);
        double e = 0;
        for (float s : out) e += double(s) * s;
        return e;
    };
    const double open = blockEnergy();
    AudioMixerSnapshot* dull = mixer.AddSnapshot("Dull");
    dull->SetValue(mixer.master(), MixerParam::Lowpass, 200.0f);
    dull->TransitionTo(0.0f);
    // This block is thrown away: it covers the change to the new cut-off.
    blockEnergy();
    // One percent of the energy is a tenth of the amplitude.
    EXPECT_LT(blockEnergy(), open * 0.01);
}

TEST_F(MixerFixture, VoicesEndOnTheirOwnClockWithoutADevice) {
    AudioClipPtr clip = ConstantClip(0.1f, kRate / 10);  // 0.1 s
    VoiceHandle h = mixer.StartVoice(clip, control, sfx, 1.0f, false);
    ASSERT_TRUE(h);
    EXPECT_TRUE(mixer.IsVoicePlaying(h));
    // No Mix has been called, so Update alone moves the voice: 0.06 s is inside the 0.1 s clip,
    // 0.12 s is past it.
    mixer.Update(0.06f);
    EXPECT_TRUE(mixer.IsVoicePlaying(h));
    EXPECT_NEAR(mixer.VoiceTime(h), 0.06f, 1e-5f);
    mixer.Update(0.06f);
    EXPECT_FALSE(mixer.IsVoicePlaying(h));
    // Only the local pointer is left. A voice that kept its clip after ending would hold the
    // samples in memory.
    EXPECT_EQ(clip.use_count(), 1) << "the mixer let go of the clip";

    // Twice the pitch: half the time.
    control->pitch = 2.0f;
    h = mixer.StartVoice(clip, control, sfx, 1.0f, false);
    // At double pitch 0.1 s of sound takes 0.05 s, so 0.051 s is just enough.
    mixer.Update(0.051f);
    EXPECT_FALSE(mixer.IsVoicePlaying(h));

    // A loop never ends by itself; Stop ends it, and a stale handle is harmless.
    control->pitch = 1.0f;
    control->loop = true;
    h = mixer.StartVoice(clip, control, sfx, 1.0f, false);
    mixer.Update(5.0f);
    EXPECT_TRUE(mixer.IsVoicePlaying(h));
    mixer.StopVoice(h);
    EXPECT_FALSE(mixer.IsVoicePlaying(h));
    mixer.StopVoice(h);
    // A one-shot ignores the loop flag.
    h = mixer.StartVoice(clip, control, sfx, 1.0f, true);
    // control->loop is still true here, yet the voice ends after its single pass.
    mixer.Update(0.2f);
    EXPECT_FALSE(mixer.IsVoicePlaying(h));
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
}

TEST_F(MixerFixture, VoicesSideBySideAllEndAndStopWithoutADevice) {
    AudioClipPtr clip = ConstantClip(0.1f, kRate / 10);  // 0.1 s
    // Each takes the next slot; the last ones end on the clock like the first.
    std::vector<VoiceHandle> shots;
    for (int i = 0; i < 5; ++i) shots.push_back(mixer.StartVoice(clip, control, sfx, 1.0f, true));
    EXPECT_EQ(mixer.ActiveVoiceCount(), 5);
    mixer.Update(0.2f);
    // Each handle is checked, since an update that stopped scanning too early would miss the later
    // slots.
    for (VoiceHandle h : shots) EXPECT_FALSE(mixer.IsVoicePlaying(h)) << "slot " << h.slot;
    EXPECT_EQ(clip.use_count(), 1);

    control->loop = true;
    for (int i = 0; i < 7; ++i) mixer.StartVoice(clip, control, sfx, 1.0f, false);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 7);
    // One call must stop all seven voices that share this control, not just the first one found.
    mixer.StopVoices(control.get());
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
}

TEST_F(MixerFixture, DeviceEndsVoicesByFramesAndResamples) {
    // 0.1 s at 24 kHz is 4800 output frames at 48 kHz.
    VoiceHandle h = mixer.StartVoice(ConstantClip(0.5f, 2400, 24000), control, sfx, 1.0f, false);
    // 4700 of the 4800 frames, so 100 are left for the next block.
    std::vector<float> out(4700 * 2);
    mixer.Mix(out.data(), 4700, kRate);
    // One second would end this 0.1 s voice at once if Update still counted time.
    mixer.Update(1.0f);  // a device is running: the main clock does not end voices
    EXPECT_TRUE(mixer.DeviceRunning());
    EXPECT_TRUE(mixer.IsVoicePlaying(h));
    EXPECT_NEAR(out[4699 * 2], 0.5f, 1e-4f);
    // The first 100 frames are the rest of the clip and the other 100 are silence, which the
    // samples at frames 0 and 199 show.
    mixer.Mix(out.data(), 200, kRate);
    EXPECT_FALSE(mixer.IsVoicePlaying(h));
    EXPECT_NEAR(out[0], 0.5f, 1e-4f);
    EXPECT_EQ(out[199 * 2], 0.0f);
    // The handle already reports the end after Mix; the count is read after an Update.
    mixer.Update(0.0f);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
}

TEST_F(MixerFixture, SourceVolumeAndMuteApplyWhilePlaying) {
    mixer.StartVoice(ConstantClip(0.5f, kRate), control, sfx, 0.5f, false);
    EXPECT_NEAR(MixLast(mixer), 0.25f, 1e-4f);
    // The start volume and the control's volume multiply: 0.5 * 0.5 * 0.1 = 0.025.
    control->volume = 0.1f;  // ducking
    MixLast(mixer);
    EXPECT_NEAR(MixLast(mixer), 0.025f, 1e-4f);
    control->mute = true;
    MixLast(mixer);
    EXPECT_EQ(MixLast(mixer), 0.0f);
    mixer.StopVoices(control.get());
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
}

TEST_F(MixerFixture, AFullPoolTakesOverTheOldestVoice) {
    // Looping keeps the voices from ending, so the pool stays full.
    control->loop = true;
    std::vector<VoiceHandle> handles;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i)
        handles.push_back(mixer.StartVoice(ConstantClip(0.0f, 100), control, sfx, 1.0f, false));
    VoiceHandle extra = mixer.StartVoice(ConstantClip(0.0f, 100), control, sfx, 1.0f, false);
    ASSERT_TRUE(extra);
    // The first handle goes stale when its voice is replaced, while the second voice plays on and
    // the count stays at the maximum.
    EXPECT_FALSE(mixer.IsVoicePlaying(handles[0]));
    EXPECT_TRUE(mixer.IsVoicePlaying(handles[1]));
    EXPECT_EQ(mixer.ActiveVoiceCount(), AudioMixer::kMaxVoices);
    // A null clip gives an empty handle, which tests as false.
    EXPECT_FALSE(mixer.StartVoice(nullptr, control, sfx, 1.0f, false));
}

TEST_F(MixerFixture, MixRunsOnAnotherThreadWhileTheMainThreadPlays) {
    std::atomic<bool> stop{false};
    std::thread device([&] {
        std::vector<float> out(256 * 2);
        while (!stop.load()) {
            mixer.Mix(out.data(), 256, kRate);
            // A failed ASSERT leaves only this lambda, so the thread still ends and join returns.
            for (float s : out) ASSERT_LE(std::fabs(s), 1.0f);
        }
    });
    // 300 frames are 6.25 ms, so some voices run out by themselves while the loop below stops
    // others.
    AudioClipPtr clip = ConstantClip(0.2f, 300);
    // The remainders mix both groups, one-shots and plain voices, early stops and volumes from 0
    // to -79 dB while the other thread is mixing.
    for (int i = 0; i < 3000; ++i) {
        VoiceHandle h = mixer.StartVoice(clip, control, i % 2 ? music : sfx, 1.0f, i % 3 == 0);
        mixer.SetFloat("MusicMixVolume", float(-(i % 80)));
        if (i % 5 == 0) mixer.StopVoice(h);
        mixer.Update(0.001f);
    }
    stop = true;
    // After the join this thread is the only one calling Mix. A block of 2048 frames is longer
    // than the clip, so it finishes the voices still playing.
    device.join();
    for (int i = 0; i < 10 && mixer.ActiveVoiceCount() > 0; ++i) {
        std::vector<float> out(2048 * 2);
        mixer.Mix(out.data(), 2048, kRate);
        mixer.Update(0.0f);
    }
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
    // Neither thread has left a reference to the clip behind.
    EXPECT_EQ(clip.use_count(), 1);
}

TEST(AudioClipTest, RejectsMalformedPcm) {
    // Three samples do not divide into two-channel frames. The next two lines try three channels
    // and a rate of zero.
    EXPECT_THROW(AudioClip::Create("x", {0.f, 0.f, 0.f}, 2, 44100), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("x", {0.f}, 3, 44100), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("x", {0.f}, 1, 0), std::invalid_argument);
    // Four values in two channels are 2 frames, which last 0.5 s at 4 Hz. The peak is an absolute
    // value, so -0.5 counts as 0.5.
    AudioClipPtr c = AudioClip::Create("x", {0.f, -0.5f, 0.25f, 0.f}, 2, 4);
    EXPECT_EQ(c->samples(), 2);
    EXPECT_FLOAT_EQ(c->length(), 0.5f);
    EXPECT_FLOAT_EQ(c->Peak(), 0.5f);
}
