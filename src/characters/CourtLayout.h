#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace hr {

class HoopController;

// The court as the characters, the opponent and the power-ups see it: hoops, zones and spots.
// The court's own set-up component is one, so these layers read the layout without reaching up
// to the match flow.
class CourtLayout : public platform::Component {
public:
    HoopController* playerHoopController = nullptr;             // from the template
    HoopController* npcHoopController = nullptr;                // from the template
    platform::SceneObject* playerPoint2Collider = nullptr;      // from the template
    platform::SceneObject* npcPoint2Collider = nullptr;         // from the template
    platform::SceneObject* playerPoint5Collider = nullptr;      // from the template
    platform::SceneObject* npcPoint5Collider = nullptr;         // from the template
    platform::Transform* playerCornerPosTransform = nullptr;    // from the template
    platform::Transform* npcCornerPosTransform = nullptr;       // from the template
    platform::Transform* playerSantraPosTransform = nullptr;    // from the template
    platform::Transform* npcSantraPosTransform = nullptr;       // from the template
    platform::Transform* playerEndMatchPosTransform = nullptr;  // from the template
    platform::Transform* npcEndMatchPosTransform = nullptr;     // from the template
    platform::Transform* npcShotPosesHolder23pts = nullptr;     // from the template
    platform::Transform* npcShotPosesHolder35pts = nullptr;     // from the template
    platform::Transform* powerUpSpawnPointsHolder = nullptr;    // from the template
};

}  // namespace hr
