/*
 * Receives the power-up messages and passes them to the bound PowerUps, turning sender-relative
 * values into this peer's own view first; with no PowerUps bound, a message is dropped.
 */
#include "online/NetworkPowerUps.h"

#include "characters/CharacterManagerSC.h"
#include "foundation/GlobalVariables.h"
#include "platform/net/NetworkRunner.h"
#include "powerups/PowerUps.h"

namespace hr {

using platform::net::Message;
using platform::net::MsgId;

void NetworkPowerUps::OnCreate() {
    OnRpc(MsgId::RPC_SpawnPowerUp, [this](const Message& m) {
        if (PowerUps* p = powerUps.Get())
            p->SpawnPowerUpE(m.Int("spawnPointIndex"), m.Int("powerUpIndex"));
    });
    OnRpc(MsgId::RPC_RemoveSpawnedPowerUp, [this](const Message& m) {
        if (PowerUps* p = powerUps.Get()) p->RemoveSpawnedPowerUpE(m.Int("piked") == 1);
    });
    OnRpc(MsgId::RPC_PickPowerUp, [this](const Message& m) {
        PowerUps* p = powerUps.Get();
        if (!p) return;
        // Without a runner this is false, so the values are swapped as on the client peer.
        bool master = Runner() && Runner()->IsServer();
        bool senderOwn = m.Int("_player") == 1;
        int ballOwner = m.Int("_ballOwner");
        if (!master) {
            // The master client's own character is the client peer's opponent.
            senderOwn = !senderOwn;
            // Values other than 1 and 2 become 0. A message with _player 1 and _ballOwner 2 thus
            // reaches the client peer as npcManager and 1.
            ballOwner = ballOwner == 1 ? 2 : ballOwner == 2 ? 1 : 0;
        }
        CharacterManagerSC* picker =
            senderOwn ? GlobalVariables::playerManager.Get() : GlobalVariables::npcManager.Get();
        p->PickPowerUpE(picker, ballOwner);
    });
}

}  // namespace hr
