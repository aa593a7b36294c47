// The game's mix rendered offline through the real mixer: the scene's sound
// component with the synthesised bank plays the lobby theme, a level-up
// jingle with effects over it, then a busy stretch of flight. The output
// never passes -1 dBFS, and the music bed drops under the jingle and comes
// back after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/audio/MusicController.h"
#include "game/audio/SoundEffects.h"
#include "game/record/DataPlayer.h"
#include "game/scenes/SceneSound.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 480;  // 10 ms
constexpr double kBlockSeconds = double(kBlock) / kRate;

struct Render {
    std::vector<float> out;  // interleaved stereo
    float Peak(double from, double to) const {
        float p = 0.0f;
        for (std::size_t i = Index(from); i < Index(to); ++i) p = std::max(p, std::fabs(out[i]));
        return p;
    }
    float RmsDb(double from, double to) const {
        double sum = 0.0;
        const std::size_t a = Index(from), b = Index(to);
        for (std::size_t i = a; i < b; ++i) sum += double(out[i]) * out[i];
        return eng::LinearToDecibels(float(std::sqrt(sum / double(std::max<std::size_t>(1, b - a)))));
    }
    std::size_t Index(double seconds) const {
        return std::min(out.size(), std::size_t(seconds * kRate) * 2);
    }
};

enum class Take { Full, MusicBedOnly };

// Plays the script on a fresh scene sound component and mixes `seconds` of it.
Render Play(Take take, double seconds, bool limiter = true) {
    eng::AudioMixer mixer;
    eng::AddStandardGroups(mixer);
    eng::ServiceScope installed({.mixer = &mixer});
    dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
    dl::DataPlayer::dataPlayer->locaction = 2;  // the loudest flight theme
    Render r;
    {
        eng::World world;
        eng::AttachAudioMixer(world, mixer);
        dl::MusicController* music = dl::BuildMusic(world, world.CreateObject("Director"));
        if (!limiter) mixer.SetLimiter(0.0f);
        music->VolumeMusic(1.0f);
        music->VolumeSFX(1.0f);
        const bool effects = take == Take::Full;
        if (!effects) music->_SubMusicPlayer->SetMute(true);
        namespace Clip = dl::EffectClip;
        // Seconds -> what happens then.
        std::multimap<int, std::function<void()>> script;
        auto at = [&](double t, std::function<void()> f) { script.emplace(int(std::lround(t / kBlockSeconds)), std::move(f)); };
        at(0.0, [&] { music->RandomMainTheme(); });
        if (effects) {
            at(0.6, [&] { music->PlaySFX(Clip::Reward, 1.0f); });
            at(1.2, [&] { music->PlaySFX2(Clip::Heal, 1.0f); });
        }
        at(2.0, [&] { music->ChangeMusic_WithHide(Clip::LevelUp, 1.0f, 6.0f); });
        if (effects) {
            at(4.7, [&] { music->PlaySFX(Clip::Reward, 1.0f); });
            at(4.75, [&] { music->PlaySFX2(Clip::Reward, 1.0f); });
        }
        // Flight: the theme, a chain of crystals, whooshes, a kill and a crash together.
        at(10.0, [&] { music->RandomBattleTheme(); });
        if (effects) {
            for (int i = 0; i < 8; ++i) at(11.0 + 0.15 * i, [&] { music->PlaySFX(Clip::Crystal, 0.7f); });
            at(11.3, [&] { music->PlaySFX3(Clip::Lane, 0.45f); });
            at(11.5, [&] { music->PlaySFX2(Clip::Explosion, 0.8f); });
            at(11.9, [&] { music->PlaySFX3(Clip::Jump, 0.5f); });
            at(12.4, [&] { music->PlaySFX2(Clip::Rocket, 1.0f); });
            at(12.45, [&] { music->PlaySFX(Clip::Crystal, 0.7f); });
            at(12.5, [&] { music->PlaySFX3(Clip::Dive, 0.5f); });
            at(13.2, [&] { music->PlaySFX2(Clip::Collision, 1.0f); });
        }
        const int blocks = int(seconds / kBlockSeconds);
        r.out.resize(std::size_t(blocks) * kBlock * 2);
        for (int b = 0; b < blocks; ++b) {
            auto [first, last] = script.equal_range(b);
            for (auto it = first; it != last; ++it) it->second();
            mixer.Mix(r.out.data() + std::size_t(b) * kBlock * 2, kBlock, kRate);
            world.Advance(kBlockSeconds, kBlockSeconds);
        }
    }
    dl::DataPlayer::dataPlayer.reset();
    return r;
}

TEST(MixRender, TheMixStaysBelowMinusOneDbfsAndTheJingleDucksTheMusic) {
    const double length = 14.5;
    const Render full = Play(Take::Full, length);
    const Render bed = Play(Take::MusicBedOnly, length);
    const Render raw = Play(Take::Full, length, /*limiter=*/false);

    const float ceiling = eng::DecibelsToLinear(-1.0f);
    const float peak = full.Peak(0.0, length);
    EXPECT_LE(peak, ceiling * (1.0f + 1e-6f)) << "the mix clips";
    EXPECT_GT(peak, eng::DecibelsToLinear(-12.0f)) << "the mix is far too quiet";

    const float before = bed.RmsDb(0.2, 2.0), during = bed.RmsDb(2.3, 7.8), after = bed.RmsDb(8.3, 9.9);
    const float jingle = full.RmsDb(2.3, 7.8);
    std::cout << "mix peak " << eng::LinearToDecibels(peak) << " dBFS (" << eng::LinearToDecibels(raw.Peak(0.0, length))
              << " dBFS before the limiter); lobby RMS " << before << " dB, under the jingle " << during
              << " dB, after " << after << " dB; the jingle's mix " << jingle << " dB; flight "
              << full.RmsDb(10.2, 14.5) << " dB\n";
    EXPECT_LT(during, before - 15.0f) << "the music is not ducked under the jingle";
    EXPECT_NEAR(after, before, 3.0f) << "the music did not come back after the jingle";
    EXPECT_GT(jingle, during + 10.0f) << "the jingle is not heard over the ducked music";
    // The limiter catches the moments when several loud sounds meet; it
    // doesn't carry the mix: the level over the whole render barely moves.
    EXPECT_NEAR(full.RmsDb(0.0, length), raw.RmsDb(0.0, length), 0.5f) << "the mix leans on the limiter";
}

} // namespace
