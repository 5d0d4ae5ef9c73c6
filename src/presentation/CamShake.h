#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/curves/Curve.h"

namespace hr {

// Shakes its object's local position along three curves, with random signs per shake.
class CamShake : public platform::Component {
public:
    std::shared_ptr<const platform::Curve> camShakeY;  // from the template
    std::shared_ptr<const platform::Curve> camShakeX;  // from the template
    std::shared_ptr<const platform::Curve> camShakeZ;  // from the template
    float multiply = 1.f;                              // from the template
    float _time = 0.f;

    void OnActivate() override;
    void OnDeactivate() override;

    // A new shake replaces the running one.
    void Shake(float intensity, float timme);

private:
    platform::Routine ShakeRoutine(float scale);
};

}  // namespace hr
