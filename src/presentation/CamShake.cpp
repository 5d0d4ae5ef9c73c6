#include "presentation/CamShake.h"

#include "foundation/EventManagerController.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hr {

namespace {
float Sample(const std::shared_ptr<const platform::Curve>& c, float t) {
    return c ? c->Evaluate(t) : 0.f;
}

float Sign() {
    return platform::ShowRandom::Range(0, 2) == 0 ? -1.f : 1.f;
}
}  // namespace

void CamShake::OnActivate() {
    subscriptions.Add(bus().OnCamShake, this, &CamShake::Shake);
}

void CamShake::OnDeactivate() {
    // The routine stops with the object; it must not leave the camera off its holder.
    GetTransform().SetLocalPosition(platform::Vec3(0.f));
}

void CamShake::Shake(float intensity, float timme) {
    // The shake is this component's only routine.
    StopAllRoutines();
    _time = timme;
    StartRoutine(ShakeRoutine(intensity));
}

platform::Routine CamShake::ShakeRoutine(float scale) {
    float x = Sign();
    float y = Sign();
    float z = Sign();
    scale *= multiply;
    // t steps in units of the shake time but stops at the shake time itself, so a shake of
    // 0.5 s runs a quarter of a second over the first half of the curves.
    float t = 0.f;
    while (t < _time) {
        GetTransform().SetLocalPosition({Sample(camShakeX, t) * scale * x,
                                         Sample(camShakeY, t) * scale * y,
                                         Sample(camShakeZ, t) * scale * z});
        t += GetTime().DeltaTime() / _time;
        co_await NextFrame();
    }
    GetTransform().SetLocalPosition(platform::Vec3(0.f));
}

}  // namespace hr
