#pragma once
// RunEvents — the channel on which gameplay reports what happened in a run:
// a crystal picked, a power-up taken, an enemy hit or killed, a shot fired,
// an ability used, the run started or reported, and so on. Whoever reacts
// (the mission counters, the sound effects) subscribes; the reporter never
// knows who listens.
//
//   dl::RunEvents::Emit({dl::RunEventKind::EnemyKilled});
//   dl::RunEvents::Emit({dl::RunEventKind::EnemyDamaged, 30});          // amount: damage dealt
//   dl::RunEvents::Emit({dl::RunEventKind::PowerUpTaken, 1, dl::PowerUpKind::Rocket});
//
//   dl::RunEvents::Subscription link = dl::RunEvents::Subscribe([](const dl::RunEvent& e) { ... });
//   // the listener is called while `link` lives; destroying it unsubscribes
//
// Delivery is synchronous, on the caller's thread, in subscription order.
// A listener may subscribe or unsubscribe (itself or another) while an event
// is delivered: a listener added then hears only later events, one removed
// then hears nothing more. Clear() drops every listener (the handles still
// alive become empty); the owners of subscriptions hold them as members, so a
// scene's listeners go with the scene.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"

namespace dl {

enum class RunEventKind : std::uint8_t {
    RunStarted,      // the controls were handed to the player
    RunEnded,        // the run's report at the claim; amount: distance, rounded
    RecordBeaten,    // the results showed a new best distance
    CrystalsBanked,  // the results banked the run's crystals; amount: how many
    CrystalPicked,
    ChestStarPicked,
    PowerUpTaken,    // a pickup was taken; power: which
    PowerUpStarted,  // a power-up began (pickup, ability or continue); power: which
    Healed,
    LaneChanged,     // the dragon banked to change lane (also at the outer lanes)
    ShotFired,       // a dragon's projectile left the muzzle
    EnemyDamaged,    // amount: damage dealt, rounded
    EnemyKilled,
    AbilityUsed,
    DamageTaken,     // amount: damage, rounded
    ObstacleHit,     // the dragon crashed into a rock or border
    DragonDied,
    EggsOpened,      // the lobby opened eggs; amount: how many at once
    CardUpgraded,    // a dragon card went up a level
    Jumped,          // the dragon rose into a jump
    Dived,           // the dragon cut its jump short and dived back to the lane
    SlowMotionStarted, // the world slowed for the fall before the death panel
};

enum class PowerUpKind : std::uint8_t { None, Shield, Rocket, X2, Rage, Invisibility, Magnet };

struct RunEvent {
    RunEventKind kind;
    std::int32_t amount = 1;
    PowerUpKind power = PowerUpKind::None;
    eng::Vec3 at{0.0f};  // where it happened, when the kind says (EnemyKilled: the enemy)
};

// What a table row reacts to: events of one kind, of one power-up kind
// unless `power` is None (then any).
struct RunEventPattern {
    RunEventKind kind;
    PowerUpKind power = PowerUpKind::None;
    constexpr bool Matches(const RunEvent& e) const {
        return e.kind == kind && (power == PowerUpKind::None || e.power == power);
    }
};

class RunEvents {
public:
    using Listener = std::function<void(const RunEvent&)>;

    // A live subscription; move-only. Empty when default-made, moved from,
    // released or cleared.
    class Subscription {
    public:
        Subscription() = default;
        ~Subscription() { Release(); }
        Subscription(Subscription&& o) noexcept : id_(o.id_) { o.id_ = 0; }
        Subscription& operator=(Subscription&& o) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        void Release();
        bool active() const;

    private:
        friend class RunEvents;
        explicit Subscription(std::uint64_t id) : id_(id) {}
        std::uint64_t id_ = 0;
    };

    [[nodiscard]] static Subscription Subscribe(Listener listener);
    static void Emit(const RunEvent& event);
    static void Clear();
    static std::size_t ListenerCount();
};

} // namespace dl
