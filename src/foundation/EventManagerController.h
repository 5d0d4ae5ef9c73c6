#pragma once
#include <array>
#include <string>
#include <vector>

#include "foundation/Event.h"
#include "foundation/ParticleEffects.h"
#include "foundation/PowerUpType.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hr {

class CharacterManagerSC;
class NetworkPlayer;
class NetworkPowerUps;

// The one event bus, a service every engine owns for its whole life. Its events are the
// contract between the game's parts: keep their order, names and payloads. Payload names
// follow each event.
class EventBus : public platform::EngineSystem {
public:
    explicit EventBus(platform::Engine&);
    ~EventBus() override;
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    // The bus of the engine made last and still alive.
    static EventBus& Live() { return *live_.back(); }

    Event<> OnShootStart;
    Event<bool, int> OnPtsShoot;                          // player, point
    Event<int, platform::Vec3, bool> OnGoal;              // point, pos, player
    Event<bool> OnScore;                                  // player
    Event<bool> OnPts2;                                   // player
    Event<bool> OnPts3;                                   // player
    Event<bool> OnPts5;                                   // player
    Event<platform::Transform*, bool, bool> OnDunkStart;  // ball, player, leftDunk
    Event<platform::Vec3, bool> OnDunk;                   // pos, player
    Event<bool> OnDunktoGround;                           // player
    Event<> OnDunkDone;
    Event<bool> OnStealBall;      // player
    Event<bool> OnCantStealBall;  // player
    Event<bool> OnGrabBall;       // player
    Event<> OnFreeBall;
    Event<> OnBallShootTrail;
    Event<> OnBallShootTrailEnd;
    Event<> OnBallActive;
    Event<> OnBallDeactive;
    Event<platform::Vec3> OnBallHitToGround;     // pos
    Event<platform::Vec3> OnBallHitToBackBoard;  // pos
    Event<platform::Vec3> OnBallHitToHoop;       // pos
    Event<> OnBallHitToNet;
    Event<float, bool, bool> OnSantra;              // delay, player, dunk
    Event<CharacterManagerSC*> OnLockControls;      // who
    Event<CharacterManagerSC*> OnLockControlsDone;  // who
    Event<platform::Vec3> OnPlayerHitToGround;      // pos
    Event<> OnFootStep;
    Event<> OnSqueaky;
    Event<platform::Vec3, PowerUpType> OnPowerUpSpawn;  // pos, type
    Event<> OnPowerUpRemove;
    Event<PowerUpType, bool> OnPowerUpUse;       // type, player
    Event<platform::Transform*> OnRocketLaunch;  // target
    Event<> OnStopPowerUpStopped;
    Event<float> OnStopPowerUpUse;                        // t
    Event<platform::Transform*> OnPowerUpLightingStrike;  // at
    Event<platform::Transform*> OnPowerUpExplode;         // at
    Event<float, float> OnCamShake;                       // intensity, timme
    Event<platform::Vec3, bool> OnCamGoalEffect;          // pos, player
    Event<> OnCamStealBallEffect;
    Event<bool> OnCamDunkEffect;  // leftCam
    Event<> OnCamStopDunkEffect;
    Event<bool, float, platform::Vec2> OnCamSantraEffect;          // player, delay, duration
    Event<ParticleEffects, platform::Vec3> OnParticleShow;         // effectName, pos
    Event<ParticleEffects> OnParticleEnd;                          // effectName
    Event<ParticleEffects, platform::Transform*> OnParticleTrail;  // effectName, parentTransform
    Event<ParticleEffects> OnParticleTrailEnd;                     // effectName
    Event<> OnAudienceHappy;
    Event<int, float> OnPlaySFX;                  // id, delay
    Event<float, float, float> OnSlamDunkSlider;  // delay, value, speed
    Event<std::string, float> OnSetPlayTime;      // _time, timer
    Event<platform::Vec3, std::array<int, 2>, std::array<bool, 3>>
        OnSetScore;  // pos, pointScore, playerDoublePerfectShot
    Event<> OnTimeAboutOver;
    Event<bool, bool> OnGameOver;  // playerWin, draw
    Event<> OnEndMatchCelebrations;
    Event<> OnEndMatchUI;
    Event<bool> OnDunkingActiveDeactive;  // active
    Event<> OnSceneChange;
    Event<> OnChangeBall;
    Event<bool> OnNetworkSceneLoaded;                    // _isServer
    Event<NetworkPlayer*, bool> OnNetworkPlayerSpawned;  // networkPlayer, HasInputAutority
    Event<platform::Transform*> OnNetworkBallSpawned;    // networkBallTransform
    Event<NetworkPowerUps*> OnNetworkPowerUpsSpawned;    // networkPowerUps

private:
    static std::vector<EventBus*> live_;
};

// The bus as a scene sees it: the object that stands for it in a scene. A second one made while
// one is live removes itself; the bus itself, and every subscriber, stays.
class EventManagerController : public platform::Component {
public:
    static inline platform::Ref<EventManagerController> _instance;

    void OnCreate() override;
    void OnDestroy() override;
};

inline EventBus& bus() {
    return EventBus::Live();
}

}  // namespace hr
