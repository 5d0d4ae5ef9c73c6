#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/curves/Curve.h"

namespace hr {

class CharacterManagerSC;

// The one homing rocket: it climbs, turns ever faster toward its target and blows up on the
// target's zone sensor. Hidden between launches.
class RocketLaunchController : public platform::Component {
public:
    CharacterManagerSC* target = nullptr;
    std::shared_ptr<const platform::Curve> moveSpeed;    // from the template
    std::shared_ptr<const platform::Curve> rotateSpeed;  // from the template
    float ms = 0.f;                                      // metres per second
    float rs = 0.f;                                      // share of the turn per second
    float _time = 0.f;
    float speed = 7.f;  // from the template; scales both curves
    bool exploded = false;

    // Below this turning rate it cannot explode yet, so it climbs clear of where it started.
    static constexpr float kArmedTurnRate = 5.f;

    void OnPhysicsStep() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void ResetValues();
};

}  // namespace hr
