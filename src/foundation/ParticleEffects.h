/*
 * Numbers the particle effects that the bus events carry and the shot zones refer to.
 */
#pragma once

namespace hr {

// Values are fixed: the particle table in the scene names entries by them.
enum class ParticleEffects : int {
    point2 = 0,
    point3 = 1,
    ballAir = 2,
    ballGroundHit = 3,
    stealBall = 4,
    hoopHit = 5,
    playerHitGround = 6,
    dunk = 7,
    ballActivate = 8,
    ballDeActivate = 9,
    slamDunkTrail = 10,
    ColaPowerUpPickUp = 11,
    ColaPowerUpTrail = 12,
    PowerUpSpawn = 13,
    icePowerUpPickUp = 14,
    iceBox = 15,
    icePowerUpEnd = 16,
    fireBallPowerUpPickUp = 17,
    fireBallPowerUpTrail = 18,
    lightingPowerUpPickUp = 19,
    lightingPowerUpTrail = 20,
    lightingPowerUpStrike = 21,
    lightingPowerUpTrailPlayer = 22,
    rocketPowerUpPickUp = 23,
    rocketPowerUpExplosion = 24,
    rocketPowerUpTrail = 25,
    goldenBallPowerUpPickUp = 26,
    goldenBallPowerUpTrail = 27,
    // Takes the number after the last trail instead of one beside point3, because 2 already
    // belongs to ballAir and existing values must not move.
    point5 = 28,
};

}  // namespace hr
