#pragma once
#include "platform/core/Component.h"

namespace hr {

// Builds the practice hub from its templates when the scene is created.
class PracticeManager : public platform::Component {
public:
    void OnCreate() override;
    void OnFirstFrame() override;
};

}  // namespace hr
