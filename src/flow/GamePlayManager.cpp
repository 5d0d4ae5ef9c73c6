#include "flow/GamePlayManager.h"

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "flow/Assembly.h"
#include "flow/CourtSetupController.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "platform/assets/Resources.h"

namespace hr {

void GamePlayManager::OnCreate() {
    using platform::Resources;
    Resources::UnloadUnused();
    GlobalVariables::multiPlayer = false;

    platform::Scene& scene = GetScene();
    Resources::Instantiate(scene, std::string(Config::resourcesCourtSetup));
    Resources::Instantiate(scene, std::string(Config::resourcesPlayer));
    Resources::Instantiate(scene, std::string(Config::resourcesNPC));
    // Both registered themselves when their copies were made.
    if (auto* p = GlobalVariables::playerManager.Get()) p->SetOpponent();
    if (auto* n = GlobalVariables::npcManager.Get()) n->SetOpponent();
    assembly::CreateBalls(scene);
    Resources::Instantiate(scene, std::string(Config::resourcesCamSetup));

    if (auto* court = scene.Find<CourtSetupController>()) court->Setup();
    // The camera director, the cheerleaders and the two toggles join here when they land.
}

void GamePlayManager::OnFirstFrame() {
    // The HUD's match set-up puts the ball in play; until it lands this stands in for it.
    if (BallController* ball = GlobalVariables::ballController.Get()) ball->Setup();
}

}  // namespace hr
