/*
 * Carries a shot from the request to the score. ShootReady winds up or hands over to a dunk,
 * ShootStart_M disarms the score volume and returns control, Shoot_M picks the aim and launches
 * the ball, and Goal counts the result and starts the restart. shootPoint keeps the value the shot
 * had at launch, because point can change while the ball flies. Aim and skill counters are handled
 * in Shoot_M and Goal, while the RPC methods carry the flags, events and score that a peer needs.
 */
#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "characters/CharacterRules.h"
#include "characters/HoopController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/PlayerStatsController.h"
#include "foundation/ShotZones.h"
#include "foundation/Utilities.h"
#include "platform/core/Random.h"

namespace hr {

// Each row ties a shot value to its accuracy, its scored count and its try count, so Shoot_M and
// Goal need no branch per value. ShotZoneIndex supplies the row number.
const CharacterManagerSC::ZoneSkill CharacterManagerSC::kZoneSkills[3] = {
    {&CharacterManagerSC::twoPointPercentage, &CharacterManagerSC::clearShotCount2pts,
     &CharacterManagerSC::tryCount2pts},
    {&CharacterManagerSC::threePointPercentage, &CharacterManagerSC::clearShotCount3pts,
     &CharacterManagerSC::tryCount3pts},
    {&CharacterManagerSC::fivePointPercentage, &CharacterManagerSC::clearShotCount5pts,
     &CharacterManagerSC::tryCount5pts},
};
// This checks the number of rows only; their order must be kept in step with kShotZones by hand.
static_assert(std::size(CharacterManagerSC::kZoneSkills) == kShotZones.size());

using platform::Vec3;

namespace {
BallController* Ball() {
    return GlobalVariables::ballController.Get();
}

float Draw(Config::pair range) {
    return platform::Random::Range(range.x, range.y);
}

// Gives the error added to the hoop's score position. Only x has separate ranges for its two
// signs; y and z have one range each.
Vec3 Offset(bool clear) {
    // The side is drawn first so a clear and a normal shot spend the same draws.
    bool positive = platform::Random::Range(0, 2) == 0;
    if (clear) {
        float x = Draw(positive ? Config::clearShotPositiveAccuracyX
                                : Config::clearShotNegativeAccuracyX);
        float y = Draw(Config::clearShotAccuracyY);
        float z = Draw(Config::clearShotAccuracyZ);
        return {x, y, z};
    }
    float x =
        Draw(positive ? Config::normalShotPositiveAccuracyX : Config::normalShotNegativeAccuracyX);
    float y = Draw(Config::normalShotAccuracyY);
    float z = Draw(Config::normalShotAccuracyZ);
    return {x, y, z};
}
}  // namespace

void CharacterManagerSC::ShootReady() {
    // A possible dunk takes precedence, and then neither the shot flags nor the lock below are
    // set.
    if (CanDunk()) {
        DunkStart();
        return;
    }
    ShootReadyE();
    bus().OnLockControls.Raise(this);
}

void CharacterManagerSC::ShootReadyE() {
    if (networkPlayer)
        networkPlayer->RPC_ShootReady();
    else
        ShootReadyRPC();
}

// The two flags end at different times: shootingStart falls in ShootStartE, while shooting stays
// up until ShootRPC and keeps CantGrabTheBall refusing until then.
void CharacterManagerSC::ShootReadyRPC() {
    shootingStart = true;
    shooting = true;
    SetMovementAnimator(0.f);
    for (platform::Animator* a : {animator, ballBounceAnimator}) {
        if (!a) continue;
        a->SetTrigger(Config::animatorShootReady);
        a->SetBool(Config::animatorShootCancel, false);
    }
}

void CharacterManagerSC::ShootStart_M() {
    ShootStartE();
    // Re-armed by the rim volume, so a ball that never reached the rim cannot score.
    if (myHoopController && myHoopController->trigger &&
        myHoopController->trigger->ChildCount() > 0)
        myHoopController->trigger->Child(0).Object().SetActive(false);
    Unlock();
}

void CharacterManagerSC::ShootStartE() {
    shootingStart = false;
    ReleaseBallE();
    bus().OnShootStart.Raise();
}

void CharacterManagerSC::Shoot_M() {
    BallController* ball = Ball();
    if (!ball || !IHaveBall() || !shootPos || !myHoopController || !myHoopController->trigger)
        return;
    Vec3 offset = Config::perfectShotAccuracy;
    // A fire ball keeps the perfect offset, and its shot does not count as a try.
    if (!ball->fireBall) {
        // The skill and the counters of the value the shot is worth.
        bool clear = false;
        // A value outside the table gives index below 0: the shot then uses the normal spread and
        // touches no counter.
        if (int zone = ShotZoneIndex(point); zone >= 0) {
            const ZoneSkill& z = kZoneSkills[zone];
            // Counting this shot first keeps tries at 1 or more when the rate is worked out. After
            // 9 tries and 4 scored, GetPercentage receives 10 and 4.
            int tries = ++(this->*z.tries);
            int rate = Utilities::GetPercentage(tries, this->*z.clearShots);
            clear = CalculateClearShot(this->*z.accuracy, rate, tries);
        }
        offset = Offset(clear);
    }
    shootPoint = point;
    // On the direct path this swaps the free ball back in at the hand, so it is active before
    // ball->Shoot launches it.
    ShootE(point);
    Vec3 score = myHoopController->trigger->Position();
    ball->Shoot(shootPos->Position(), score + offset,
                Utilities::CalculateDistance2D(GetTransform().Position(), score));
}

void CharacterManagerSC::ShootE(int _point) {
    if (networkPlayer)
        networkPlayer->RPC_Shoot(_point);
    else
        ShootRPC(_point);
}

void CharacterManagerSC::ShootRPC(int _point) {
    // Re-opens Goal for the new shot.
    goal = false;
    shooting = false;
    DeactivateHoldingBall();
    bus().OnBallShootTrail.Raise();
    bus().OnPtsShoot.Raise(player, _point);
    // The master client's ball takes its flags from its own flight.
    BallController* ball = Ball();
    if (OnlineMaster() || !ball) return;
    ball->canPlayNetSound = true;
    ball->canPlayHoopSound = true;
    ball->forced = true;
}

bool CharacterManagerSC::CalculateClearShot(int skillPercentage, int shotPercentage,
                                            int tryCount) const {
    return ClearShot(skillPercentage, shotPercentage, tryCount,
                     [] { return platform::Random::Value(); });
}

// The goal flag lets one shot score once, however often the call repeats. A dunk sets the flag too
// but leaves before the points, counters and restart below.
void CharacterManagerSC::Goal() {
    if (goal || matchEnded_) return;
    goal = true;
    if (dunking) return;
    int slider = 0;
    // The slider value is 0 when the meter is full or switched off, and GoalRPC then raises no
    // slider event. From 0, a 2-point shot gives 2 and slider 2; a second one gives 4 and slider
    // 3.
    if (slamDunkPoint < static_cast<float>(Config::slamDunkPoint) && !dunkingDeavtive) {
        slamDunkPoint += static_cast<float>(shootPoint);
        slider = slamDunkPoint > 2.f ? 3 : 2;
    }
    GoalE(shootPoint, slider);
    // clearShots therefore counts scored shots of this value, not shots that drew the clear
    // offset. It feeds the rate of the next try.
    if (int zone = ShotZoneIndex(shootPoint); zone >= 0) ++(this->*kZoneSkills[zone].clearShots);
    if (BallController* ball = Ball()) ball->ballInAir = false;
    if (oppCharacterManagerSC) SantraGoal();
}

// The golden flag is read here and sent along, so GoalRPC scores with the sender's value and not
// with the peer's own ball.
void CharacterManagerSC::GoalE(int _point, int slider) {
    BallController* ball = Ball();
    bool golden = ball && ball->goldenBall;
    if (networkPlayer)
        networkPlayer->RPC_Goal(_point, slider, golden);
    else
        GoalRPC(_point, slider, golden);
}

void CharacterManagerSC::GoalRPC(int _point, int slider, bool goldenBall) {
    BallController* ball = Ball();
    if (ball) ball->goldenBall = goldenBall;
    Vec3 score = myHoopController && myHoopController->trigger
                     ? myHoopController->trigger->Position()
                     : Vec3(0.f);
    // The score is added before the goal events, so their listeners run after it. A value without
    // a zone raises OnGoal alone.
    PlayerStatsController::AddScore(_point, score, player, goldenBall, ball && ball->fireBall);
    bus().OnGoal.Raise(_point, score, player);
    if (const ShotZone* zone = FindShotZone(_point)) (bus().*zone->scored).Raise(player);
    if (slider > 0 && player)
        bus().OnSlamDunkSlider.Raise(0.f, static_cast<float>(slider),
                                     Config::slamDunkSliderGoalSpeed);
    // The client peer starts its restart here; the master client did it in Goal.
    if (OnlineClient()) {
        // SetSantraValues does not run on this path, so santra is set by hand; the collider, point
        // and lock stay as they are.
        santra = true;
        CheckGoalSantra();
        if (oppCharacterManagerSC) oppCharacterManagerSC->CornerE();
    }
}

}  // namespace hr
