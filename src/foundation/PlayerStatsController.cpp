#include "foundation/PlayerStatsController.h"

#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"

namespace hr {

namespace {
PlayerStats& Side(bool player) {
    return player ? GlobalVariables::playerStats : GlobalVariables::npcStats;
}
}  // namespace

void PlayerStatsController::OnFirstFrame() {
    ResetPlayerStats();
}

void PlayerStatsController::OnActivate() {
    if (!EventManagerController::_instance) return;
    auto& b = bus();
    b.OnPtsShoot.Subscribe(this, &PlayerStatsController::PtsShoot);
    b.OnGoal.Subscribe(this, &PlayerStatsController::PtsScore);
    b.OnDunk.Subscribe(this, &PlayerStatsController::Dunk);
    b.OnStealBall.Subscribe(this, &PlayerStatsController::StealBall);
    b.OnPowerUpUse.Subscribe(this, &PlayerStatsController::PowerUpUse);
}

void PlayerStatsController::OnDeactivate() {
    if (!EventManagerController::_instance) return;
    auto& b = bus();
    b.OnPtsShoot.Unsubscribe(this, &PlayerStatsController::PtsShoot);
    b.OnGoal.Unsubscribe(this, &PlayerStatsController::PtsScore);
    b.OnDunk.Unsubscribe(this, &PlayerStatsController::Dunk);
    b.OnStealBall.Unsubscribe(this, &PlayerStatsController::StealBall);
    b.OnPowerUpUse.Unsubscribe(this, &PlayerStatsController::PowerUpUse);
}

void PlayerStatsController::ResetPlayerStats() {
    GlobalVariables::playerStats = PlayerStats{};
    GlobalVariables::npcStats = PlayerStats{};
}

void PlayerStatsController::PtsShoot(bool player, int point) {
    PlayerStats& s = Side(player);
    if (point == 5)
        ++s.fivePtsShootCount;
    else if (point == 3)
        ++s.threePtsShootCount;
    else if (point == 2)
        ++s.twoPtsShootCount;
}

void PlayerStatsController::PtsScore(int point, platform::Vec3, bool player) {
    PlayerStats& s = Side(player);
    if (point == 5)
        ++s.fivePtsScoreCount;
    else if (point == 3)
        ++s.threePtsScoreCount;
    else if (point == 2)
        ++s.twoPtsScoreCount;
}

void PlayerStatsController::Dunk(platform::Vec3, bool player) {
    ++Side(player).slamDunkCount;
}

void PlayerStatsController::StealBall(bool player) {
    ++Side(player).stealCount;
}

void PlayerStatsController::PowerUpUse(PowerUpType type, bool player) {
    Side(player).powerUpUses.push_back(type);
}

}  // namespace hr
