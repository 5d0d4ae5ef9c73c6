#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace hr {

class HoopController;

// The court's directory: hoops, zones, positions and looks that the rest of the match asks for.
class CourtSetupController : public platform::Component {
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
    platform::SceneObject* pointTexts = nullptr;                // from the template
    std::vector<platform::SceneObject*> courts;                 // from the template
    // Match-only decorations, each child culled against the view.
    platform::SceneObject* inlfa = nullptr;                   // from the template
    platform::Transform* npcShotPosesHolder23pts = nullptr;   // from the template
    platform::Transform* npcShotPosesHolder35pts = nullptr;   // from the template
    platform::Transform* powerUpSpawnPointsHolder = nullptr;  // from the template
    platform::Camera* cameraMain = nullptr;

    // Practice or match variant, the court look, and the seats.
    void Setup();
    void ChangeCourt(bool randomize);
    void DisableTriggers();
    // Decorations are drawn only near the view.
    void OnFrame() override;
};

}  // namespace hr
