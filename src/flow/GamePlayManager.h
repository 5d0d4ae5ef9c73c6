#pragma once
#include "platform/core/Component.h"

namespace hr {

// Builds a match against the computer opponent from its templates when the scene is created.
class GamePlayManager : public platform::Component {
public:
    void OnCreate() override;
    void OnFirstFrame() override;
};

}  // namespace hr
