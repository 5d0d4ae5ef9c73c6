/*
 * Emits, ages and moves particles on the CPU. Play resets the cycle and sorts a copy of the
 * bursts; Simulate then steps the live particles, advances the cycle, fires the bursts that came
 * due and emits what the rates owe. A particle is a pair, its world-space Particle and its Extra
 * at the same index of two vectors, which must grow, shrink and be compacted together. In Local
 * space the Extra holds the real motion, and RefreshWorld derives the world values from it.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hr::platform {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;
// A looping cycle shorter than this would spin the emission loop.
constexpr float kShortestCycle = 0.01f;

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

uint64_t Scramble(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
}  // namespace

void ParticleSystem::OnCreate() {
    // Its own numbers, so effects never shift the game's seeded draws, and two emitters of one
    // effect do not move in step.
    s_.random = Scramble(Object().Id());
}

void ParticleSystem::OnActivate() {
    if (playOnActivate) Play();
}

void ParticleSystem::OnDeactivate() {
    s_.emitting = false;
    Clear();
}

void ParticleSystem::OnAfterFrame() {
    if (GetEngine().Drawn()) Simulate(GetTime().DeltaTime());
}

void ParticleSystem::Play() {
    Clear();
    // The sorted copy lets FireBursts stop at the first burst not yet due, and edits to bursts
    // take effect at the next Play. A negative cycleTime counts the start delay up to 0.
    s_.bursts = bursts;
    std::stable_sort(
        s_.bursts.begin(), s_.bursts.end(),
        [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    s_.nextBurst = 0;
    s_.cycleTime = -std::max(startDelay, 0.f);
    s_.carry = 0.f;
    // Otherwise distance emission would count the way from where the emitter stood in an earlier
    // run.
    s_.lastEmitter = GetTransform().Position();
    s_.emitting = true;
    if (s_.cycleTime >= 0.f) FireBursts();
}

void ParticleSystem::Stop() {
    s_.emitting = false;
}

void ParticleSystem::Clear() {
    s_.particles.clear();
    s_.extra.clear();
}

void ParticleSystem::Emit(int n) {
    Vec3 at = GetTransform().Position();
    EmitAlong(n, at, at, 0.f);
}

const std::vector<Particle>& ParticleSystem::Particles() const {
    return s_.particles;
}

// A xorshift step with a multiplied output; a state of 0 would stay 0 for good. The top 24 bits
// fit a float exactly, so the largest result is 16777215/16777216 and 1 is never reached.
float ParticleSystem::Uniform() {
    s_.random ^= s_.random >> 12;
    s_.random ^= s_.random << 25;
    s_.random ^= s_.random >> 27;
    uint64_t r = s_.random * 0x2545F4914F6CDD1Dull;
    return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

float ParticleSystem::Between(Vec2 range) {
    return range.x + (range.y - range.x) * Uniform();
}

// A zero direction falls back to up. With a cone of 90 degrees a draw of 0.5 gives cosA 0.5, which
// is 60 degrees off the axis.
Vec3 ParticleSystem::EmitDirection() {
    Vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : kUp;
    float cone = std::clamp(coneAngle, 0.f, 180.f) * kPi / 180.f;
    // Even over the spherical cap: cos of the angle off the axis is uniform.
    float cosA = 1.f - Uniform() * (1.f - std::cos(cone));
    float sinA = std::sqrt(std::max(0.f, 1.f - cosA * cosA));
    float turn = 2.f * kPi * Uniform();
    // A helper almost parallel to the axis would make the cross product nearly zero and its
    // normalized direction unreliable, hence kRight for steep axes.
    Vec3 helper = std::abs(axis.y) < 0.99f ? kUp : kRight;
    Vec3 u = glm::normalize(glm::cross(helper, axis));
    Vec3 v = glm::cross(axis, u);
    return axis * cosA + (u * std::cos(turn) + v * std::sin(turn)) * sinA;
}

Vec3 ParticleSystem::ShapeOffset() {
    Vec3 offset{0.f};
    if (shapeRadius > 0.f) {
        Vec3 d{Uniform() * 2.f - 1.f, Uniform() * 2.f - 1.f, Uniform() * 2.f - 1.f};
        float len = glm::length(d);
        // The cube root spreads distances by volume: a draw of 0.125 gives half the radius, which
        // encloses an eighth of the sphere.
        if (len > 1e-6f) offset = d / len * shapeRadius * std::cbrt(Uniform());
    }
    if (shapeBox != Vec3(0.f))
        offset += Vec3(Uniform() - 0.5f, Uniform() - 0.5f, Uniform() - 0.5f) * shapeBox;
    return offset;
}

void ParticleSystem::EmitAlong(int n, Vec3 fromWorld, Vec3 toWorld, float dt) {
    const Transform& t = GetTransform();
    const bool local = simulationSpace == ParticleSpace::Local;
    const Vec3 origin = t.Position();
    const Quat rotation = t.Rotation();
    for (int i = 0; i < n && static_cast<int>(s_.particles.size()) < maxParticles; ++i) {
        // Spread over the step and the path the emitter took, so a fast trail has no gaps.
        float share = n > 1 ? static_cast<float>(i + 1) / static_cast<float>(n) : 1.f;
        // With n 4 and dt 0.02 the shares are 0.25, 0.5, 0.75 and 1, and the ages 0.015, 0.01,
        // 0.005 and 0. A single particle leaves at the end of the step with age 0.
        float age = (1.f - share) * dt;
        Vec3 offset = ShapeOffset();
        Vec3 dir = EmitDirection();
        float speed = Between(startSpeed);
        float life = std::max(Between(lifetime), 1e-3f);
        float sizeShare = Uniform();
        Extra e{};
        e.startSize = std::max(0.f, startSize.x + (startSize.y - startSize.x) * sizeShare);
        e.endSize = std::max(0.f, endSize.x + (endSize.y - endSize.x) * sizeShare);
        e.localVelocity = dir * speed;
        e.localPosition = offset + e.localVelocity * age;
        Particle p{};
        p.age = age;
        p.lifetime = life;
        p.size = e.startSize;
        p.color = startColor;
        if (local) {
            p.position = t.TransformPoint(e.localPosition);
            p.velocity = rotation * e.localVelocity;
        } else {
            Vec3 base = fromWorld + (toWorld - fromWorld) * share;
            p.velocity = rotation * e.localVelocity;
            // Subtracting origin keeps the offset as the emitter's transform shapes it but drops
            // the position, which base already supplies.
            p.position = base + (t.TransformPoint(offset) - origin) + p.velocity * age;
        }
        s_.particles.push_back(p);
        s_.extra.push_back(e);
    }
}

void ParticleSystem::FireBursts() {
    // Needs the order by time that Play set up. nextBurst only moves forward until the cycle
    // restarts, so a burst goes off once per cycle.
    while (s_.nextBurst < s_.bursts.size() && s_.bursts[s_.nextBurst].time <= s_.cycleTime) {
        Emit(s_.bursts[s_.nextBurst].count);
        ++s_.nextBurst;
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written this way round so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0.f)) return;
    const Transform& t = GetTransform();
    const bool local = simulationSpace == ParticleSpace::Local;
    const Vec3 pull{0.f, -kGravity * gravity, 0.f};
    const Vec3 localPull = local ? t.InverseTransformDirection(pull) : pull;
    // Clamped so that heavy drag stops a particle instead of reversing it: drag 2 with dt 1 would
    // otherwise give -1.
    const float keep = std::max(0.f, 1.f - drag * dt);

    size_t out = 0;
    // Survivors are copied down over expired particles; out never passes i, so nothing unread is
    // overwritten. Emission comes after this loop because EmitAlong already gives new particles
    // their age and travel.
    for (size_t i = 0; i < s_.particles.size(); ++i) {
        Particle p = s_.particles[i];
        Extra e = s_.extra[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        if (local) {
            e.localVelocity = (e.localVelocity + localPull * dt) * keep;
            e.localPosition += e.localVelocity * dt;
        } else {
            p.velocity = (p.velocity + pull * dt) * keep;
            p.position += p.velocity * dt;
        }
        float life = p.age / p.lifetime;
        p.size = e.startSize + (e.endSize - e.startSize) * life;
        p.color = Mix(startColor, endColor, life);
        s_.particles[out] = p;
        s_.extra[out] = e;
        ++out;
    }
    s_.particles.resize(out);
    s_.extra.resize(out);

    const Vec3 here = t.Position();
    if (s_.emitting) {
        const float cycle = std::max(duration, kShortestCycle);
        if (s_.cycleTime >= 0.f && s_.cycleTime < cycle)
            s_.carry += rateOverDistance * glm::length(here - s_.lastEmitter);
        float left = dt;
        // One step may cross the end of the delay and several cycles. Looping with duration 1,
        // cycleTime 0.9 and dt 0.3, it spends 0.1 finishing the cycle, restarts at 0 and spends
        // 0.2 in the next.
        while (s_.emitting && left > 0.f) {
            if (s_.cycleTime < 0.f) {  // the start delay
                float wait = std::min(left, -s_.cycleTime);
                s_.cycleTime += wait;
                left -= wait;
                if (s_.cycleTime < 0.f) break;
                s_.cycleTime = 0.f;
                FireBursts();
                continue;
            }
            float span = std::min(left, cycle - s_.cycleTime);
            s_.carry += rateOverTime * span;
            s_.cycleTime += span;
            left -= span;
            FireBursts();
            if (s_.cycleTime >= cycle) {
                if (looping) {
                    s_.cycleTime = 0.f;
                    s_.nextBurst = 0;
                    FireBursts();
                } else {
                    s_.emitting = false;
                }
            }
        }
        // Whatever the rates, the debt stays one a conversion to int can hold.
        if (!(s_.carry < static_cast<float>(kMaxParticles)))
            s_.carry = static_cast<float>(kMaxParticles);
        // Only whole particles leave and the fraction waits: at 10 per second and dt 0.016 each
        // step adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12. Particles that
        // maxParticles turns away are not owed later.
        int n = static_cast<int>(s_.carry);
        s_.carry -= static_cast<float>(n);
        EmitAlong(n, s_.lastEmitter, here, dt);
    }
    s_.lastEmitter = here;
    if (local) RefreshWorld();
}

// Readers of Particles() expect world space, so Local particles are converted again after each
// step, even when only the emitter has moved.
void ParticleSystem::RefreshWorld() {
    const Transform& t = GetTransform();
    const Quat rotation = t.Rotation();
    for (size_t i = 0; i < s_.particles.size(); ++i) {
        s_.particles[i].position = t.TransformPoint(s_.extra[i].localPosition);
        s_.particles[i].velocity = rotation * s_.extra[i].localVelocity;
    }
}

}  // namespace hr::platform
