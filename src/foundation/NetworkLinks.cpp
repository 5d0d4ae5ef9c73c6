/*
 * Turns typed calls on the network links into messages: an id plus a flat list of values, handed
 * to the inherited Rpc. The methods keep no state and apply no game effect themselves; that
 * happens where the message is answered. Only its position tells what a value means, so sender and
 * receiver have to change together.
 */
#include "foundation/NetworkLinks.h"

namespace hr {

using platform::net::MsgId;
using platform::net::Value;

void NetworkPlayerLink::RPC_ClientInfo(int charId, const std::string& userName) {
    Rpc(MsgId::RPC_ClientInfo, {charId, userName});
}
void NetworkPlayerLink::RPC_ServerInfo(int charId, const std::string& userName) {
    Rpc(MsgId::RPC_ServerInfo, {charId, userName});
}
// Flags travel as the integers 1 and 0, here and in the other sends that take a bool.
void NetworkPlayerLink::RPC_Locked(bool _locked) {
    Rpc(MsgId::RPC_Locked, {_locked ? 1 : 0});
}
void NetworkPlayerLink::RPC_TryToStealBalll() {
    Rpc(MsgId::RPC_TryToStealBalll);
}
void NetworkPlayerLink::RPC_CantStealBalll() {
    Rpc(MsgId::RPC_CantStealBalll);
}
void NetworkPlayerLink::RPC_GrabBall() {
    Rpc(MsgId::RPC_GrabBall);
}
void NetworkPlayerLink::RPC_ShootReady() {
    Rpc(MsgId::RPC_ShootReady);
}
void NetworkPlayerLink::RPC_Shoot(int point) {
    Rpc(MsgId::RPC_Shoot, {point});
}
// A three-point goal with slider 0 and the golden ball goes out as 3, 0, 1.
void NetworkPlayerLink::RPC_Goal(int point, int slider, bool goldenBall) {
    Rpc(MsgId::RPC_Goal, {point, slider, goldenBall ? 1 : 0});
}
void NetworkPlayerLink::RPC_DunkStart() {
    Rpc(MsgId::RPC_DunkStart);
}
void NetworkPlayerLink::RPC_DunkDone() {
    Rpc(MsgId::RPC_DunkDone);
}
void NetworkPlayerLink::RPC_StealBall() {
    Rpc(MsgId::RPC_StealBall);
}
void NetworkPlayerLink::RPC_SantraDone() {
    Rpc(MsgId::RPC_SantraDone);
}
void NetworkPlayerLink::RPC_CornerDone() {
    Rpc(MsgId::RPC_CornerDone);
}
void NetworkPlayerLink::RPC_Lighting() {
    Rpc(MsgId::RPC_Lighting);
}
void NetworkPlayerLink::RPC_Explode() {
    Rpc(MsgId::RPC_Explode);
}
void NetworkPlayerLink::RPC_GameOver(int result) {
    Rpc(MsgId::RPC_GameOver, {result});
}

// Without state authority the call returns silently, so both peers may run the same code and one
// message results. The position is flattened between the two times: 0.5, (1, 0, 2) and 30 become
// 0.5, 1, 0, 2, 30.
void NetworkBallLink::DeactivateBall(float deactivateTime, platform::Vec3 at, float timer) {
    if (!HasStateAuthority()) return;
    Rpc(MsgId::RPC_DeactivateBall,
        {double{deactivateTime}, double{at.x}, double{at.y}, double{at.z}, double{timer}});
}

void NetworkPowerUpsLink::RPC_SpawnPowerUp(int spawnPointIndex, int powerUpIndex) {
    Rpc(MsgId::RPC_SpawnPowerUp, {spawnPointIndex, powerUpIndex});
}
void NetworkPowerUpsLink::RPC_RemoveSpawnedPowerUp(bool piked) {
    Rpc(MsgId::RPC_RemoveSpawnedPowerUp, {piked ? 1 : 0});
}
// Both values are relative to the sender, so a receiver on the other peer has to swap the sides.
void NetworkPowerUpsLink::RPC_PickPowerUp(bool _player, int _ballOwner) {
    Rpc(MsgId::RPC_PickPowerUp, {_player ? 1 : 0, _ballOwner});
}

}  // namespace hr
