#include "foundation/PlayerStatsController.h"

#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/ShotZones.h"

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
    auto& b = bus();
    subscriptions.Add(b.OnPtsShoot, this, &PlayerStatsController::PtsShoot);
    subscriptions.Add(b.OnGoal, this, &PlayerStatsController::PtsScore);
    subscriptions.Add(b.OnDunk, this, &PlayerStatsController::Dunk);
    subscriptions.Add(b.OnStealBall, this, &PlayerStatsController::StealBall);
    subscriptions.Add(b.OnPowerUpUse, this, &PlayerStatsController::PowerUpUse);
}

void PlayerStatsController::ResetPlayerStats() {
    GlobalVariables::playerStats = PlayerStats{};
    GlobalVariables::npcStats = PlayerStats{};
}

void PlayerStatsController::PtsShoot(bool player, int point) {
    if (const ShotZone* zone = FindShotZone(point)) ++(Side(player).*zone->tries);
}

void PlayerStatsController::PtsScore(int point, platform::Vec3, bool player) {
    if (const ShotZone* zone = FindShotZone(point)) ++(Side(player).*zone->goals);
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
