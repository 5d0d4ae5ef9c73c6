#pragma once
#include "foundation/Config.h"

// A character's pure rules over plain values; CharacterManagerSC gathers the values and acts on
// the answer. Where a rule needs a random draw it takes the draw as a callable and calls it
// only where chance decides, so the game's draws keep their order and number.

namespace hr {

// Whether the next shot of a zone goes in clean, from the character's skill and the rate of
// clear shots in that zone so far (both percentages; tries counts this shot). roll() is a draw
// in [0, 1].
bool ClearShot(int skill, int rate, int tries, auto&& roll) {
    // Too few shots for a rate to mean anything: chance at the skill decides.
    if (tries <= 2) return roll() <= static_cast<float>(skill) / 100.f;
    if (rate < skill) return true;
    if (rate - skill <= 9) return roll() <= static_cast<float>(skill) / 100.f;
    return false;
}

// What the thief and the holder look like when the thief's reach-in lands.
struct StealAttempt {
    bool holderDunking = false;
    bool holderMoving = false;
    bool holderShooting = false;  // and the ball is still in someone's hands
    float thiefSpeed = 0.f;
    float ballDistance = 0.f;  // from the thief, on the floor
};

enum class StealOutcome { steal, fail, none };

// Halfway between the base speed and the top speed: a running thief always gets the ball.
inline constexpr float kStealRunSpeed =
    Config::speed + (Config::accelerationSpeed - Config::speed) * 0.5f;

// The steal's outcome. thiefFails() draws the thief's can't-steal chance (it counts only against
// a moving holder); holderLoses() draws the holder's loose-ball chance.
StealOutcome DecideSteal(const StealAttempt& a, auto&& thiefFails, auto&& holderLoses) {
    if (a.holderDunking) return StealOutcome::fail;
    if (thiefFails() && a.holderMoving) return StealOutcome::fail;
    if (a.holderShooting && a.ballDistance <= Config::stealBallThre) return StealOutcome::steal;
    if (a.thiefSpeed > kStealRunSpeed) return StealOutcome::steal;
    if (holderLoses()) return StealOutcome::steal;
    if (a.ballDistance <= Config::stealBallThre) return StealOutcome::steal;
    if (a.ballDistance < Config::stealBallThre * 1.1f) return StealOutcome::fail;
    return StealOutcome::none;
}

// A dunk may start strictly between 1 and 2.8 m from the own hoop, with a full slam-dunk bar.
constexpr bool DunkWindowOpen(float hoopDistance, float slamDunkPoints) {
    return hoopDistance > 1.f && hoopDistance < 2.8f &&
           slamDunkPoints >= static_cast<float>(Config::slamDunkPoint);
}

// The two volumes of a side's court the zone sensor tells apart; the 3-point zone is the floor
// between them.
enum class ZoneVolume { none, twoPoint, fivePoint };

// What a shot is worth once the sensor enters a volume; another collider changes nothing.
constexpr int ZoneValueOnEnter(ZoneVolume v, int current) {
    switch (v) {
        case ZoneVolume::twoPoint:
            return 2;
        case ZoneVolume::fivePoint:
            return 5;
        case ZoneVolume::none:
            break;
    }
    return current;
}

// What a shot is worth once the sensor leaves a volume: either way it is back between them.
constexpr int ZoneValueOnLeave(ZoneVolume v, int current) {
    return v == ZoneVolume::none ? current : 3;
}

}  // namespace hr
