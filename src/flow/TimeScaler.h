#pragma once
#include "platform/core/Component.h"

namespace hr {

// Speeds game time up when the frame rate drops, so a slow phone still plays a match in the
// same real time.
class TimeScaler : public platform::Component {
public:
    void OnFrame() override;
};

}  // namespace hr
