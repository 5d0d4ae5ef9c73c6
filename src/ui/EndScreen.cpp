/*
 * Closes a match on screen. EndGameUI counts the match, puts away the match controls, then either
 * hands over to the playoffs table or fills the end panel and brings it in piece by piece.
 * FillEndGameUIValues reads both sides' totals from the shared GlobalVariables stats, so those
 * must still hold the finished match when it runs. The power-up tiles follow the order of the
 * scene's set-up list, or a fixed order when there is no such list.
 */
#include <fmt/format.h>
#include <algorithm>

#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Utilities.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"
#include "powerups/PowerUps.h"
#include "ui/GameUIController.h"
#include "ui/StatsLineController.h"

// The end-of-match screen: the result, the statistics rows and the power-up tiles.

namespace hr {

namespace {
// The power-ups in the order their tiles fill; the power-up set-up list takes this over once
// the power-ups are on the court.
constexpr PowerUpType kTileOrder[] = {PowerUpType::cola,     PowerUpType::ice,
                                      PowerUpType::fireBall, PowerUpType::lighting,
                                      PowerUpType::rocket,   PowerUpType::goldenBall};

// Gives icon names for the fallback order only; when the set-up list exists, each entry brings its
// own icon.
const char* IconOf(PowerUpType t) {
    switch (t) {
        case PowerUpType::cola:
            return "cola";
        case PowerUpType::ice:
            return "ice";
        case PowerUpType::fireBall:
            return "fireBall";
        case PowerUpType::lighting:
            return "lighting";
        case PowerUpType::rocket:
            return "rocket";
        case PowerUpType::goldenBall:
            return "goldenBall";
        case PowerUpType::none:
            break;
    }
    // Reached for none and for a value outside the enum. kTileOrder holds neither, so a tile
    // filled from it gets a real name.
    return "";
}
}  // namespace

// Runs when OnEndMatchUI fires, through the subscription made in OnActivate.
void GameUIController::EndGameUI() {
    // Counted ahead of the playoffs branch, so a playoff match adds to the total too. Without a
    // settings store the count is skipped and the rest goes on.
    if (platform::SettingsStore* s = GetEngine().Settings())
        s->SetInt(Config::PP_MatchPlayed, s->GetInt(Config::PP_MatchPlayed, 0) + 1);
    if (joystick) joystick->SetActive(false);
    if (pauseBtn) pauseBtn->SetActive(false);
    if (GlobalVariables::playOffMatch) {
        // The score goes to the table's controller first, because PlayoffsUI fills the table
        // straight afterwards.
        if (playOffsController) playOffsController->SetMatchScore();
        PlayoffsUI();
        return;
    }
    DisableUIElements(gameplayUIElements);
    FillEndGameUIValues();
    // An online match offers no next match; the practice button, if it has a layout, moves to x 0
    // when the other goes.
    if (GlobalVariables::multiPlayer && nextMatchBtn) {
        nextMatchBtn->SetActive(false);
        if (auto* at = practiceBtn ? practiceBtn->Get<platform::RectLayout>() : nullptr)
            at->position.x = 0.f;
    }
    // Hidden first so that the staged showing starts from nothing: with a step of 0.1 the third
    // element comes about 0.2 s after the first.
    DisableUIElements(endGameUIElements);
    StartRoutine(ShowUIElements(endGameUIElements, 0.f, 0.1f));
}

void GameUIController::FillEndGameUIValues() {
    const PlayerStats& p = GlobalVariables::playerStats;
    const PlayerStats& n = GlobalVariables::npcStats;
    DisableUIElements(winDrawLoseTexts);
    // Index into winDrawLoseTexts: 0 win, 1 loss, 2 draw, so the scene's list must keep that order
    // despite its name. A forfeit win overrides the score: at 3 to 10 the player is still shown as
    // the winner.
    size_t shown = p.forfeitWin ? 0 : p.score > n.score ? 0 : p.score < n.score ? 1 : 2;
    if (shown < winDrawLoseTexts.size()) winDrawLoseTexts[shown]->SetActive(true);
    if (forfeitText) forfeitText->SetActive(p.forfeitWin);
    auto row = [](StatsLineController* line, std::string player, std::string npc) {
        if (!line) return;
        if (line->playerValueText) line->playerValueText->text = std::move(player);
        if (line->npcValueText) line->npcValueText->text = std::move(npc);
    };
    row(scoreStatsLine, std::to_string(p.score), std::to_string(n.score));
    row(pts2StatsLine, GetPtsStatsLineValue(p.twoPtsShootCount, p.twoPtsScoreCount),
        GetPtsStatsLineValue(n.twoPtsShootCount, n.twoPtsScoreCount));
    row(pts3StatsLine, GetPtsStatsLineValue(p.threePtsShootCount, p.threePtsScoreCount),
        GetPtsStatsLineValue(n.threePtsShootCount, n.threePtsScoreCount));
    row(pts5StatsLine, GetPtsStatsLineValue(p.fivePtsShootCount, p.fivePtsScoreCount),
        GetPtsStatsLineValue(n.fivePtsShootCount, n.fivePtsScoreCount));
    row(slamDunkStatsLine, std::to_string(p.slamDunkCount), std::to_string(n.slamDunkCount));
    row(stealStatsLine, std::to_string(p.stealCount), std::to_string(n.stealCount));
    // What the rows above leave out of the score: the golden ball's doubling.
    auto bonus = [](const PlayerStats& s) {
        // Dunks are added apart from the two-pointers, so a basket must be counted in one of them,
        // not both. Example: score 10 with two twos and one three gives 4 + 3 = 7 counted and a
        // bonus of 3. A score below the counted sum gives 0 rather than a negative bonus.
        int counted = 2 * s.twoPtsScoreCount + 3 * s.threePtsScoreCount + 5 * s.fivePtsScoreCount +
                      2 * s.slamDunkCount;
        return std::max(s.score - counted, 0);
    };
    int pb = bonus(p), nb = bonus(n);
    row(bonusStatsLine, fmt::format("+{}", pb), fmt::format("+{}", nb));
    // One side's bonus is enough to show the row, and the other side then reads "+0".
    if (bonusStatsLine) bonusStatsLine->Object().SetActive(pb > 0 || nb > 0);
    SetStatsPowerUp(p.powerUpUses, playerStatsPowerUpControllers);
    SetStatsPowerUp(n.powerUpUses, npcStatsPowerUpControllers);
}

std::string GameUIController::GetPtsStatsLineValue(int tryCount, int successCount) {
    // A basket can be recorded without its attempt, so tries are raised to at least the successes:
    // 2 tries and 3 baskets print as "3/3", not "3/2".
    int tries = std::max(tryCount, successCount);
    int percentage = std::clamp(Utilities::GetPercentage(tries, successCount), 0, 100);
    return fmt::format("{}/{} ({}%)", successCount, tries, percentage);
}

int GameUIController::GetStatsPowerUpUseCount(PowerUpType type,
                                              const std::vector<PowerUpType>& uses) {
    return static_cast<int>(std::count(uses.begin(), uses.end(), type));
}

// Packs the used power-ups into the first tiles without gaps. With the fixed order and uses of
// ice, rocket, ice, the first tile shows ice with 2, the second rocket with 1, and the others stay
// hidden. Types left over when the tiles run out are not shown.
void GameUIController::SetStatsPowerUp(const std::vector<PowerUpType>& uses,
                                       const std::vector<StatsPowerUpController*>& tiles) {
    for (StatsPowerUpController* t : tiles) t->Object().SetActive(false);
    std::vector<std::pair<PowerUpType, std::string>> order;
    if (powerUps)
        for (const PowerUpSetup& s : powerUps->powerUpSetups)
            order.push_back({s.powerUpType, s.powerUpIcon});
    else
        for (PowerUpType type : kTileOrder) order.push_back({type, IconOf(type)});
    // Moves on only when a type was used, unlike the position in the order; that is what closes
    // the gaps.
    size_t slot = 0;
    for (const auto& [type, icon] : order) {
        if (slot >= tiles.size()) break;
        int count = GetStatsPowerUpUseCount(type, uses);
        if (count <= 0) continue;
        StatsPowerUpController* tile = tiles[slot++];
        if (tile->countText) tile->countText->text = std::to_string(count);
        if (tile->powerUpIcon) tile->powerUpIcon->icon = icon;
        tile->Object().SetActive(true);
    }
}

}  // namespace hr
