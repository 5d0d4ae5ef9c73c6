/*
 * Keeps the real ball and its networked counterpart together. With state authority the real ball's
 * pose is copied out; without it the real ball is drawn to the networked one. Both need
 * GlobalVariables::ballController to be set, and do nothing until then.
 */
#include "online/NetworkBall.h"

#include <algorithm>

#include "ball/BallController.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/Time.h"

namespace hr {

using platform::Vec3;
using platform::net::Message;
using platform::net::MsgId;

void NetworkBall::OnCreate() {
    OnRpc(MsgId::RPC_DeactivateBall, [](const Message& m) {
        // The timer is taken over even when there is no ball to deactivate.
        GlobalVariables::timer = m.Float("timer");
        if (BallController* ball = GlobalVariables::ballController.Get())
            ball->Deactivate(m.Float("deactivateTime"), Vec3(m.Float("ballActivatePosition.x"),
                                                             m.Float("ballActivatePosition.y"),
                                                             m.Float("ballActivatePosition.z")));
    });
}

void NetworkBall::Spawned() {
    GlobalVariables::networkBall = this;
}

void NetworkBall::FixedUpdateNetwork() {
    BallController* ball = GlobalVariables::ballController.Get();
    if (!ball) return;
    platform::Transform& self = GetTransform();
    platform::Transform& real = ball->GetTransform();
    if (HasStateAuthority()) {
        self.SetPositionAndRotation(real.Position(), real.Rotation());
        return;
    }
    const float dt = platform::Time::kFixedDeltaTime;
    Vec3 from = real.Position(), to = self.Position();
    Vec3 d = to - from;
    float dist = glm::length(d), step = 10.f * dt;
    // Landing on the target when it is within one step also avoids dividing by a zero distance.
    // With a dt of 0.02, a 1 m gap to a resting target closes in about five steps.
    real.SetPosition(dist <= step ? to : from + d / dist * step);
    real.SetRotation(glm::normalize(
        glm::lerp(real.Rotation(), self.Rotation(), std::clamp(dt * 20.f, 0.f, 1.f))));
}

}  // namespace hr
