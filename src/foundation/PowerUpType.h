#pragma once

namespace hr {

// Values are fixed: stored statistics and network messages carry them.
enum class PowerUpType : int {
    none = 0,
    cola = 1,
    ice = 2,
    fireBall = 3,
    lighting = 4,
    rocket = 5,
    goldenBall = 6,
};

}  // namespace hr
