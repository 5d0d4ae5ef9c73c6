#pragma once
#include "platform/core/Component.h"

namespace hr {

// The playoffs invitation on the practice court: each time it is shown, once the tutorial is
// done and enough matches are played, its button comes up one time in four.
class PlayoffChallenger : public platform::Component {
public:
    platform::SceneObject* playoffsBtn = nullptr;  // from the template

    void OnActivate() override;
};

}  // namespace hr
