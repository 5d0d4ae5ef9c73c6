/*
 * Places the two ball objects in a scene and keeps the held one reachable.
 */
#include "flow/Assembly.h"

#include "ball/HoldingBall.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "platform/assets/Resources.h"

namespace hr::assembly {

void CreateBalls(platform::Scene& scene) {
    using platform::Resources;
    Resources::Instantiate(scene, std::string(Config::resourcesBasketball));
    Resources::Instantiate(scene, std::string(Config::resourcesHoldingBall));
    if (auto* held = scene.Find<HoldingBall>(true)) {
        // The pointer is stored before hiding, so later code can show the ball without searching
        // for it.
        GlobalVariables::holdingBall = &held->Object();
        held->Object().SetActive(false);
    }
}

}  // namespace hr::assembly
