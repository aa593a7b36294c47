#include "game/audio/SoundEffects.h"

#include "game/audio/MusicController.h"

namespace dl {

namespace {

using Ev = RunEventKind;
using Pw = PowerUpKind;
using P = SoundEffectRule::Player;
namespace Clip = EffectClip;

constexpr SoundEffectRule kRules[] = {
    {{Ev::CrystalPicked, Pw::None}, P::First, Clip::Crystal, 0.7f},
    {{Ev::ChestStarPicked, Pw::None}, P::Second, Clip::Reward, 1.0f},
    {{Ev::Healed, Pw::None}, P::Second, Clip::Heal, 1.0f},
    {{Ev::ObstacleHit, Pw::None}, P::Second, Clip::Collision, 1.0f},
    {{Ev::LaneChanged, Pw::None}, P::Third, Clip::Lane, 0.45f},
    // Power-ups as they begin; rage has no sound of its own.
    {{Ev::PowerUpStarted, Pw::Shield}, P::Second, Clip::Shield, 1.0f},
    {{Ev::PowerUpStarted, Pw::Rocket}, P::Second, Clip::Rocket, 1.0f},
    {{Ev::PowerUpStarted, Pw::X2}, P::Second, Clip::Magnet, 1.0f},
    {{Ev::PowerUpStarted, Pw::Invisibility}, P::Second, Clip::Invisibility, 1.0f},
    {{Ev::PowerUpStarted, Pw::Magnet}, P::Second, Clip::Magnet, 1.0f},
};

} // namespace

std::span<const SoundEffectRule> SoundEffects::Rules() { return kRules; }

void SoundEffects::Play(MusicController& music, const RunEvent& event) {
    for (const SoundEffectRule& r : kRules) {
        if (!r.on.Matches(event)) continue;
        switch (r.player) {
        case P::First: music.PlaySFX(r.clip, r.volume); break;
        case P::Second: music.PlaySFX2(r.clip, r.volume); break;
        case P::Third: music.PlaySFX3(r.clip, r.volume); break;
        }
    }
}

RunEvents::Subscription SoundEffects::Connect(std::function<MusicController*()> music) {
    if (!music) return {};
    return RunEvents::Subscribe([music = std::move(music)](const RunEvent& e) {
        if (MusicController* m = music()) Play(*m, e);
    });
}

} // namespace dl
