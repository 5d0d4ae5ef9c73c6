#pragma once
#include <string_view>

#include "platform/core/Engine.h"

namespace hr::platform {

// What the player's hands did: the stick and whether the primary touch was let go. Every input
// source (touch, keyboard, gamepad, the autopilot, a replay, the network) writes this record;
// the game reads nothing else.
struct ControlsRecord {
    Vec2 stick{0.f};            // x sideways, y forward, each -1..1
    bool shotReleased = false;  // the primary touch was let go during this frame
};

// Holds the record for the frame. A release stays visible for the frame it happened in.
class Controls : public EngineSystem {
public:
    explicit Controls(Engine&) {}
    int Order() const override { return -10; }  // sources write in Input, before anything reads
    void Input(Engine&) override;

    const ControlsRecord& Record() const { return current_; }
    // The named joystick axes "Horizontal" and "Vertical"; 0 for any other name.
    float GetAxis(std::string_view name) const;
    bool ShotReleasedThisFrame() const { return current_.shotReleased; }

    // Sources. The stick holds until changed; a release is seen in the next frame only.
    void SetStick(Vec2 stick);
    void ReleaseShot() { releasePending_ = true; }

private:
    ControlsRecord current_;
    Vec2 stick_{0.f};
    bool releasePending_ = false;
};

}  // namespace hr::platform
