#pragma once
#include <cstdint>
#include <deque>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"

namespace hr::platform {
class Controls;
}

namespace hr {

class CharacterManagerSC;
class NetworkPlayer;

// On the client peer, keeps the client's own character with its networked player. While the
// controls are free it predicts: the character runs at once with the stick, by the rules the
// master client moves the networked player with, and every snapshot replays the inputs the
// master client has not answered yet from where it says the player is; the difference is
// eased away over a few steps, so a correction never shows as a jump. While the controls are
// locked the character catches up with the networked player.
class ClientPlayerController : public platform::Component {
public:
    platform::Ref<platform::RigidBody> clientPlayerHelperRB;
    CharacterManagerSC* characterManagerSC = nullptr;
    platform::Ref<platform::RigidBody> rgBody;
    bool locked = false;
    float h = 0.f, v = 0.f;
    platform::Ref<NetworkPlayer> networkPlayer;  // set with the helper

    void OnCreate() override;
    void OnPhysicsStep() override;

    // Toward the networked player: by at most 10 x dt metres, and a tenth of a turn per step.
    void FixPosRot(float _deltaTime);
    // One step of the prediction with this tick's input.
    void ControlPlayer(float _deltaTime);

    // Where the prediction puts the networked player, and the part of a correction still shown.
    platform::Vec3 PredictedPosition() const { return predictedPos_; }
    platform::Vec3 CorrectionShown() const { return shownOffset_; }

private:
    struct Pending {
        uint32_t tick;
        platform::Vec2 input;
    };
    // The networked player's own step, as the master client runs it.
    void Step(platform::Vec3& pos, platform::Quat& rot, platform::Vec2 input, float dt) const;
    void Reconcile();
    void PlaceCharacter(platform::Vec3 pos, platform::Quat rot);
    void ResetPrediction();

    platform::Controls* controls_ = nullptr;
    std::deque<Pending> pending_;
    platform::Vec3 predictedPos_{0.f};
    platform::Quat predictedRot_{1, 0, 0, 0};
    platform::Vec3 shownOffset_{0.f};
    bool predicting_ = false;
    uint32_t snapshots_ = 0;
    platform::Vec2 limitX_{-1e6f, 1e6f}, limitZ_{-1e6f, 1e6f};
};

}  // namespace hr
