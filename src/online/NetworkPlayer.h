#pragma once
#include "foundation/NetworkLinks.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"

namespace hr {

class CharacterManagerSC;
class ClientPlayerController;

// One per peer in an online room: the networked object a character is bound to. It moves with
// its input authority's stick on the master client, relays the character's control locks to
// the client peer, and carries every match action of its character to both peers.
class NetworkPlayer final : public NetworkPlayerLink {
public:
    platform::Ref<platform::RigidBody> rgBody;  // from the template
    platform::Ref<CharacterManagerSC> characterManagerSC;
    platform::Ref<ClientPlayerController> clientPlayerController;
    bool locked = false;
    platform::Vec2 inputVector{0.f};
    float magnitude = 0.f;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    void Spawned() override;
    void FixedUpdateNetwork() override;

    void LockControl(CharacterManagerSC* characterManager);
    void LockControlDone(CharacterManagerSC* characterManager);
    // Moves the body by this tick's input; false when there was none or it was too small.
    bool InputMechanics();

    // The speed of a full stick, in metres a second.
    static float RunSpeed();

private:
    void Listen();
    // The master client also takes the shot from the input: the release of the touch asks the
    // character to shoot as the local controller would offline.
    void ShotFromInput(const platform::net::InputRecord& input);
    bool listening_ = false;
};

}  // namespace hr
