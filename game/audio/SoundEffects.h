#pragma once
// SoundEffects — which run event plays which effect, on which of the three
// effect players and how loud, in one table; and the subscription that plays
// them on the scene's MusicController.
//
//   RunEvents::Subscription link =
//       dl::SoundEffects::Connect([this] { return musicController.get(); });   // the director
//
// The clip places are those of MusicController::SFXClips (the sound bank's
// effect list). With no controller (the provider returns null) nothing plays.
#include <cstdint>
#include <functional>
#include <span>

#include "game/events/RunEvents.h"

namespace dl {

class MusicController;

namespace EffectClip {
inline constexpr int Reward = 0;
inline constexpr int Egg = 1;
inline constexpr int LevelUp = 2;
inline constexpr int Upgrade = 3;
inline constexpr int Crystal = 4;
inline constexpr int Invisibility = 5;
inline constexpr int Magnet = 6;  // also the x2 power-up
inline constexpr int Click = 7;
inline constexpr int Shield = 8;
inline constexpr int Rocket = 9;
inline constexpr int Heal = 10;
inline constexpr int Lane = 11;
inline constexpr int Collision = 12;
} // namespace EffectClip

struct SoundEffectRule {
    enum class Player : std::uint8_t { First, Second, Third };  // PlaySFX, PlaySFX2, PlaySFX3
    RunEventPattern on;
    Player player;
    int clip;
    float volume;
};

struct SoundEffects {
    static std::span<const SoundEffectRule> Rules();
    // Plays the effects `event` calls for on `music`.
    static void Play(MusicController& music, const RunEvent& event);
    [[nodiscard]] static RunEvents::Subscription Connect(std::function<MusicController*()> music);
};

} // namespace dl
