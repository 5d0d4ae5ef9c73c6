#pragma once
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/curves/Curve.h"

namespace hr {

// Turns match events into sound, particles, camera moves and cheers; keeps the score of a match,
// runs the dunk slow motion, picks when the celebration close-up shows, and switches music.
class Effects : public platform::Component {
public:
    platform::AudioSource* gameMusic = nullptr;              // from the scene
    platform::AudioSource* menuMusic = nullptr;              // from the scene
    platform::AudioSource* crowd = nullptr;                  // from the scene
    std::shared_ptr<const platform::Curve> timeChangeCurve;  // from the scene
    int notShowingSantraCamEffect = 0;
    int notShowingDunkSlowMotionEffect = 0;

    void OnCreate() override;
    void OnActivate() override;

    // A match is on when there is an opponent: its music, crowd and score keeping.
    void Setup();

    void ShootStart();
    void BallShootTrail();
    void BallShootTrailEnd();
    void BallActive();
    void BallDeactive();
    void BallHitToGround(platform::Vec3 pos);
    void BallHitToBackBoard(platform::Vec3 pos);
    void BallHitToHoop(platform::Vec3 pos);
    void BallHitToNet();
    void StealBall(bool player);
    void CantStealBall(bool player);
    void PlayerHitToGround(platform::Vec3 pos);
    void FootStep();
    void Squeaky();
    void Goal(int point, platform::Vec3 pos, bool player);
    void DunkStart(platform::Transform* ball, bool player, bool leftDunk);
    void Dunk(platform::Vec3 pos, bool player);
    void DunktoGround(bool player);
    void DunkDone();
    void Santra(float delay, bool player, bool dunk);
    void GameOver(bool playerWin, bool draw);

    void SlowMotionRule();
    platform::Routine SlowMotion(float delay, float duration);

    void OnDestroy() override;

private:
    // One set of music for the whole run: a later scene's copy steps aside.
    static inline platform::Ref<Effects> instance_;
    static bool InMatch();
    void Music(bool match);
    void RaisePitch();
};

// Sets the music of its scene once the scene is up.
class EffectsController : public platform::Component {
public:
    void OnFirstFrame() override;
};

}  // namespace hr
