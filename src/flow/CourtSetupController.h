#pragma once
#include <vector>

#include "characters/CourtLayout.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace hr {

// The court's directory: hoops, zones, positions and looks that the rest of the match asks for.
// Its hoops, zones and spots are the layout the characters read.
class CourtSetupController : public CourtLayout {
public:
    platform::SceneObject* pointTexts = nullptr;  // from the template
    std::vector<platform::SceneObject*> courts;   // from the template
    // Match-only decorations, each child culled against the view.
    platform::SceneObject* inlfa = nullptr;  // from the template
    platform::Camera* cameraMain = nullptr;

    // Practice or match variant, the court look, and the seats.
    void Setup();
    void ChangeCourt(bool randomize);
    void DisableTriggers();
    // Decorations are drawn only near the view.
    void OnFrame() override;
};

}  // namespace hr
