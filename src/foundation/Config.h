/*
 * Gathers compile-time constants in one class: numbers, pairs of bounds, and the texts used to
 * look things up by name. Flow code reads them directly, for instance a pair's x and y as the
 * limits of a random wait, or a key to test whether a setting is stored. Numbers can be tuned here
 * alone, but the texts must agree with names kept outside the code, and the compiler cannot check
 * that.
 */
#pragma once
#include <string_view>

#include "platform/core/Math.h"

namespace hr {

// The game's fixed tuning values and the names it uses to reach the platform. Set once at
// compile time; nothing writes them.
class Config {
public:
    // No object can be made, so members are reached as Config::name. As static constexpr members
    // they are implicitly inline, and many sources can include this header without a separate
    // definition.
    Config() = delete;
    using pair = platform::Vec2;  // (min, max) or (x, y)
    using triple = platform::Vec3;

    // Match timing, time scale and audio
    static constexpr int playTime = 180;
    static constexpr float matchStartTime = 2.0f;
    // The normal speed, set by SplashSceneController. TimeScaler adds its slowdown factor on top
    // and limits the sum to 2: at 40 frames a second the factor is 1.5 and the scale 1.8, while at
    // 30 it would be 2.3 and is held at 2.
    static constexpr float timeScale = 1.3f;
    static constexpr float audioPitch = 1.25f;
    static constexpr float networktimeMultiplayerPlayer = 1.4f;

    // Joystick axes
    static constexpr std::string_view horizontal = "Horizontal";
    static constexpr std::string_view vertical = "Vertical";

    // Movement, possession and status effects
    static constexpr float speed = 2.6f;
    static constexpr float accelerationSpeed = 3.0f;
    static constexpr float accelerationValue = 0.1f;
    static constexpr float colaSpeed = 4.0f;
    static constexpr float stealBallThre = 1.0f;
    static constexpr float stealBallForce = 50.0f;
    static constexpr float lightingBallForce = 35.0f;
    // Bounds are written with the smaller number first, here and in the other ranges. Keep that
    // order when tuning.
    static constexpr pair freezeForce{12.5f, 17.5f};
    static constexpr pair freezeAngularForce{2.0f, 4.0f};

    // Shot accuracy and the ground check
    static constexpr triple perfectShotAccuracy{0.0f, 0.0f, 0.0f};
    // Mirrors the negative range below: 0 to 0.2 against -0.2 to 0. Change both together to keep
    // the two sides even.
    static constexpr pair clearShotPositiveAccuracyX{0.0f, 0.2f};
    static constexpr pair clearShotNegativeAccuracyX{-0.2f, 0.0f};
    static constexpr pair clearShotAccuracyY{0.0f, 0.15f};
    static constexpr pair clearShotAccuracyZ{-0.15f, 0.15f};
    // Begins at 0.3, above the clear shot's largest 0.2, so the two kinds of shot share no
    // sideways offset. Lowering this bound below 0.2 would blur them.
    static constexpr pair normalShotPositiveAccuracyX{0.3f, 0.4f};
    // The minimum is -0.4, the lower number though the larger offset.
    static constexpr pair normalShotNegativeAccuracyX{-0.4f, -0.3f};
    // Overlaps the clear shot's range between 0.1 and 0.15, so height alone does not separate the
    // two kinds.
    static constexpr pair normalShotAccuracyY{0.1f, 0.5f};
    // Contains the whole clear range of -0.15 to 0.15, so only the X offsets keep the kinds apart.
    static constexpr pair normalShotAccuracyZ{-0.35f, 0.35f};
    static constexpr float checkBallHittoGround = 6.0f;

    // Slam dunk
    static constexpr int slamDunkPoint = 3;
    static constexpr float slamDunkSliderZeroSpeed = 7.0f;
    static constexpr float slamDunkSliderGoalSpeed = 5.0f;
    static constexpr float dunkBallForce = 100.0f;

    // Corner sequence
    static constexpr float cornerStartDelay = 0.5f;
    static constexpr float ballCornerActivateOffset = 1.5f;
    static constexpr float ballCornerDeactivateTime = 1.5f;

    // Camera and slow-motion odds
    static constexpr int santraCamEffectRandomness = 2;
    static constexpr int santraCamEffectNotShowTime = 2;
    static constexpr pair santraCamEffectStopTime{1.25f, 1.75f};
    // Both bounds lie above those of the ordinary stop time, but the ranges still meet between 1.5
    // and 1.75.
    static constexpr pair santraCamEffectGameOverStopTime{1.5f, 2.2f};
    static constexpr int dunkSlowMotionRandomness = 3;
    static constexpr int dunkSlowotionEffectNotShowTime = 2;
    static constexpr float dunkSlowMotionDelayTime = 0.1f;
    static constexpr float dunlSlowMotionTime = 0.7f;

    // Power-ups
    static constexpr float powerUpSpawnTime = 1.5f;
    static constexpr int powerUpSpawnPercent = 1;
    static constexpr float powerUpRemoveTime = 4.0f;
    static constexpr float powerUpSpawnPointThre = 3.5f;
    static constexpr float powerUpColaEndTime = 6.0f;
    static constexpr float powerUpIceEndTime = 3.5f;
    static constexpr float powerUpLightingEndTime = 2.0f;
    static constexpr float powerUpFireballEndTime = 8.0f;
    // Equal to the fireball's time but a separate constant, so either can be tuned alone.
    static constexpr float powerUpGoldenballEndTime = 8.0f;

    // Opponent behaviour
    static constexpr int npc_firstInstallDiffucultyIndex = 0;
    static constexpr float npc_shotPosAddThre = 2.0f;
    static constexpr float npc_shotWaitTime = 2.0f;
    static constexpr float npc_chaseNumeratorUpdateTime = 0.1f;
    static constexpr int agentAngularSpeed = 3000;
    static constexpr int agentAcceleration = 300;
    static constexpr float colaPowerUpChaseThre = 3.0f;
    static constexpr float icePowerUpChaseThre = 5.0f;
    static constexpr float fireballPowerUpChaseThre = 5.0f;
    static constexpr float lightingDeffencePowerUpChaseThre = 5.0f;
    static constexpr float lightingChaseBallPowerUpChaseThre = 3.0f;
    static constexpr float rocketPowerUpChaseThre = 5.0f;
    static constexpr float goldenballPowerUpChaseThre = 3.0f;

    // Difficulty bounds and steps
    static constexpr pair npc_cantStealBallPercentageMinMax{0.0f, 100.0f};
    static constexpr pair npc_looseBallPercentageMinMax{0.0f, 100.0f};
    // The span of 0.55 is not a whole number of the 0.1 steps below. Counting up from 0.05, the
    // fifth step gives 0.55 and a sixth would give 0.65, past the upper bound.
    static constexpr pair npc_attackNumeratorUpdateTimeMinMax{0.05f, 0.6f};
    static constexpr pair npc_deffenceNumeratorUpdateTimeMinMax{0.05f, 0.6f};
    static constexpr pair npc_deffenceRandomDestValueMinMax{0.0f, 3.0f};
    // Fifteen of these steps span the whole range from 0 to 3.
    static constexpr float dynDiff_deffenceRandomDestSetValue = 0.2f;
    // Five steps of 20 cover the range from 0 to 100. The step is a whole number although its
    // bounds are floats.
    static constexpr int dynDiff_LooseBallSetValue = 20;
    static constexpr int dynDiff_CantStealBallSetValue = 20;
    static constexpr float dynDiff_AttackNumeratorSetValue = 0.1f;
    static constexpr float dynDiff_DeffenceNumeratorSetValue = 0.1f;

    // Game modes and menus
    static constexpr int multiplayerSearchOpponentTime = 10;
    static constexpr int playoffsChallengeMinMacthcount = 2;
    static constexpr int playoffsChallengeRandomAppaerCount = 4;
    // Seconds of waiting before the challenger shows up, drawn anew for each round. Together with
    // the stay below and two fixed half seconds, a round lasts from 10 to 15 seconds of waiting.
    static constexpr pair challengerAppaerDuration{4.0f, 7.0f};
    // Starts counting when the speech bubble opens, half a second after the picture appears, so it
    // is the time left for reading the line.
    static constexpr pair challengerDisspaerDuration{5.0f, 7.0f};

    // Crowd
    static constexpr float audienceLookAtWeight = 0.6f;
    // The bounds are two separate floats here rather than a pair; keep the minimum at or below the
    // maximum.
    static constexpr float audienceToIdleMinTime = 2.0f;
    static constexpr float audienceToIdleMaxTime = 5.0f;

    // Animation parameter names
    static constexpr std::string_view animatorMagnitude = "Magnitude";
    static constexpr std::string_view animatorBall = "Ball";
    static constexpr std::string_view animatorHasBall = "HasBall";
    static constexpr std::string_view animatorShootReady = "ShootReady";
    static constexpr std::string_view animatorShootCancel = "ShootCancel";
    static constexpr std::string_view animatorStealBall = "StealBall";
    static constexpr std::string_view animatorCantStealBall = "CantStealBall";
    static constexpr std::string_view animatorLooseBall = "LooseBall";
    static constexpr std::string_view animatorLighting = "Lighting";
    static constexpr std::string_view animatorExplode = "Explode";
    static constexpr std::string_view animatorDunk = "Dunk";
    static constexpr std::string_view animatorSantra = "Santra";
    static constexpr std::string_view animatorSantraStill = "SantraStill";
    static constexpr std::string_view animatorSantraID = "SantraID";
    static constexpr std::string_view animatorSantraDone = "SantraDone";
    static constexpr std::string_view animatorCorner = "Corner";
    static constexpr std::string_view animatorCornerDone = "CornerDone";
    static constexpr std::string_view animatorWin = "Win";
    static constexpr std::string_view animatorWinLooseID = "WinLooseID";
    static constexpr std::string_view animatorGameOver = "GameOver";
    static constexpr std::string_view animatorPlayerGoal = "PlayerGoal";
    static constexpr std::string_view animatorNPCGoal = "NPCGoal";
    static constexpr std::string_view animatorGoal = "Goal";
    // The text begins with a small letter, unlike the others in this group, so do not tidy it here
    // alone.
    static constexpr std::string_view animatorAnimID = "animID";
    static constexpr std::string_view animatorSitting = "Sitting";
    static constexpr std::string_view animatorReset = "Reset";
    static constexpr std::string_view animatorBlink = "Blink";
    static constexpr std::string_view animatorPoseID = "PoseID";
    // Fired as a trigger by PracticeChallengerController when the challenger leaves.
    static constexpr std::string_view animatorOut = "Out";

    // Collider tags
    static constexpr std::string_view tagHoop = "Hoop";
    static constexpr std::string_view tagNet = "Net";
    static constexpr std::string_view tagBackBoard = "BackBoard";
    static constexpr std::string_view tagGround = "Ground";
    // The same text as animatorBall, but a collider tag and not an animation parameter, so the two
    // may change independently.
    static constexpr std::string_view tagBall = "Ball";

    // Template names
    static constexpr std::string_view resourcesCourtSetup = "CourtSetup";
    static constexpr std::string_view resourcesCamSetup = "CamSetup";
    static constexpr std::string_view resourcesPlayer = "Player";
    static constexpr std::string_view resourcesNPC = "NPC";
    static constexpr std::string_view resourcesBasketball = "Basketball";
    static constexpr std::string_view resourcesHoldingBall = "HoldingBall";

    // Settings-store keys
    static constexpr std::string_view PP_MatchPlayed = "matchPlayed";
    static constexpr std::string_view PP_NPC_Diffuculty = "npcDiff";
    static constexpr std::string_view PP_selectedPlayerInd = "selPlyr";
    // PracticeMissionController stores 1, but the practice code tests only whether the key exists.
    // Storing 0 would still count as done; to bring the tutorial back, the key has to be deleted.
    static constexpr std::string_view PP_tutorialDone = "tutDone";
    static constexpr std::string_view PP_MultiplayerOpen = "multiPlyrOpn";
    static constexpr std::string_view PP_Username = "usrName";
    // This and the audio key below are set to 1 at launch when absent, so both begin switched on.
    static constexpr std::string_view PP_Audience = "audience";
    static constexpr std::string_view PP_Audio = "audio";
    // Where the stick goes (0 anywhere low, 1 fixed left, 2 fixed right) and how big it is
    // (0 small, 1 medium, 2 large).
    static constexpr std::string_view PP_StickPlace = "stickPlace";
    static constexpr std::string_view PP_StickSize = "stickSize";
};

}  // namespace hr
