#pragma once
#include "platform/core/Math.h"

namespace hr {

// One difficulty level, a data asset; a higher index is a stronger opponent.
struct DiffucultyScriptable {
    int twoPointPercentage = 0;
    int threePointPercentage = 0;
    int fivePointPercentage = 0;
    float attackNumeratorUpdateTime = 0.f;
    float deffenceNumeratorUpdateTime = 0.f;
    float deffenceRandomDestValue = 0.f;
    int cantStealBallPercentage = 0;
    int looseBallPercentage = 0;
    platform::Vec2 powerUpChaseDelay{0.f};  // min, max in real-time seconds
    platform::Vec2 shootDelay{0.f};         // min, max
    float clearShotPlayerDistCheck = 0.f;
    float clearShotPositionDistCheck = 0.f;
    float emergencyShotDistCheck = 0.f;
};

}  // namespace hr
