/*
 * Runs the life of the single power-up on the court as a small state machine around
 * currentSpawnedPowerUp and one shared clock, _time. OnFrame waits, rolls for a spawn and
 * withdraws what nobody took, while OnTriggerEnter hands the power-up to the character whose
 * sensor touched it. Each decision goes either through the network link or straight to the
 * matching E method, which changes the state. ind ties the steps together: the spawn sets it, and
 * pick-up and removal read it.
 */
#include "powerups/PowerUps.h"

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "characters/CourtLayout.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Sfx.h"
#include "foundation/Utilities.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "powerups/RocketLaunchController.h"

namespace hr {

using platform::Transform;
using platform::Vec3;

namespace {
// A missing character counts as far away, so it never rules out a point. A distance exactly at the
// threshold is still far enough.
bool FarFrom(const Transform& point, const CharacterManagerSC* c) {
    if (!c) return true;
    return Utilities::CalculateDistance2D(point.Position(), c->GetTransform().Position()) >=
           Config::powerUpSpawnPointThre;
}
}  // namespace

void PowerUps::OnCreate() {
    RegisterCall("StopPowerUpUseDelay", [this] { StopPowerUpUseDelay(); });
}

void PowerUps::OnActivate() {
    auto& e = bus();
    subscriptions.Add(e.OnGameOver, this, &PowerUps::GameOver);
    subscriptions.Add(e.OnStopPowerUpUse, this, &PowerUps::StopPowerUpUse);
    subscriptions.Add(e.OnPowerUpLightingStrike, this, &PowerUps::LightingStrike);
    subscriptions.Add(e.OnPowerUpExplode, this, &PowerUps::Explode);
}

void PowerUps::Setup() {
    for (PowerUpSetup& s : powerUpSetups)
        if (s.powerUpObect) s.powerUpObect->SetActive(false);
    if (rocketLaunchController) rocketLaunchController->Object().SetActive(false);
    // Online only the server peer runs the spawn clock, so the peers can't roll different
    // power-ups; offline it takes an NPC. NetworkSetup therefore has to come before Setup.
    spawnSystemActive = Online() ? isServer : GlobalVariables::npcManager.Get() != nullptr;
    if (!GlobalVariables::npcManager) return;  // the practice court
    if (!powerUpSpawnPointsHolder)
        if (auto* court = GetScene().Find<CourtLayout>(true))
            powerUpSpawnPointsHolder = court->powerUpSpawnPointsHolder;
    // Emptied first so that a repeated Setup doesn't list each point twice.
    activeSpawnPoints.clear();
    if (powerUpSpawnPointsHolder)
        for (Transform* point : powerUpSpawnPointsHolder->Children())
            activeSpawnPoints.push_back(point);
    _time = 0.f;
}

void PowerUps::NetworkSetup(NetworkPowerUpsLink* _networkPowerUps, bool _isServer) {
    networkPowerUps = _networkPowerUps;
    isServer = _isServer;
}

void PowerUps::OnFrame() {
    if (!spawnSystemActive || GlobalVariables::gameOver) return;
    if (!startSpawning) {
        // The clock starts with the first ball in play.
        if (!GlobalVariables::timeOut) startSpawning = true;
        return;
    }
    // The same clock measures how long a power-up has lain there and how long the court has been
    // empty, so every change between the two has to restart it.
    if (currentSpawnedPowerUp != PowerUpType::none) {
        if (_time >= Config::powerUpRemoveTime || GlobalVariables::timeOut)
            RemoveSpawnedPowerUp(false);
    } else if (_time >= Config::powerUpSpawnTime) {
        SpawnCheck();
    }
    _time += GetTime().DeltaTime();
}

void PowerUps::SpawnCheck() {
    if (platform::Random::Range(0, Config::powerUpSpawnPercent) == 0) SpawnPowerUp();
    // Restarted whether or not the roll succeeded: with powerUpSpawnPercent at 4, one check in
    // four tries to spawn, and a miss costs another full powerUpSpawnTime.
    _time = 0.f;
}

void PowerUps::SpawnPowerUp() {
    if (activeSpawnPoints.empty() || powerUpSetups.empty()) return;
    // A new power-up has to wait until the last one is gone and its effect has ended.
    if (currentSpawnedPowerUp != PowerUpType::none || currentUsedPowerUpType != PowerUpType::none ||
        GlobalVariables::timeOut)
        return;
    CharacterManagerSC* player = GlobalVariables::playerManager.Get();
    CharacterManagerSC* npc = GlobalVariables::npcManager.Get();
    selectedSpawnPoints.clear();
    for (Transform* point : activeSpawnPoints)
        if (point && FarFrom(*point, player) && FarFrom(*point, npc))
            selectedSpawnPoints.push_back(point);
    if (selectedSpawnPoints.empty()) return;
    Transform* chosen = selectedSpawnPoints[platform::Random::Range(
        0, static_cast<int>(selectedSpawnPoints.size()))];
    // The index into the full list is what travels, since the filtered list depends on where the
    // characters stand. With points A, B, C and the player near A, the filtered list is B, C; a
    // roll of 1 picks C, sent as 2. The search always ends because chosen came from this list.
    int spIndex = 0;
    while (activeSpawnPoints[spIndex] != chosen) ++spIndex;
    int pUpIndex = platform::Random::Range(0, static_cast<int>(powerUpSetups.size()));
    if (Online())
        networkPowerUps->RPC_SpawnPowerUp(spIndex, pUpIndex);
    else
        SpawnPowerUpE(spIndex, pUpIndex);
}

void PowerUps::SpawnPowerUpE(int spIndex, int pUpIndex) {
    // The indices may come from the other peer.
    if (spIndex < 0 || spIndex >= static_cast<int>(activeSpawnPoints.size())) return;
    if (pUpIndex < 0 || pUpIndex >= static_cast<int>(powerUpSetups.size())) return;
    if (!activeSpawnPoints[spIndex]) return;
    ind = pUpIndex;
    // Moved before Position() is read below, so the particles and the spawn event get the new
    // place.
    GetTransform().SetPosition(activeSpawnPoints[spIndex]->Position());
    if (platform::SceneObject* shown = powerUpSetups[ind].powerUpObect) shown->SetActive(true);
    Vec3 at = Position();
    bus().OnParticleShow.Raise(ParticleEffects::PowerUpSpawn, at);
    PlaySfx(Sfx::PowerUpAppears);
    currentSpawnedPowerUp = powerUpSetups[ind].powerUpType;
    bus().OnPowerUpSpawn.Raise(at, currentSpawnedPowerUp);
}

void PowerUps::OnTriggerEnter(platform::Collider& other) {
    if (currentSpawnedPowerUp == PowerUpType::none) return;
    // Only a zone sensor takes it: not the ball, not a body or a hand.
    platform::SceneObject* touched = &other.Object();
    CharacterManagerSC* player = GlobalVariables::playerManager.Get();
    CharacterManagerSC* npc = GlobalVariables::npcManager.Get();
    if (player && touched == player->pointTrigger)
        PickPowerUp(player);
    else if (npc && touched == npc->pointTrigger)
        PickPowerUp(npc);
}

void PowerUps::PickPowerUp(CharacterManagerSC* characterManager) {
    if (!characterManager) return;
    // The holder is noted at the moment of the touch and sent along, so a ball that changes hands
    // before the message arrives doesn't alter the effect.
    int ballOwner = 0;
    if (BallController* ball = GlobalVariables::ballController.Get(); ball && ball->owner) {
        if (ball->owner == GlobalVariables::npcManager.Get())
            ballOwner = 2;
        else if (ball->owner == GlobalVariables::playerManager.Get())
            ballOwner = 1;
    }
    if (Online())
        networkPowerUps->RPC_PickPowerUp(characterManager == GlobalVariables::playerManager.Get(),
                                         ballOwner);
    else
        PickPowerUpE(characterManager, ballOwner);
}

void PowerUps::PickPowerUpE(CharacterManagerSC* characterManager, int ballOwner) {
    // A second pick-up of the same power-up ends here, as the first one cleared the type.
    if (currentSpawnedPowerUp == PowerUpType::none) return;
    CharacterManagerSC* holder = ballOwner == 1   ? GlobalVariables::playerManager.Get()
                                 : ballOwner == 2 ? GlobalVariables::npcManager.Get()
                                                  : nullptr;
    if (ind >= 0 && ind < static_cast<int>(powerUpSetups.size()))
        PowerUpUse(powerUpSetups[ind].powerUpType, characterManager, holder);
    // Calls the E form directly: online this already runs from a message, and the plain form would
    // have the server send another.
    RemoveSpawnedPowerUpE(true);
}

void PowerUps::RemoveSpawnedPowerUp(bool picked) {
    if (Online() && isServer)
        networkPowerUps->RPC_RemoveSpawnedPowerUp(picked);
    else
        RemoveSpawnedPowerUpE(picked);
}

void PowerUps::RemoveSpawnedPowerUpE(bool picked) {
    // Makes removal harmless to repeat, for instance when a peer has already removed it locally at
    // game over and the server's message follows.
    if (currentSpawnedPowerUp == PowerUpType::none) return;
    // Only a power-up that nobody took vanishes with particles, sound and an event.
    if (!picked) {
        bus().OnParticleShow.Raise(ParticleEffects::PowerUpSpawn, Position());
        PlaySfx(Sfx::PowerUpGone);
        bus().OnPowerUpRemove.Raise();
    }
    if (ind >= 0 && ind < static_cast<int>(powerUpSetups.size()))
        if (platform::SceneObject* shown = powerUpSetups[ind].powerUpObect) shown->SetActive(false);
    currentSpawnedPowerUp = PowerUpType::none;
    _time = 0.f;
}

void PowerUps::GameOver(bool, bool) {
    // With an effect still in force the removal is silent. The type is read here, before the next
    // call ends that effect.
    RemoveSpawnedPowerUp(currentUsedPowerUpType != PowerUpType::none);
    StopPowerUpUse(0.f);
}

}  // namespace hr
