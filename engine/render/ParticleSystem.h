#pragma once
// ParticleSystem — sparks, dust and puffs, simulated in the engine's Update.
//
//   auto* ps = obj->AddComponent<eng::ParticleSystem>();
//   ps->playOnAwake = false; ps->loop = false; ps->duration = 0.5f;
//   ps->rateOverTime = 0;
//   ps->bursts = {{0.0f, 30}};              // 30 at once when played
//   ps->startSpeed = {2, 6}; ps->startLifetime = {0.4f, 0.8f};
//   ps->colorOverLifetimeEnd = eng::Color::clear;   // fade out
//   ps->gravityModifier = 1;
//   ps->Play();     ...    ps->Emit(10);    ps->Stop();    ps->particleCount();
//
// Time: each Update advances the system by Time::deltaTime (or the unscaled
// delta with useUnscaledTime), so a paused game freezes its particles and a
// headless test can step a world and count particles exactly. Emission:
// rateOverTime particles per second (fractions carry over between frames)
// plus bursts at their times within each `duration` cycle; a looping system
// starts the next cycle (and re-arms its bursts), a non-looping one stops
// emitting after one. Stop() ends emission; live particles finish their
// lives unless Stop(true) clears them. Emit(n) spawns n now, playing or not.
// Random values come from the system's own generator seeded by randomSeed,
// so particles never disturb the world's random sequence.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace eng {

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 0;
};

enum class ParticleShape { Point, Sphere, Cone };
enum class SimulationSpace { World, Local };

struct Particle {
    Vec3 position{0.0f};  // in the simulation space
    Vec3 velocity{0.0f};
    Color color = Color::white;  // start colour; colour over life multiplies it
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
    float Progress() const { return lifetime > 0.0f ? Clamp01(age / lifetime) : 1.0f; }
};

class ParticleSystem : public Component {
public:
    // Main.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    FloatRange startLifetime{1.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{0.3f};
    Color startColor = Color::white;
    float gravityModifier = 0.0f;  // × 9.81 units/s² downward
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::World;
    bool useUnscaledTime = false;
    std::uint64_t randomSeed = 1;

    // Emission.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;

    // Shape: where particles start and which way they fly (+Z of the object).
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.0f;
    float coneAngle = 25.0f;  // degrees from +Z

    // Over lifetime: colour multiplier and size multiplier, start → end.
    Color colorOverLifetimeStart = Color::white;
    Color colorOverLifetimeEnd = Color::white;
    float sizeOverLifetimeEnd = 1.0f;

    // Drawing.
    std::string sprite;     // texture name; "" = a soft round dot
    bool additive = false;

    void Play();
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    // Advances by dt seconds now (what Update does each frame).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_; }
    // Playing or with particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }  // into the current cycle

    // Colour and size of a particle now, after the over-lifetime settings.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void Start() override;
    void Update() override;

private:
    void SpawnOne();
    Random random_{1};
    bool seeded_ = false;
    bool playing_ = false;
    bool everPlayed_ = false;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::vector<bool> burstFired_;
    std::vector<Particle> particles_;
};

} // namespace eng
