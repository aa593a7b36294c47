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
// A row marked `chained` climbs a scale when its events come quickly one
// after another (the crystal pickups): see PickupChain.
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
// Past the places the scene's own uses name: jingles for the lobby's
// rewards (played with ChangeMusic_WithHide) and the flight's extra effects.
inline constexpr int ChestJingle = 13;   // a dragon chest opens (about 3.5 s)
inline constexpr int RewardJingle = 14;  // a daily or season reward is taken (about 3 s)
inline constexpr int Explosion = 15;     // an enemy shot down
inline constexpr int Jump = 16;          // a rising whoosh
inline constexpr int Dive = 17;          // a falling whoosh
} // namespace EffectClip

// How long each jingle of the effect list is given over the ducked music.
namespace JingleHold {
inline constexpr float Chest = 4.0f;
inline constexpr float Reward = 3.5f;
} // namespace JingleHold

struct SoundEffectRule {
    enum class Player : std::uint8_t { First, Second, Third };  // PlaySFX, PlaySFX2, PlaySFX3
    RunEventPattern on;
    Player player;
    int clip;
    float volume;
    bool chained = false;
};

// A quick run of pickups climbs a major scale, one step per pickup, and
// holds at the octave; a pause longer than kGap starts again at the bottom.
class PickupChain {
public:
    static constexpr double kGap = 0.6;  // seconds
    // The pitch ratio of a pickup at `now` (seconds, any steady clock).
    float Next(double now);
    int step() const { return step_; }

private:
    double last_ = 0.0;
    int step_ = -1;
};

struct SoundEffects {
    static std::span<const SoundEffectRule> Rules();
    // Plays the effects `event` calls for on `music`; chained rows take their
    // pitch from `chain` at `now` (without one they vary like any effect).
    static void Play(MusicController& music, const RunEvent& event, PickupChain* chain = nullptr, double now = 0.0);
    [[nodiscard]] static RunEvents::Subscription Connect(std::function<MusicController*()> music);
};

} // namespace dl
