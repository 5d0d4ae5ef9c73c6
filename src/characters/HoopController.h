#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr {

// One hoop: where the ball scores and where a dunker hangs and lands.
class HoopController final : public platform::Component {
public:
    // Its first child holds the score volume; its parent is the rim that tilts on a dunk.
    platform::Transform* trigger = nullptr;  // from the template
    // First child: the hanging spot; that child's first child: the landing spot.
    platform::Transform* dunkPosesHolder = nullptr;  // from the template

    // The rim bends down under a dunk...
    void TiltRim();
    // ...and is straight again once the ball is back in play.
    void LevelRim();
    static void LevelRims(platform::Scene& scene);

private:
    platform::Transform* RimAssembly() const;
};

}  // namespace hr
