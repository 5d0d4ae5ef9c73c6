#include "flow/PracticeManager.h"

#include "ball/BallController.h"
#include "ball/BasketballMeshController.h"
#include "characters/CharacterManagerSC.h"
#include "characters/CharacterTypeController.h"
#include "flow/Assembly.h"
#include "flow/CourtSetupController.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "platform/assets/Resources.h"
#include "presentation/CamController.h"
#include "ui/GameUIController.h"
#include "ui/SoundOnOffBtn.h"

namespace hr {

void PracticeManager::OnCreate() {
    // The templates stay loaded from one scene to the next: every match and every return to the
    // hub builds the same characters and court.
    using platform::Resources;
    GlobalVariables::ResetMatch();

    platform::Scene& scene = GetScene();
    Resources::Instantiate(scene, std::string(Config::resourcesCourtSetup));
    Resources::Instantiate(scene, std::string(Config::resourcesPlayer));
    assembly::CreateBalls(scene);
    Resources::Instantiate(scene, std::string(Config::resourcesCamSetup));

    // With no opponent registered the court shows its practice variant. The sound toggle
    // joins its set-up here when it lands.
    if (auto* court = scene.Find<CourtSetupController>()) court->Setup();
    if (auto* cam = scene.Find<CamController>()) cam->Setup();
    if (auto* sound = scene.Find<SoundOnOffBtn>(true)) sound->Setup();

    // Counted only here; every later scene keeps them.
    if (CharacterManagerSC* player = GlobalVariables::playerManager.Get();
        player && player->characterTypeController)
        GlobalVariables::characterTypeCount =
            static_cast<int>(player->characterTypeController->characterTypes.size());
    if (BallController* ball = GlobalVariables::ballController.Get())
        if (auto* looks = ball->FindInChildren<BasketballMeshController>(true))
            GlobalVariables::ballTypeCount = static_cast<int>(looks->balls.size());
}

void PracticeManager::OnFirstFrame() {
    if (auto* ui = GetScene().Find<GameUIController>(true)) ui->PracticeSetup();
}

}  // namespace hr
