#pragma once
#include <cstdint>
#include <vector>

#include "ai/NPCState.h"
#include "foundation/PowerUpType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavAgent.h"

namespace hr {

class CharacterManagerSC;
class PositionLimitController;

// Steers the computer opponent by moving a navigation agent that its character follows.
class NPCController : public platform::Component {
public:
    uint32_t layerMask = 0;  // from the template
    std::vector<platform::Transform*> currentShootPoseTransforms;
    std::vector<platform::Transform*> ShootPoseTransforms23;
    std::vector<platform::Transform*> ShootPoseTransforms35;
    NPCState npcState = NPCState::None;
    bool locked = false;
    bool wait = false;  // the shooting routine runs; no decisions meanwhile
    bool chasePowerUp = false;
    bool goToPowerUp = false;
    std::vector<platform::Transform*> shotPoses;
    platform::Transform* currentShotPos = nullptr;
    float _time = 0.f;
    // A longer interval makes the opponent react more slowly.
    float numeratorUpdateTime = 0.6f;
    bool timeAboutOver = false;
    platform::NavAgent* agent = nullptr;
    platform::Vec3 randomDest{0.f};
    float _randomDestTime = 0.f;
    PowerUpType currentSpawnedPowerUp = PowerUpType::none;
    PowerUpType currentUsedPowerUp = PowerUpType::none;
    platform::Vec3 currentSpawnedPowerUpPos{0.f};
    // Tuning below comes from the difficulty level before the first decision.
    float deffenceNumeratorUpdateTime = 0.f;
    float attackNumeratorUpdateTime = 0.f;
    float deffenceRandomDestValue = 0.f;
    platform::Vec2 powerUpChaseDelay{0.f};  // real time, unaffected by slow motion
    platform::Vec2 shootDelay{0.f};
    float clearShotPlayerDistCheck = 0.f;
    float clearShotPositionDistCheck = 0.f;
    float emergencyShotDistCheck = 0.f;
    platform::RoutineHandle shootExecuteCor;
    platform::RoutineHandle goToPowerUpCor;
    PositionLimitController* positionLimit = nullptr;
    CharacterManagerSC* characterManagerSC = nullptr;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnActivate() override;
    void OnPhysicsStep() override;  // the decision loop

    void SetAgent();
    // One decision: power-up first, then what the state asks for.
    void Run();
    void ChaseBall();
    void Deffence();
    void Attack();
    // Part of attack: shooting spots, and the checks that ask for a shot.
    void SetShotPosesList();
    void GetShotPos();
    void GetFarShotPos();
    void CheckClearShot(const std::vector<platform::Transform*>& poses);
    void CheckEmergencyShot();
    void Shoot();
    bool Arrived() const;
    void PowerUpDesition();
    void ChasePowerUp();

    // Bus handlers.
    void LockControl(CharacterManagerSC* who);
    void LockControlDone(CharacterManagerSC* who);
    void FreeBall();
    void GrabBall(bool player);
    void TimeAboutOver();
    void PowerUpSpawned(platform::Vec3 pos, PowerUpType type);
    void PowerUpRemoved();
    void PowerUpUse(PowerUpType type, bool player);
    void PowerUpUseStopped();
    void RocketLaunch(platform::Transform* target);

    // Game seconds with the ball after which an attacking decision shoots wherever it stands.
    static constexpr float kLongestHold = 6.f;
    float HoldingTime() const { return holding_; }

private:
    platform::Routine ShootExecute();
    platform::Routine GoToPowerUp();
    platform::Transform& Body() const;
    CharacterManagerSC* Player() const;

    float holding_ = 0.f;  // game seconds the character has held the ball, in one go
};

}  // namespace hr
