#pragma once
#include "platform/core/Component.h"

namespace hr {

// The rim volume above the score volume: a ball must pass through it before a goal counts.
class HoopTriggerController : public platform::Component {
public:
    // A fast ball overlaps the thin volume for one step only, which reports the entry alone.
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;

private:
    void Arm(platform::Collider& other);
};

}  // namespace hr
