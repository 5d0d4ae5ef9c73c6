#pragma once
#include "foundation/PowerUpType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hr {

// Counts each side's shots, goals, dunks, steals and power-up uses of the running match.
class PlayerStatsController : public platform::Component {
public:
    void OnFirstFrame() override;
    void OnActivate() override;

    void ResetPlayerStats();
    void PtsShoot(bool player, int point);
    void PtsScore(int point, platform::Vec3 pos, bool player);
    void Dunk(platform::Vec3 pos, bool player);
    void StealBall(bool player);
    void PowerUpUse(PowerUpType type, bool player);
};

}  // namespace hr
