/*
 * Emits, moves and retires particles on the CPU. Update hands a time step to Simulate, which first
 * advances the existing particles and then, while playing, walks the emission cycle and spawns
 * through Emit and SpawnOne. Play arms that cycle and Stop halts it. The generator is seeded once,
 * at the first Play or effective Emit, so changing randomSeed later has no effect.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {
namespace {

constexpr float kGravity = 9.81f;

} // namespace

void ParticleSystem::Start() {
    // everPlayed_ keeps a system that was played and stopped before Start from being started
    // again.
    if (playOnAwake && !everPlayed_) Play();
}

void ParticleSystem::Update() {
    if (world().visualsIdle()) return;  // nobody will see them
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Play() {
    if (!seeded_) {
        random_.Seed(randomSeed);
        seeded_ = true;
    }
    // Play on a running system leaves its cycle alone; after a stop the cycle restarts at 0 with
    // every burst armed. Live particles are kept either way.
    if (!playing_) {
        time_ = 0.0f;
        emitCarry_ = 0.0f;
        burstFired_.assign(bursts.size(), false);
    }
    playing_ = true;
    everPlayed_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    if (world().visualsIdle()) return;
    if (!seeded_) {
        random_.Seed(randomSeed);
        seeded_ = true;
    }
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    // At the cap new particles are dropped, not queued; a negative maxParticles counts as 0.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    Particle p;
    Vec3 dir = kVec3Forward;
    Vec3 offset(0.0f);
    switch (shape) {
        case ParticleShape::Point: dir = kVec3Forward; break;
        case ParticleShape::Sphere: {
            // A uniform direction: z uniform in [-1, 1], angle uniform.
            float z = random_.Range(-1.0f, 1.0f), a = random_.Range(0.0f, 2.0f * kPi);
            // Radius of the unit sphere's slice at height z, which keeps dir at length 1: z = 0.6
            // gives 0.8.
            float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
            offset = dir * shapeRadius * random_.Value();
            break;
        }
        case ParticleShape::Cone: {
            float spread = Clamp(coneAngle, 0.0f, 90.0f) * kDeg2Rad;
            float theta = random_.Range(0.0f, spread), a = random_.Range(0.0f, 2.0f * kPi);
            dir = {std::sin(theta) * std::cos(a), std::sin(theta) * std::sin(a), std::cos(theta)};
            // Disc area grows with the radius squared, so the square root spreads starting points
            // evenly instead of crowding the centre. Reusing angle a makes each particle lean
            // outward from its own side of the disc.
            float r = shapeRadius * std::sqrt(random_.Value());
            offset = {r * std::cos(a), r * std::sin(a), 0.0f};
            break;
        }
    }
    const float speed = random_.Range(startSpeed.min, startSpeed.max);
    // World particles take the transform once, at birth, and do not follow the object afterwards;
    // without a transform the local values are used as they are.
    if (simulationSpace == SimulationSpace::World && transform()) {
        p.position = transform()->TransformPoint(offset);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    p.lifetime = std::max(1e-3f, random_.Range(startLifetime.min, startLifetime.max));
    p.size = random_.Range(startSize.min, startSize.max);
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Age and move what is alive; the dead are dropped before new ones come.
    const Vec3 gravity = kVec3Down * (kGravity * gravityModifier);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this step's gravity already counts: from rest, with
        // modifier 1 and dt 0.1, a particle gains 0.981 downward and moves 0.0981.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // Checked only after the particles have moved, so those alive at Stop still finish their
    // lives.
    if (!playing_) return;
    float remaining = dt;
    // Walk the cycle boundary so a looping system re-arms its bursts on time.
    while (remaining > 0.0f && playing_) {
        const float cycle = std::max(duration, 1e-3f);
        // With duration 1, time_ 0.9 and dt 0.3, a looping system takes a step of 0.1 to the
        // boundary, then 0.2 into the next cycle.
        const float step = std::min(remaining, cycle - time_);
        time_ += step;
        remaining -= step;
        for (std::size_t i = 0; i < bursts.size(); ++i) {
            // Bursts added while playing get an unfired flag here, and fire at once if their time
            // has already passed.
            if (i >= burstFired_.size()) burstFired_.resize(bursts.size(), false);
            if (!burstFired_[i] && bursts[i].time <= time_) {
                burstFired_[i] = true;
                Emit(bursts[i].count);
            }
        }
        // At rate 10, a step of 0.25 from an empty carry gives 2.5: two particles spawn and 0.5
        // waits for the next step.
        emitCarry_ += rateOverTime * step;
        // The small allowance keeps float rounding from losing a particle
        // when whole seconds are summed from frame times (60 × 1/60 s).
        const int n = static_cast<int>(std::floor(emitCarry_ + 1e-4f));
        if (n > 0) {
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (time_ >= cycle) {
            if (loop) {
                time_ = 0.0f;
                burstFired_.assign(bursts.size(), false);
            } else {
                playing_ = false;
            }
        }
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return p.color * Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, p.Progress());
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // The multiplier starts at 1, so an end value of 0.5 gives 0.75 of the start size halfway
    // through life.
    return p.size * (1.0f + (sizeOverLifetimeEnd - 1.0f) * p.Progress());
}

} // namespace eng
