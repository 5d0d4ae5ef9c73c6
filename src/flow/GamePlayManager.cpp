#include "flow/GamePlayManager.h"

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "characters/CharacterTypeController.h"
#include "flow/Assembly.h"
#include "flow/CourtSetupController.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Utilities.h"
#include "platform/assets/Resources.h"
#include "presentation/CamController.h"
#include "presentation/crowd/PonponGirls.h"
#include "ui/AudienceOnOffBtn.h"
#include "ui/GameUIController.h"
#include "ui/SoundOnOffBtn.h"

namespace hr {

void GamePlayManager::OnCreate() {
    // The templates stay loaded from one scene to the next: every match and every return to the
    // hub builds the same characters and court.
    using platform::Resources;
    GlobalVariables::multiPlayer = false;

    platform::Scene& scene = GetScene();
    Resources::Instantiate(scene, std::string(Config::resourcesCourtSetup));
    Resources::Instantiate(scene, std::string(Config::resourcesPlayer));
    Resources::Instantiate(scene, std::string(Config::resourcesNPC));
    // A match never pits a look against itself: straight into a match (the looks were never
    // counted) or with no challenger picked, the opponent gets another look.
    if (CharacterManagerSC* p = GlobalVariables::playerManager.Get();
        p && p->characterTypeController && GlobalVariables::characterTypeCount == 0)
        GlobalVariables::characterTypeCount =
            static_cast<int>(p->characterTypeController->characterTypes.size());
    if (GlobalVariables::npcCharacterInd == GlobalVariables::playerCharacterInd)
        Utilities::ChangeCharacter(false);
    // Both registered themselves when their copies were made.
    if (auto* p = GlobalVariables::playerManager.Get()) p->SetOpponent();
    if (auto* n = GlobalVariables::npcManager.Get()) n->SetOpponent();
    assembly::CreateBalls(scene);
    Resources::Instantiate(scene, std::string(Config::resourcesCamSetup));

    if (auto* court = scene.Find<CourtSetupController>()) court->Setup();
    if (auto* cam = scene.Find<CamController>()) cam->Setup();
    if (auto* girls = scene.Find<PonponGirls>(true))
        girls->GetTransform().SetRotation(platform::IdentityQuat());
    if (auto* crowd = scene.Find<AudienceOnOffBtn>(true)) crowd->Setup();
    if (auto* sound = scene.Find<SoundOnOffBtn>(true)) sound->Setup();
}

void GamePlayManager::OnFirstFrame() {
    if (auto* ui = GetScene().Find<GameUIController>(true)) ui->GamePlaySetup();
}

}  // namespace hr
