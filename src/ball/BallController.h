#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/curves/Curve.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"

namespace hr {

class CharacterManagerSC;

// The one match ball: out of play, held, dunked, in scripted shot flight or loose.
class BallController : public platform::Component {
public:
    // What the court and the characters do when the ball comes into play: level the rims and,
    // on the deciding side, give the controls back. The characters install it, so the ball
    // never reaches up to them.
    static inline void (*inPlay)(platform::Scene& scene, bool deciding) = nullptr;

    std::shared_ptr<const platform::Curve> perfectShotCurveXZ;  // from the template
    std::shared_ptr<const platform::Curve> perfectShotCurveY;   // from the template
    CharacterManagerSC* owner = nullptr;
    // Kept after the shot: the score trigger credits only its own side's shooter.
    CharacterManagerSC* whoisShooting = nullptr;
    platform::SceneObject* ballMeshHolder = nullptr;  // from the template
    platform::Transform* ballMesh = nullptr;          // from the template
    bool ballIsDeactive = false;
    bool fireBall = false;
    bool goldenBall = false;
    bool lightingBall = false;
    bool ballInAir = false;
    platform::Transform* trailEffect = nullptr;  // from the template
    platform::RigidBody* rgBody = nullptr;
    platform::Collider* colider = nullptr;
    bool throwed = false;
    bool hitToGround = false;
    bool grabbed = false;
    bool forced = false;  // the flight already went over to physics
    bool dunk = false;
    platform::Vec3 velocity{0.f};
    platform::Vec3 previous{0.f};
    platform::Vec3 activatePosition{0.f};
    bool shot = false;
    platform::Vec3 startPos{0.f};
    platform::Vec3 endPos{0.f};
    platform::Vec3 targetPos{0.f};
    float distance = 0.f;
    float _shootTime = 0.f;
    platform::Vec3 randomRotation{0.f};  // degrees per second, local axes
    float _time = 0.f;                   // 0 at release, 1 at the end of the arc
    bool canPlayNetSound = false;
    bool canPlayHoopSound = false;
    // Only the first deactivation of a ball's life announces itself.
    bool justStarted = false;
    bool pasif = false;  // the client peer's ball follows the network, it does not simulate

    void OnCreate() override;
    void OnPhysicsStep() override;  // the scripted shot flight
    void OnContact(const platform::Contact& contact) override;

    void Setup();
    void SetPasif(bool _pasif);
    void DeactivateBall(float deactivateTime, platform::Vec3 ballActivatePosition);
    void Deactivate(float deactivateTime, platform::Vec3 ballActivatePosition);
    void ActivateBall();
    void Grabbed(CharacterManagerSC* cm);
    void Dunk();
    void DunkReleaseBall(platform::Vec3 pos);
    void FreeBall();
    void ForceMe(platform::Vec3 direction, float forceValue);
    void Shoot(platform::Vec3 sP, platform::Vec3 eP, float _dist);
    void CheckBallHitToGround();
    // From flight to physics, once per shot.
    void ForceToPhysics();
    void Interactable(bool tf);
    void ZeroVelocity();
};

}  // namespace hr
