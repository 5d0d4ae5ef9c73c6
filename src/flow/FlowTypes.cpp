#include "characters/HoopController.h"
#include "flow/CourtSetupController.h"
#include "flow/DontDestroyOnLoadController.h"
#include "flow/GamePlayManager.h"
#include "flow/PlayTimeController.h"
#include "flow/PracticeManager.h"
#include "flow/SDKManager.h"
#include "flow/SetupSceneController.h"
#include "flow/SplashSceneController.h"
#include "flow/TimeScaler.h"
#include "platform/assets/Reflect.h"
#include "platform/ui/Widgets.h"

namespace hr {

using platform::ComponentRegistry;
using platform::FieldList;

void RegisterFlowTypes() {
    auto& reg = ComponentRegistry::Global();
    reg.Register<SplashSceneController>(
        "SplashSceneController",
        FieldList<SplashSceneController>()
            .Add("progressText", &SplashSceneController::progressText)
            .Add("progressBar", &SplashSceneController::progressBar)
            .Add("blackCanvasGrp", &SplashSceneController::blackCanvasGrp));
    reg.Register<SetupSceneController>("SetupSceneController");
    reg.Register<TimeScaler>("TimeScaler");
    reg.Register<DontDestroyOnLoadController>("DontDestroyOnLoadController");
    reg.Register<SDKManager>("SDKManager");
    reg.Register<PracticeManager>("PracticeManager");
    reg.Register<GamePlayManager>("GamePlayManager");
    reg.Register<PlayTimeController>("PlayTimeController");

    using C = CourtSetupController;
    ComponentRegistry::Global().Register<C>(
        "CourtSetupController",
        FieldList<C>()
            .Add("playerHoopController", &C::playerHoopController)
            .Add("npcHoopController", &C::npcHoopController)
            .Add("playerPoint2Collider", &C::playerPoint2Collider)
            .Add("npcPoint2Collider", &C::npcPoint2Collider)
            .Add("playerPoint5Collider", &C::playerPoint5Collider)
            .Add("npcPoint5Collider", &C::npcPoint5Collider)
            .Add("playerCornerPosTransform", &C::playerCornerPosTransform)
            .Add("npcCornerPosTransform", &C::npcCornerPosTransform)
            .Add("playerSantraPosTransform", &C::playerSantraPosTransform)
            .Add("npcSantraPosTransform", &C::npcSantraPosTransform)
            .Add("playerEndMatchPosTransform", &C::playerEndMatchPosTransform)
            .Add("npcEndMatchPosTransform", &C::npcEndMatchPosTransform)
            .Add("pointTexts", &C::pointTexts)
            .Add("courts", &C::courts)
            .Add("inlfa", &C::inlfa)
            .Add("npcShotPosesHolder23pts", &C::npcShotPosesHolder23pts)
            .Add("npcShotPosesHolder35pts", &C::npcShotPosesHolder35pts)
            .Add("powerUpSpawnPointsHolder", &C::powerUpSpawnPointsHolder));
}

}  // namespace hr
