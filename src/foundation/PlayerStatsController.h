#pragma once
#include "foundation/PowerUpType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hr {

// Counts each side's shots, goals, dunks, steals and power-up uses of the running match, and
// keeps its score.
class PlayerStatsController : public platform::Component {
public:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFirstFrame() override;
    void OnActivate() override;

    // A goal or dunk: its points, doubled by the golden ball, go to the scorer's side, then
    // OnSetScore and OnScore tell the rest. Practice keeps no score, and a ball still rolling
    // in after the final whistle scores nothing. Called before the goal's own event, while the
    // ball still has the power-up that scored.
    static void AddScore(int points, platform::Vec3 pos, bool player, bool golden, bool fire);
    void GameOver(bool playerWin, bool draw);

    void ResetPlayerStats();
    void PtsShoot(bool player, int point);
    void PtsScore(int point, platform::Vec3 pos, bool player);
    void Dunk(platform::Vec3 pos, bool player);
    void StealBall(bool player);
    void PowerUpUse(PowerUpType type, bool player);

private:
    static inline platform::Ref<PlayerStatsController> live_;
    bool scoreClosed_ = false;
};

}  // namespace hr
