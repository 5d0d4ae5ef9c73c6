#include "ball/BallController.h"

#include "foundation/GlobalVariables.h"

namespace hr {

void BallController::OnCreate() {
    GlobalVariables::ballController = this;
    rgBody = Object().Get<platform::RigidBody>();
    colider = Object().Get<platform::Collider>();
}

}  // namespace hr
