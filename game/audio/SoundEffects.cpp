/*
 * Turns run events into sounds by looking them up in a fixed table. Connect subscribes a handler
 * that fetches the current controller for each event and passes it to Play, which hands every
 * matching row to PlayEffect. The pickup chain belongs to the subscription, so its progress lasts
 * from one event to the next.
 */
#include "game/audio/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/World.h"
#include "game/audio/MusicController.h"

namespace dl {

namespace {

using Ev = RunEventKind;
using Pw = PowerUpKind;
using P = SoundEffectRule::Player;
namespace Clip = EffectClip;

// Rows that share a player cut each other off, so a heal replaces a collision still sounding on
// Second. The crystal row is the only chained one.
constexpr SoundEffectRule kRules[] = {
    {{Ev::CrystalPicked, Pw::None}, P::First, Clip::Crystal, 0.7f, true},
    {{Ev::ChestStarPicked, Pw::None}, P::Second, Clip::Reward, 1.0f},
    {{Ev::Healed, Pw::None}, P::Second, Clip::Heal, 1.0f},
    {{Ev::ObstacleHit, Pw::None}, P::Second, Clip::Collision, 1.0f},
    {{Ev::LaneChanged, Pw::None}, P::Third, Clip::Lane, 0.45f},
    {{Ev::Jumped, Pw::None}, P::Third, Clip::Jump, 0.5f},
    {{Ev::Dived, Pw::None}, P::Third, Clip::Dive, 0.5f},
    {{Ev::EnemyKilled, Pw::None}, P::Second, Clip::Explosion, 0.8f},
    // Power-ups as they begin; rage has no sound of its own.
    {{Ev::PowerUpStarted, Pw::Shield}, P::Second, Clip::Shield, 1.0f},
    {{Ev::PowerUpStarted, Pw::Rocket}, P::Second, Clip::Rocket, 1.0f},
    {{Ev::PowerUpStarted, Pw::X2}, P::Second, Clip::Magnet, 1.0f},
    {{Ev::PowerUpStarted, Pw::Invisibility}, P::Second, Clip::Invisibility, 1.0f},
    {{Ev::PowerUpStarted, Pw::Magnet}, P::Second, Clip::Magnet, 1.0f},
};

// Semitones of a major scale up to the octave.
constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12};

// The header only forward-declares MusicController, so the table has its own player enum,
// translated here.
EffectPlayer PlayerOf(P p) {
    switch (p) {
    case P::First: return EffectPlayer::First;
    case P::Second: return EffectPlayer::Second;
    case P::Third: return EffectPlayer::Third;
    }
    return EffectPlayer::First;
}

} // namespace

// Pickups at 0.0, 0.5 and 1.0 s take steps 0, 1 and 2, that is 0, 2 and 4 semitones, or ratios 1,
// about 1.12 and 1.26. One at 2.0 s is past the gap and starts at 1 again, as does a clock that
// has gone backwards.
float PickupChain::Next(double now) {
    const bool quick = step_ >= 0 && now - last_ <= kGap && now >= last_;
    step_ = quick ? std::min(step_ + 1, int(std::size(kScale)) - 1) : 0;
    last_ = now;
    return std::exp2(float(kScale[step_]) / 12.0f);
}

std::span<const SoundEffectRule> SoundEffects::Rules() { return kRules; }

void SoundEffects::Play(MusicController& music, const RunEvent& event, PickupChain* chain, double now) {
    for (const SoundEffectRule& r : kRules) {
        if (!r.on.Matches(event)) continue;
        std::optional<float> pitch;
        // Only a matching chained row advances the chain, so other events in between neither climb
        // nor reset it.
        if (r.chained && chain) pitch = chain->Next(now);
        music.PlayEffect(PlayerOf(r.player), r.clip, r.volume, pitch);
    }
}

RunEvents::Subscription SoundEffects::Connect(std::function<MusicController*()> music) {
    if (!music) return {};
    // Shared ownership lets copies of the handler keep one chain between them.
    auto chain = std::make_shared<PickupChain>();
    return RunEvents::Subscribe([music = std::move(music), chain](const RunEvent& e) {
        MusicController* m = music();
        if (!m) return;
        // Unscaled time, so slowing or pausing the game doesn't stretch the gap between pickups.
        const double now = m->gameObject() ? m->world().time().unscaledTime : 0.0;
        Play(*m, e, chain.get(), now);
    });
}

} // namespace dl
