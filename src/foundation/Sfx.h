#pragma once
#include "foundation/EventManagerController.h"

namespace hr {

// The sound table's ids by name. The numbers are the ones the table and its callers give:
// never renumber them.
enum class Sfx : int {
    BallBounce = 1,
    Backboard = 2,
    RimClank = 3,
    NetSwish = 4,
    ShoeSqueak = 5,
    Whoosh = 6,
    Whistle = 7,
    CrowdCheer = 8,
    Steal = 9,
    ScoreChime = 10,
    CrowdErupts = 11,
    Horn = 12,
    ShotRelease = 13,
    StealHit = 14,
    StealMissed = 15,
    Swipe = 16,
    CrowdOoh = 17,
    BallAppears = 18,
    DunkSlam = 19,
    DunkRoar = 20,
    BigWhoosh = 21,
    Landing = 22,
    PowerUpAppears = 23,
    Cola = 24,
    Ice = 25,
    IceBreaks = 26,
    Fireball = 27,
    LightningCharge = 28,
    LightningStrike = 29,
    Thunder = 30,
    PowerUpZap = 31,
    RocketLaunch = 32,
    Explosion = 33,
    Debris = 34,
    Rumble = 35,
    GoldenBall = 36,
    PlayoffsInvite = 36,  // the same clip
    CrowdWow = 37,
    PowerUpEnds = 38,
    PowerUpGone = 39,
    TenSeconds = 40,
    CrowdClap = 41,
    CrowdStomp = 42,
    LastSecond = 43,
    Buzzer = 44,
    FinalCheer = 45,
    Applause = 46,
    Ready = 47,
    MenuClick = 48,
    MissionText = 49,
    Challenger = 50,
};

// One sound of the table, delay seconds of game time from now.
inline void PlaySfx(Sfx id, float delay = 0.f) {
    bus().OnPlaySFX.Raise(static_cast<int>(id), delay);
}

}  // namespace hr
