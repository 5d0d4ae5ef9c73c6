#pragma once
#include <cstdint>

namespace hr::platform {

// The clocks of the frame loop. Game time runs under the time scale; real time does not.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;  // one physics step of game time

    // Scaled frame delta; inside a physics step it is the step delta.
    float DeltaTime() const { return inPhysicsStep_ ? kFixedDeltaTime : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return kFixedDeltaTime; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0.f ? 0.f : s; }
    float GameTime() const { return static_cast<float>(gameTime_); }
    float RealTime() const { return static_cast<float>(realTime_); }
    double GameTimeExact() const { return gameTime_; }
    double RealTimeExact() const { return realTime_; }
    uint64_t FrameCount() const { return frameCount_; }
    uint64_t PhysicsStepCount() const { return physicsSteps_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }

    // Longest real frame delta that game time takes in one frame.
    float maximumDeltaTime = 1.f / 3.f;
    // Game time stands still: no physics step, no game-time wait ends; real time goes on, so
    // the interface still answers.
    bool paused = false;
    // Frames per second the loop aims for; the headless loop simulates frames of 1 / this.
    int targetFrameRate = 60;
    // Frames counted in the last whole second of real time; the target until one has passed.
    int FrameRate() const { return measuredFrameRate_ > 0 ? measuredFrameRate_ : targetFrameRate; }

private:
    friend class Engine;
    void BeginFrame(float realDelta);

    float deltaTime_ = 0.f;
    float unscaledDeltaTime_ = 0.f;
    float timeScale_ = 1.f;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    uint64_t frameCount_ = 0;
    uint64_t physicsSteps_ = 0;
    bool inPhysicsStep_ = false;
    int measuredFrameRate_ = 0;
    int framesThisSecond_ = 0;
    double secondStart_ = 0.0;
};

}  // namespace hr::platform
