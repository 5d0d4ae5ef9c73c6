#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hr::platform {

// One live particle, always in world space. size is the billboard's full width in metres;
// color carries the alpha to draw with.
struct Particle {
    Vec3 position;
    Vec3 velocity;
    float size;
    Color color;
    float age;
    float lifetime;
};

// Particles that leave the emitter at once when its cycle reaches time.
struct ParticleBurst {
    float time = 0.f;
    int count = 0;
};

// World: particles stay where they were emitted when the emitter moves (trails).
// Local: they ride along with the emitter.
enum class ParticleSpace { World, Local };

// A CPU particle emitter simulated once per frame in game time, after the frame's work so a
// trail follows its holder's latest pose. Renderers read Particles() and draw billboards.
class ParticleSystem : public Component {
public:
    // Refused on load beyond these; no effect of the game comes near.
    static constexpr int kMaxParticles = 10000;
    static constexpr float kMaxRate = 100000.f;  // per second, or per metre

    float duration = 1.f;  // one emission cycle, seconds
    bool looping = false;
    float startDelay = 0.f;
    bool playOnActivate = true;
    int maxParticles = 256;
    std::vector<ParticleBurst> bursts;
    float rateOverTime = 0.f;       // per second while the cycle runs
    float rateOverDistance = 0.f;   // per metre the emitter moves while the cycle runs
    Vec2 lifetime{1.f, 1.f};        // min, max seconds
    Vec2 startSpeed{1.f, 1.f};      // min, max metres per second
    Vec3 direction{0.f, 1.f, 0.f};  // emitter's own axes
    float coneAngle = 0.f;          // degrees either side of direction; 180 is every way
    float shapeRadius = 0.f;        // emitted anywhere inside this sphere...
    Vec3 shapeBox{0.f};             // ...plus anywhere inside this box (full extents)
    float gravity = 0.f;            // in g, pulling down; negative lifts
    float drag = 0.f;               // share of the speed lost per second
    Vec2 startSize{0.1f, 0.1f};     // min, max
    Vec2 endSize{0.1f, 0.1f};       // min, max, drawn with the same share as the start
    Color startColor{1.f, 1.f, 1.f, 1.f};
    Color endColor{1.f, 1.f, 1.f, 0.f};
    ParticleSpace simulationSpace = ParticleSpace::World;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnAfterFrame() override;

    // Clears and starts the cycle over; bursts due at once are out before this returns.
    void Play();
    // Stops emitting; what is out lives its life.
    void Stop();
    // Removes every particle; emission goes on if it was on.
    void Clear();
    // Adds n particles now, as the emitter stands.
    void Emit(int n);
    // One step of dt seconds: ages and moves what is out, then emits.
    void Simulate(float dt);

    bool IsEmitting() const { return s_.emitting; }
    // Emitting, or particles still out.
    bool IsAlive() const { return s_.emitting || !s_.particles.empty(); }

    // As of the last step.
    const std::vector<Particle>& Particles() const;

private:
    struct Extra {
        Vec3 localPosition;  // emitter space, used by Local
        Vec3 localVelocity;
        float startSize;
        float endSize;
    };
    // What a run leaves behind; a copied system starts without it.
    struct State {
        std::vector<Particle> particles;
        std::vector<Extra> extra;
        std::vector<ParticleBurst> bursts;  // by time, fixed at Play
        size_t nextBurst = 0;
        float cycleTime = 0.f;
        float carry = 0.f;  // rate emission owed, in particles
        Vec3 lastEmitter{0.f};
        bool emitting = false;
        uint64_t random = 0x9E3779B97F4A7C15ull;

        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
    };

    float Uniform();
    float Between(Vec2 range);
    Vec3 EmitDirection();
    Vec3 ShapeOffset();
    void EmitAlong(int n, Vec3 fromWorld, Vec3 toWorld, float dt);
    void FireBursts();
    void RefreshWorld();

    State s_;
};

}  // namespace hr::platform
