#pragma once
#include "platform/core/Component.h"

namespace hr {

// The rim volume above the score volume: a ball must pass through it before a goal counts.
class HoopTriggerController : public platform::Component {
public:
    void OnTriggerStay(platform::Collider& other) override;
};

}  // namespace hr
