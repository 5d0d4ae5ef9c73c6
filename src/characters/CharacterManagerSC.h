#pragma once
#include <string_view>

#include "foundation/Config.h"
#include "foundation/NetworkLinks.h"
#include "platform/animation/AnimationIK.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

namespace hr {

class HoopController;
class CharacterTypeController;
class CharacterTalentController;
// The one character component shared by the local player, the NPC and both online sides: its
// match state and the actions the controllers, the animations and the physics step ask of it.
class CharacterManagerSC final : public platform::Component {
public:
    bool player = false;
    float speed = Config::speed;  // from the template; rewritten on the first physics step
    platform::Animator* animator = nullptr;            // from the template
    platform::Animator* ballBounceAnimator = nullptr;  // from the template
    HoopController* myHoopController = nullptr;
    platform::Transform* ballHolder = nullptr;           // from the template
    platform::Transform* dunkBallHolder = nullptr;       // from the template
    platform::Transform* hip = nullptr;                  // from the template
    platform::Transform* shootPos = nullptr;             // from the template
    platform::Transform* particleTrailHolder = nullptr;  // from the template
    platform::Vec3 particleTrailHolderOffset{0.f};
    platform::SceneObject* grabBallTrigger = nullptr;  // from the template
    platform::SceneObject* pointTrigger = nullptr;     // from the template
    platform::Transform* point2Collider = nullptr;
    platform::Transform* point5Collider = nullptr;
    platform::Transform* santraPos = nullptr;
    platform::Transform* cornerPos = nullptr;
    platform::Transform* endMatchPos = nullptr;

    bool cantGrab = false;
    bool tryToStealBall = false;
    bool fall = false;
    platform::Vec3 fallPosition{0.f};
    int shootPoint = 0;
    int point = 5;  // until the zone sensor reports, a shot counts as one from far out
    float slamDunkPoint = 0.f;
    bool dunkingDeavtive = false;
    bool goal = false;
    bool shootingStart = false;
    bool shooting = false;
    bool dunking = false;
    bool dunkToGround = false;
    bool santra = false;
    bool santraStill = false;
    bool santraOpponentCornerWait = false;
    bool corner = false;
    float cornerTime = 0.f;
    bool freeze = false;
    bool lighting = false;
    bool explode = false;
    bool colaSpeed = false;

    int twoPointPercentage = 0;
    int threePointPercentage = 0;
    int fivePointPercentage = 0;
    // The difficulty rewrites only the NPC's; the player keeps what the template gives.
    int looseBallPercentage = 0;      // from the template
    int cantStealBallPercentage = 0;  // from the template
    int clearShotCount2pts = 0;
    int tryCount2pts = 0;
    int clearShotCount3pts = 0;
    int tryCount3pts = 0;
    int clearShotCount5pts = 0;
    int tryCount5pts = 0;

    // The character's own side of a shot zone (see kShotZones): its accuracy and counters.
    struct ZoneSkill {
        int CharacterManagerSC::*accuracy;
        int CharacterManagerSC::*clearShots;
        int CharacterManagerSC::*tries;
    };
    static const ZoneSkill kZoneSkills[3];

    float magnitude = 0.f;
    platform::Vec3 previusPos{0.f};
    platform::Vec2 smoothDeltaPosition{0.f};
    platform::Vec3 velocity{0.f};
    platform::IKInertia* inertia = nullptr;
    platform::Transform* mover = nullptr;         // from the template; the networked player online
    platform::RigidBody* rgBody = nullptr;        // from the template
    platform::SphereCollider* colider = nullptr;  // from the template
    platform::Camera* mainCamera = nullptr;
    CharacterManagerSC* oppCharacterManagerSC = nullptr;
    CharacterTypeController* characterTypeController = nullptr;  // from the template
    // Online, the networked player that carries this character's actions to both peers; it
    // reads null offline, and again once the room is gone.
    platform::Ref<NetworkPlayerLink> networkPlayer;
    bool isServer = false;

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;

    // Set-up, once per match.
    void Setup(bool _player);
    // The other character on the court: the last one found that is not this one.
    void SetOpponent();
    void SetCharacterTalents(const CharacterTalentController& c);
    void SetCharacterType(bool _player);
    void DunkingActiveDeactive(bool active);
    // Ends a control lock unless an action, the ball or the match end still holds it.
    void Unlock();

    // The rules of play, once per physics step where the match is simulated.
    void MatchMechanics();

    // Moves and looks, on mover.
    void MoveTo(platform::Vec3 pos);
    void MoveToDunk();
    void MoveToDunkGround();
    void MoveToSantra();
    void MoveToCorner();
    void MoveToFall();
    void Look(platform::Quat r);
    void LookAtHoop();
    void LookAtOpponent();
    void LookAtCorner();
    void LookAtBall();
    void LookAtCamLocal();

    // Animation.
    void SetMovementAnimator(float m);
    void ReleaseBallE();
    void ResetAnimator();
    void FootStep();
    void Squeaky();
    void PlayerHitGround();

    // Online, and this peer is the client: it replays what the master client decides.
    bool OnlineClient() const { return networkPlayer && !isServer; }
    bool OnlineMaster() const { return networkPlayer && isServer; }

    // Queries.
    bool IHaveBall() const;
    bool OppHaveBall() const;
    bool BallIsFree() const;
    bool BallIsDeactive() const;
    bool BallIsLightning() const;
    bool BallInAir() const;
    bool GameIsOver() const;
    bool IsMoving() const { return magnitude > 0.1f; }
    bool FallingInAction() const { return fall; }
    bool ShootingInAction() const { return shooting; }
    bool DunkingInAction() const { return dunking; }
    bool SantraInAction() const { return santra; }
    bool CornerInAction() const { return corner; }
    bool FreezeInAction() const { return freeze; }
    bool LightingInAction() const { return lighting; }
    bool ExplodeInAction() const { return explode; }
    float DistanceToBall() const;
    float DistanceToMyHoop() const;
    float DistanceToOppHoop() const;
    float DistanceToSantra() const;
    float DistanceToCorner() const;
    // Holds the ball and no shot is being prepared.
    bool CanShoot() const;

    // Possession: taking, stealing and losing the ball.
    void GrabBall();
    void GrabBallE();
    void GrabBallRPC();
    bool CantGrabTheBall() const;
    // Knocked out of play for a while: a fall, the ice, the lightning or the rocket's blast.
    bool Stunned() const { return fall || freeze || lighting || explode; }
    // Taken up by something that is not the ball game: stunned, dunking or celebrating.
    bool Busy() const { return Stunned() || dunking || santra || corner; }
    void CantGrab();
    void CancelCantGrab();
    void TryToStealBallE();
    void TryToStealBallRPC();
    void TryingToStealBall_M();
    void StealBall();
    void StealBallE();
    void StealBallRPC();
    void CantStealBall();
    void CantStealBallE();
    void CantStealBallRPC();
    void LooseBall();
    void LooseBallE();
    void Fall(float direction);
    void FreeBall();
    void ReleaseBall();
    void ActivateHoldingBall();
    void DeactivateHoldingBall();
    void SetHoldingBallParentGrab();
    void SetBallTraileEffetTransformParent(platform::Transform* parent);
    // Fresh draws against this character's percentages.
    bool CantStealBallPercentage() const;
    bool LooseBallPercentage() const;

    // Status effects and the match end.
    // True while the character is immune; then the running power-up is ended instead.
    bool CheckCantTakePowerUpEffect();
    void Freeze();
    void FreezeE();
    void FreezeDone();
    void FreezeDoneE();
    void Lighting();
    void LightingE();
    void LightingRPC();
    void Explode();
    void ExplodeE();
    void ExplodeRPC();
    // Result codes: 0 a draw, 1 the player side won, 2 it lost.
    void GameOver(bool playerWin, bool draw);
    void GameOverE(int result);
    void GameOverRPC(int result);
    void SetGameOverPos();
    void WinE();
    void LooseE();

    // The relays' stand-ups and the dunk drop, for models whose events target the character.
    void Stand_M();
    void LightingStand_M();
    void ExplodeStand_M();
    void DunkToGround_M();

    // Shooting and scoring.
    void ShootReady();
    void ShootReadyE();
    void ShootReadyRPC();
    void ShootStart_M();
    void ShootStartE();
    void Shoot_M();
    void ShootE(int point);
    void ShootRPC(int point);
    // Whether the next shot of a value goes in, given this value's goal rate so far.
    bool CalculateClearShot(int skillPercentage, int shotPercentage, int tryCount) const;
    void Goal();
    void GoalE(int point, int slider);
    void GoalRPC(int point, int slider, bool goldenBall);

    // Dunking.
    bool CanDunk();
    void DunkStart();
    void DunkStartE();
    void DunkStartRPC();
    void DunkReleaseBall_M();
    void DunkReleaseBallE();
    void DunkToGroundE();
    void DunkDone();
    void DunkDoneE();
    void DunkDoneRPC();

    // The restart after a score: the scorer's Santra and the conceder's corner walk.
    void SantraGoal();
    void SantraDunk();
    void SetSantraValues();
    void CheckGoalSantra();
    void SantraStillE();
    void SantraRunE();
    void SantraDunkE();
    void SantraDone_M();
    void SantraDoneE();
    void SantraDoneRPC();
    void Corner();
    void CornerE();
    void CornerDone();
    void CornerDoneE();
    void CornerDoneRPC();

private:
    platform::Transform& Mover() const;
    // Hands the ball back to nobody, held copy hidden, without a loss or a fall.
    void LetGoOfTheBall();
    void AttachHoldingBallToDunk();
    // Set by the final whistle: a ball that drops in after it is no goal.
    bool matchEnded_ = false;
    void StartCelebration(std::string_view trigger, int variants, float delay);
};

}  // namespace hr
