#pragma once
#include "platform/core/Component.h"

namespace hr {

// A decoration that keeps turning about its own axes.
class RotateMe : public platform::Component {
public:
    platform::Vec3 rotateSpeeds{0.f};  // from the scene: degrees per second about x, y, z

    void OnFrame() override;
};

}  // namespace hr
