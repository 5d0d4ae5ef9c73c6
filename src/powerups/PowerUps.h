#pragma once
#include <string>
#include <vector>

#include "foundation/NetworkLinks.h"
#include "foundation/PowerUpType.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace hr {

class CharacterManagerSC;
class RocketLaunchController;

// One offered power-up: what it does, what lies on the court and its picture.
struct PowerUpSetup {
    PowerUpType powerUpType = PowerUpType::none;
    platform::SceneObject* powerUpObect = nullptr;  // a child of the power-ups object
    std::string powerUpIcon;                        // a named picture
};

// The one power-up on the court: when and where it appears, who takes it, and the effect it
// then runs until its time is up. The object itself moves to the spawn point and carries the
// volume that notices the characters' zone sensors.
// The plain forms decide; the E forms carry the decision out. Online, the networked power-ups
// carry the decisions of the master client to the E forms of both peers.
class PowerUps : public platform::Component {
public:
    platform::Transform* powerUpSpawnPointsHolder = nullptr;   // the court's, at set-up
    RocketLaunchController* rocketLaunchController = nullptr;  // from the template
    std::vector<PowerUpSetup> powerUpSetups;                   // from the template
    PowerUpType currentSpawnedPowerUp = PowerUpType::none;
    int ind = 0;  // kept after the power-up is gone
    float _time = 0.f;
    bool spawnSystemActive = false;
    bool startSpawning = false;
    std::vector<platform::Transform*> activeSpawnPoints;
    std::vector<platform::Transform*> selectedSpawnPoints;
    PowerUpType currentUsedPowerUpType = PowerUpType::none;
    CharacterManagerSC* currentPowerUpUser = nullptr;
    platform::Ref<NetworkPowerUpsLink> networkPowerUps;
    bool isServer = false;

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;  // the spawn timer
    void OnTriggerEnter(platform::Collider& other) override;

    // Spawning and pick-up.
    void Setup();
    void NetworkSetup(NetworkPowerUpsLink* _networkPowerUps, bool _isServer);
    void SpawnCheck();
    void SpawnPowerUp();
    void SpawnPowerUpE(int spIndex, int pUpIndex);
    void PickPowerUp(CharacterManagerSC* characterManager);
    // ballOwner: 0 nobody holds the ball, 1 the player character, 2 the NPC character.
    void PickPowerUpE(CharacterManagerSC* characterManager, int ballOwner);
    void RemoveSpawnedPowerUp(bool picked);
    void RemoveSpawnedPowerUpE(bool picked);
    void GameOver(bool playerWin, bool draw);

    // The effects.
    void PowerUpUse(PowerUpType powerUpType, CharacterManagerSC* characterManager,
                    CharacterManagerSC* ballOwner);
    // Ends the effect in force; the next spawn check comes powerUpSpawnTime - t later.
    void StopPowerUpUse(float t);
    void StopPowerUpUseDelay();
    void LightingStrike(platform::Transform* t);
    void Explode(platform::Transform* t);

    // Where the power-up lies, or lay last.
    platform::Vec3 Position() const { return GetTransform().Position(); }

private:
    bool Online() const { return static_cast<bool>(networkPowerUps); }
};

}  // namespace hr
