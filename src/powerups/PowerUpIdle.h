#pragma once
#include "platform/core/Component.h"

namespace hr {

// Look only: a power-up on the court turns and floats so it catches the eye.
class PowerUpIdle : public platform::Component {
public:
    float spinSpeed = 90.f;   // from the template; degrees per second about the vertical
    float bobHeight = 0.08f;  // from the template; metres either way
    float bobSpeed = 2.5f;    // from the template; radians per second

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;

private:
    platform::Vec3 home_{0.f};
    float phase_ = 0.f;
};

}  // namespace hr
