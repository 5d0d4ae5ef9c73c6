#pragma once
#include <array>

#include "foundation/EventManagerController.h"
#include "foundation/ParticleEffects.h"
#include "foundation/PlayerStats.h"

namespace hr {

// Everything that differs between the three shot zones, declared once. A character's own
// accuracy and counters for a zone sit beside the character, at the zone's index.
struct ShotZone {
    int points;
    int PlayerStats::*tries;
    int PlayerStats::*goals;
    Event<bool> EventBus::*scored;  // raised after the goal itself
    ParticleEffects particle;       // shown at the hoop
};

inline constexpr std::array<ShotZone, 3> kShotZones{{
    {2, &PlayerStats::twoPtsShootCount, &PlayerStats::twoPtsScoreCount, &EventBus::OnPts2,
     ParticleEffects::point2},
    {3, &PlayerStats::threePtsShootCount, &PlayerStats::threePtsScoreCount, &EventBus::OnPts3,
     ParticleEffects::point3},
    {5, &PlayerStats::fivePtsShootCount, &PlayerStats::fivePtsScoreCount, &EventBus::OnPts5,
     ParticleEffects::point5},
}};

// The index of the zone a shot of this value comes from; -1 for a value no zone gives.
constexpr int ShotZoneIndex(int points) {
    for (size_t i = 0; i < kShotZones.size(); ++i)
        if (kShotZones[i].points == points) return static_cast<int>(i);
    return -1;
}

constexpr const ShotZone* FindShotZone(int points) {
    int i = ShotZoneIndex(points);
    return i < 0 ? nullptr : &kShotZones[static_cast<size_t>(i)];
}

}  // namespace hr
