/*
 * Registers the ball components with the global registry, pairing each type and field name with
 * the C++ member that a template fills in. Fields left off these lists get their values from code
 * instead, as BallController::OnCreate does for the body and collider.
 */
#include "ball/BallController.h"
#include "ball/BasketballMeshController.h"
#include "ball/HoldingBall.h"
#include "platform/assets/Reflect.h"

namespace hr {

using platform::ComponentRegistry;
using platform::FieldList;

void RegisterBallTypes() {
    auto& reg = ComponentRegistry::Global();
    // The body and collider are looked up on the ball's own object, so templates leave them out.
    reg.Register<BallController>("BallController",
                                 FieldList<BallController>()
                                     .Add("perfectShotCurveXZ", &BallController::perfectShotCurveXZ)
                                     .Add("perfectShotCurveY", &BallController::perfectShotCurveY)
                                     .Add("ballMeshHolder", &BallController::ballMeshHolder)
                                     .Add("ballMesh", &BallController::ballMesh)
                                     .Add("trailEffect", &BallController::trailEffect));
    // The order of this list matters: GlobalVariables::ballInd is an index into it when SetTheBall
    // picks the look.
    reg.Register<BasketballMeshController>(
        "BasketballMeshController",
        FieldList<BasketballMeshController>().Add("balls", &BasketballMeshController::balls));
    reg.Register<HoldingBall>("HoldingBall", FieldList<HoldingBall>().Add(
                                                 "meshController", &HoldingBall::meshController));
}

}  // namespace hr
