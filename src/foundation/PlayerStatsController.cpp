/*
 * Turns bus events into the per-side counters in GlobalVariables and keeps the score. Shots,
 * goals, dunks, steals and power-up uses arrive as events once OnActivate has subscribed, whereas
 * points come in through the static AddScore, which finds the live instance itself. The counters
 * are global, so they outlive this component and are zeroed on its first frame. OnGameOver closes
 * the score but not the other counters.
 */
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

void PlayerStatsController::OnCreate() {
    live_ = this;
}

void PlayerStatsController::OnDestroy() {
    // A newer instance may already have taken live_, and then it must stay.
    if (live_.Get() == this) live_ = nullptr;
}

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
    subscriptions.Add(b.OnGameOver, this, &PlayerStatsController::GameOver);
}

void PlayerStatsController::AddScore(int points, platform::Vec3 pos, bool player, bool golden,
                                     bool fire) {
    PlayerStatsController* keeper = live_.Get();
    if (!keeper || keeper->scoreClosed_ || !GlobalVariables::npcManager) return;
    PlayerStats& stats = Side(player);
    // Doubling comes before the sum and the event: a golden 3 at score 10 raises OnSetScore with
    // {6, 16}.
    if (golden) points *= 2;
    stats.score += points;
    bus().OnSetScore.Raise(pos, {points, stats.score}, {player, golden, fire});
    bus().OnScore.Raise(player);
}

void PlayerStatsController::GameOver(bool, bool) {
    // Stays set for this instance's life; ResetPlayerStats doesn't reopen the score.
    scoreClosed_ = true;
}

void PlayerStatsController::ResetPlayerStats() {
    GlobalVariables::playerStats = PlayerStats{};
    GlobalVariables::npcStats = PlayerStats{};
}

void PlayerStatsController::PtsShoot(bool player, int point) {
    // A value other than 2, 3 or 5 has no zone and counts nothing.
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
