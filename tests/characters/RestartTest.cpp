/*
 * Plays dunks, restarts after a goal, status effects and the end of a match on the shipped court,
 * and checks the state they leave. Court adds a second journal to the base scene, and Restart
 * scores in its constructor, so its tests begin with the restart under way. A test puts the
 * characters in place, calls a method on one of them, then ticks the engine 0.02 s at a time until
 * a flag or a journal entry changes. Many checks read the state in the very step that happens, so
 * extra steps before them would change their meaning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/HoopController.h"
#include "characters/MatchScene.h"
#include "foundation/Config.h"
#include "platform/core/Random.h"

namespace hr {
namespace {

using platform::Vec3;
using test::MatchScene;
using test::SceneOptions;

// What the bus said about dunks, celebrations and the ball's return.
struct RestartJournal {
    std::vector<bool> dunks;  // player side of each dunk
    // The delay and the player side of each OnSantra, in order of arrival; the event's third
    // argument is dropped.
    std::vector<std::pair<float, bool>> santras;
    int dunkDones = 0;
    int ballActives = 0;
    int ballDeactives = 0;
    int stopPowerUps = 0;

    void Dunk(Vec3, bool p) { dunks.push_back(p); }
    void DunkDone() { ++dunkDones; }
    void Santra(float delay, bool p, bool) { santras.push_back({delay, p}); }
    void BallActive() { ++ballActives; }
    void BallDeactive() { ++ballDeactives; }
    void StopPowerUp(float) { ++stopPowerUps; }

    // Only events raised after this call are counted. The bus is given this object's address, so
    // the journal has to stay where it is while events can still arrive.
    void Listen() {
        auto& e = bus();
        e.OnDunk.Subscribe(this, &RestartJournal::Dunk);
        e.OnDunkDone.Subscribe(this, &RestartJournal::DunkDone);
        e.OnSantra.Subscribe(this, &RestartJournal::Santra);
        e.OnBallActive.Subscribe(this, &RestartJournal::BallActive);
        e.OnBallDeactive.Subscribe(this, &RestartJournal::BallDeactive);
        e.OnStopPowerUpUse.Subscribe(this, &RestartJournal::StopPowerUp);
    }
};

// The court scene with the ball loose out of everyone's way.
struct Court : MatchScene {
    // The base constructor has built the bus and the characters by the time Listen() runs, so
    // journal2 holds nothing from that set-up. The ball goes about 1.1 m from where a is created,
    // at (-3, 0, 0), and is at rest when the first step runs.
    explicit Court(bool opponent = true) : MatchScene(SceneOptions{true, opponent}) {
        journal2.Listen();
        PlaceBall({-3.5f, 0.125f, 1.f});
        Steps(1);
    }
    Vec3 ScorePoint() const { return a->myHoopController->trigger->Position(); }
    // Where a's mover must stand to be d metres from its hoop's score point, on the court side.
    Vec3 InFrontOfHoop(float d) const {
        // The court lies towards lower z from this hoop, so the distance comes off z alone: for d
        // = 1.9 the mover stands on the floor at the score point's x with z 1.9 lower. The height
        // of the score point does not count towards d.
        Vec3 p = ScorePoint();
        return {p.x, 0.f, p.z - d};
    }
    // previusPos is written along with the mover, so the jump leaves no difference between the two
    // that would look like distance covered.
    void Put(CharacterManagerSC& c, Vec3 at) {
        c.mover->SetPosition(at);
        c.previusPos = at;
    }
    platform::Transform& Rim() const { return *a->myHoopController->trigger->Parent(); }
    // The tilt is the turn about the rim's local x axis, in either direction. The 1 degree
    // threshold keeps rounding in the conversion to angles from counting as a bent rim.
    bool RimTilted() const {
        return std::abs(platform::ToEulerDegrees(Rim().LocalRotation()).x) > 1.f;
    }
    RestartJournal journal2;
};

// True once c has been named at any time in the test, since the journals are never cleared. A
// check on the latest event has to look at back() instead.
bool Has(const std::vector<CharacterManagerSC*>& v, const CharacterManagerSC* c) {
    return std::find(v.begin(), v.end(), c) != v.end();
}

TEST(Dunking, CanDunkOnlyStrictlyBetweenOneAndTwoPointEightWithAFullBar) {
    Court s;
    struct Case {
        float distance;
        float bar;
        bool dunk;
    } cases[] = {
        {0.9f, 3.f, false}, {1.0f, 3.f, false}, {1.01f, 3.f, true}, {1.9f, 3.f, true},
        {2.79f, 3.f, true}, {2.8f, 3.f, false}, {1.9f, 2.f, false}, {1.9f, 5.f, true},
    };
    for (const Case& c : cases) {
        s.Put(*s.a, s.InFrontOfHoop(c.distance));
        s.a->slamDunkPoint = c.bar;
        EXPECT_EQ(s.a->CanDunk(), c.dunk) << "at " << c.distance << " with bar " << c.bar;
    }
}

// The distance is one that allows a dunk with a bar of 3, so the bar alone makes ShootReady()
// choose the shot.
TEST(Dunking, BarOfTwoNearTheHoopShootsInstead) {
    Court s;
    s.Put(*s.a, s.InFrontOfHoop(1.9f));
    s.a->slamDunkPoint = 2.f;
    s.a->GrabBall();
    s.a->ShootReady();
    EXPECT_TRUE(s.a->shootingStart);
    EXPECT_FALSE(s.a->dunking);
}

TEST(Dunking, DunkWithoutTheBallIsABallLoss) {
    Court s;
    s.Put(*s.a, s.InFrontOfHoop(1.9f));
    s.a->slamDunkPoint = 3.f;
    // Called directly, without ShootReady() and without a GrabBall() before it, to reach the case
    // where the dunk begins with no ball in hand. The character falls and the dunk never counts as
    // started.
    s.a->DunkStart();
    EXPECT_FALSE(s.a->dunking);
    EXPECT_TRUE(s.a->fall);
}

TEST(Dunking, PracticeDunkSlamsThroughAndPutsTheBallBackOnLanding) {
    Court s(false);
    s.Put(*s.a, s.InFrontOfHoop(2.f));
    s.a->slamDunkPoint = 3.f;
    s.a->GrabBall();
    ASSERT_TRUE(s.a->IHaveBall());
    s.a->ShootReady();
    ASSERT_TRUE(s.a->dunking);
    // Checked before any step runs: ShootReady() itself must take the ball out of play, turn the
    // body into a trigger, stop the clock and lock the controls.
    EXPECT_TRUE(s.ball->dunk);
    EXPECT_TRUE(s.ball->ballIsDeactive);
    EXPECT_TRUE(s.a->colider->IsTrigger());
    EXPECT_TRUE(GlobalVariables::timeOut);
    EXPECT_TRUE(Has(s.journal.locks, s.a));

    // Up to the rim; the slam leaves the ball under the hoop and the rim bent.
    ASSERT_TRUE(s.StepUntil([&] { return !s.journal2.dunks.empty(); }, 150));
    EXPECT_GT(s.a->mover->Position().y, 0.5f);
    EXPECT_TRUE(s.RimTilted());
    EXPECT_EQ(s.a->slamDunkPoint, 0.f);
    // At the slam the ball is already let go: no owner, falling faster than 1 m/s and within 5 cm
    // of the score point seen from above.
    EXPECT_EQ(s.ball->owner, nullptr);
    EXPECT_LT(s.ball->rgBody->Velocity().y, -1.f);
    EXPECT_LT(glm::length(platform::Vec2(s.ball->GetTransform().Position().x - s.ScorePoint().x,
                                         s.ball->GetTransform().Position().z - s.ScorePoint().z)),
              0.05f);
    EXPECT_TRUE(s.ball->ballIsDeactive);  // not in play before the landing

    // The landing clears dunking, and the checks below read that same step. The ball, the clock,
    // the rim and the body must all be restored together with it, not some steps later.
    ASSERT_TRUE(s.StepUntil([&] { return !s.a->dunking; }, 150));
    EXPECT_EQ(s.a->mover->Position().y, 0.f);
    EXPECT_EQ(s.journal2.dunkDones, 1);
    EXPECT_FALSE(s.ball->ballIsDeactive);
    EXPECT_FALSE(GlobalVariables::timeOut);
    EXPECT_FALSE(s.RimTilted());
    EXPECT_FALSE(s.a->colider->IsTrigger());
    EXPECT_FALSE(s.a->santra);  // no restart without an opponent
    EXPECT_TRUE(Has(s.journal.unlocks, s.a));
}

// Unlike in practice, landing does not level the rim here. It stays bent through the restart and
// levels only when the ball comes back into play.
TEST(Dunking, MatchDunkRestartsAndTheRimLevelsWhenTheBallReturns) {
    Court s;
    s.Put(*s.a, s.InFrontOfHoop(2.f));
    s.Put(*s.b, s.InFrontOfHoop(2.6f));  // close enough to try a steal, were the ball in play
    s.a->slamDunkPoint = 3.f;
    s.a->GrabBall();
    s.a->ShootReady();
    bool stealTried = false;
    ASSERT_TRUE(s.StepUntil(
        [&] {
            // The flag is sampled before every step and kept once set, so a steal attempt that has
            // ended again by the landing still fails the test.
            stealTried = stealTried || s.b->tryToStealBall;
            return !s.a->dunking;
        },
        200));
    EXPECT_FALSE(stealTried);
    EXPECT_TRUE(s.a->santra);
    EXPECT_TRUE(s.b->corner);
    EXPECT_TRUE(s.RimTilted());
    ASSERT_TRUE(s.StepUntil([&] { return s.journal2.ballActives > 0; }, 500));
    EXPECT_FALSE(s.RimTilted());
}

// A goal by a from where it stands, b starting from where it stands.
struct Restart : Court {
    // Goal() runs after Court has hooked up journal2 and after both characters are placed, so
    // events it raises at once are in the journals before the test body starts. shootPoint is set
    // by hand because no shot was taken.
    Restart(Vec3 scorer, Vec3 conceder) {
        Put(*a, scorer);
        Put(*b, conceder);
        a->shootPoint = 2;
        a->Goal();
    }
};

// The scorer's z decides the celebration: at -1 it stands still and the delay is 0.1 s, at 3 it
// runs and the delay is 0.7 s.
TEST(Restart, StillCelebrationFromTheOwnHalfAndRunFromTheAttackingHalf) {
    for (bool ownHalf : {true, false}) {
        SCOPED_TRACE(ownHalf ? "own half" : "attacking half");
        Restart s({0.f, 0.f, ownHalf ? -1.f : 3.f}, {0.f, 0.f, 2.5f});
        EXPECT_TRUE(s.a->santra);
        EXPECT_EQ(s.a->santraStill, ownHalf);
        // An assertion that stops the test, because the next lines read element 0.
        ASSERT_EQ(s.journal2.santras.size(), 1u);
        EXPECT_FLOAT_EQ(s.journal2.santras[0].first, ownHalf ? 0.1f : 0.7f);
        EXPECT_TRUE(s.journal2.santras[0].second);
        EXPECT_TRUE(s.b->corner);
        EXPECT_TRUE(s.a->colider->IsTrigger());
        EXPECT_TRUE(s.b->colider->IsTrigger());
        EXPECT_TRUE(Has(s.journal.locks, s.a));
        EXPECT_TRUE(Has(s.journal.locks, s.b));
        EXPECT_TRUE(GlobalVariables::timeOut);
        s.Steps(15);
        std::string state = s.State(*s.a);
        // rfind(prefix, 0) can match only at the start, so the result 0 means "begins with". The
        // state's name may go on after the prefix.
        EXPECT_EQ(state.rfind(ownHalf ? "SantraStill" : "SantraRun", 0), 0u) << state;
        EXPECT_EQ(s.State(*s.b), "Corner");
    }
}

// The ball's wait is 0.5 s plus whatever the walk has not used of 1.5 s. A conceder who starts on
// the corner has used one step, 0.02 s, which leaves 0.5 + 1.48 = 1.98 s; after a walk of 1.5 s or
// more only the 0.5 s remain.
TEST(Restart, BallReturnsInFrontOfTheCornerSoonerTheLongerTheWalk) {
    struct Case {
        const char* name;
        bool startOnCorner;
        float wait;  // from the arrival to the ball's return
    } cases[] = {
        // cornerTime is one step at the check.
        {"already there", true, 0.5f + 1.5f - 0.02f},
        {"long walk", false, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restart scores in its constructor, so the corner must be known before it is built. The
        // probe comes first so that the globals end up naming the characters and ball of s.
        Court probe;
        Vec3 corner = probe.b->cornerPos->Position();
        Restart s({0.f, 0.f, -1.f}, c.startOnCorner ? corner : Vec3(0.f, 0.f, 2.5f));
        ASSERT_TRUE(s.StepUntil([&] { return !s.b->corner; }, 400));
        EXPECT_LE(s.b->DistanceToCorner(), 0.1f);
        if (!c.startOnCorner) {
            EXPECT_GE(s.b->cornerTime, 1.5f);
        }
        EXPECT_TRUE(s.ball->ballIsDeactive);
        EXPECT_FALSE(s.b->colider->IsTrigger());
        int steps = 0;
        ASSERT_TRUE(s.StepUntil(
            [&] {
                ++steps;
                return s.journal2.ballActives > 0;
            },
            200));
        // StepUntil() asks before its first step, so the lambda runs once more than the engine
        // ticks: 0.5 s is 25 ticks and 26 calls. The tolerance is one tick and a little for
        // rounding.
        EXPECT_NEAR((steps - 1) * 0.02f, c.wait, 0.021f);
        const platform::Transform& spot = *s.b->cornerPos;
        Vec3 expected = spot.Position() + spot.Forward() * 1.5f + Vec3(0.f, 1.f, 0.f);
        EXPECT_LT(glm::length(s.ball->GetTransform().Position() - expected), 0.1f);
        EXPECT_FALSE(GlobalVariables::timeOut);
        EXPECT_TRUE(Has(s.journal.unlocks, s.b));
    }
}

// The conceder starts on its corner, so the ball is back while the scorer is still running. The
// return frees the conceder at once; the scorer's santra ends one step later, or, while santraCam
// is set, one step after that is cleared.
TEST(Restart, ConcederFreeAtTheReturnScorerAfterItsSantraUnlessTheCameraHoldsIt) {
    for (bool camera : {false, true}) {
        SCOPED_TRACE(camera ? "camera effect running" : "no camera effect");
        Court probe;
        Vec3 corner = probe.b->cornerPos->Position();
        // A long run back for the scorer, none for the conceder: the ball is back first.
        Restart s({0.f, 0.f, 5.f}, corner);
        GlobalVariables::santraCam = camera;
        ASSERT_FALSE(s.a->santraStill);
        ASSERT_TRUE(s.StepUntil([&] { return s.journal2.ballActives > 0; }, 200));
        ASSERT_TRUE(s.a->santra);
        ASSERT_FALSE(s.journal.unlocks.empty());
        EXPECT_EQ(s.journal.unlocks.back(), s.b);
        EXPECT_FALSE(Has(s.journal.unlocks, s.a));
        s.Steps(1);
        EXPECT_EQ(s.a->santra, camera);
        EXPECT_EQ(Has(s.journal.unlocks, s.a), !camera);
        if (camera) {
            GlobalVariables::santraCam = false;
            s.Steps(1);
            EXPECT_FALSE(s.a->santra);
            EXPECT_EQ(s.journal.unlocks.back(), s.a);
        }
        EXPECT_FALSE(s.a->colider->IsTrigger());
    }
}

// The other order: the scorer finishes first and has to wait. It passes two gates, the conceder
// reaching the corner and then the ball's return, and only the second unlocks its controls.
TEST(Restart, ScorerDoneFirstWaitsForTheCornerAndARepeatDoesNotFreeIt) {
    // A short run back for the scorer, a long walk for the conceder.
    Restart s({0.f, 0.f, 0.5f}, {3.f, 0.f, -3.f});
    ASSERT_FALSE(s.a->santraStill);
    ASSERT_TRUE(s.StepUntil([&] { return !s.a->santra; }, 150));
    EXPECT_TRUE(s.b->corner);
    EXPECT_TRUE(s.a->santraOpponentCornerWait);
    // A second call after santra has already ended must not skip the wait for the corner.
    s.a->SantraDone_M();  // the celebration's end arriving late
    EXPECT_FALSE(Has(s.journal.unlocks, s.a));
    ASSERT_TRUE(s.StepUntil([&] { return !s.b->corner; }, 400));
    s.Steps(1);
    EXPECT_FALSE(s.a->santraOpponentCornerWait);
    EXPECT_FALSE(Has(s.journal.unlocks, s.a));  // the ball is out of play until its return
    ASSERT_TRUE(s.StepUntil([&] { return s.journal2.ballActives > 0; }, 200));
    EXPECT_TRUE(Has(s.journal.unlocks, s.a));
    EXPECT_TRUE(Has(s.journal.unlocks, s.b));
}

TEST(Restart, BallOutOfPlayHasNoOwnerEvenIfTheScorerGotToItDuringTheCornerWalk) {
    struct Case {
        const char* name;
        bool forced;  // the scorer holds it anyway, however it came to
    } cases[] = {{"ball rolls to the waiting scorer", false}, {"scorer holds it", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A short run back for the scorer, a long walk for the conceder.
        Restart s({0.f, 0.f, 0.5f}, {3.f, 0.f, -3.f});
        ASSERT_TRUE(s.StepUntil([&] { return !s.a->santra; }, 150));
        ASSERT_TRUE(s.a->santraOpponentCornerWait);
        // The ball lies inside the scorer's grab volume for three steps and must still not be
        // picked up, because it is out of play.
        s.PlaceBall(MatchScene::InFrontOf(*s.a));
        s.Steps(3);
        EXPECT_EQ(s.ball->owner, nullptr);
        EXPECT_FALSE(s.HeldShown());
        if (c.forced) {
            // Forces the hold past that rule. The conceder's arrival at the corner must then undo
            // all of it: the owner, the held ball that is shown and the ball's parent.
            s.ball->Grabbed(s.a);
            s.a->GrabBallRPC();
            ASSERT_TRUE(s.HeldShown());
        }
        ASSERT_TRUE(s.StepUntil([&] { return !s.b->corner; }, 400));
        EXPECT_TRUE(s.ball->ballIsDeactive);
        EXPECT_EQ(s.ball->owner, nullptr);
        EXPECT_FALSE(s.HeldShown());
        EXPECT_EQ(s.ball->GetTransform().Parent(), nullptr);
        ASSERT_TRUE(s.StepUntil([&] { return s.journal2.ballActives > 0; }, 200));
        EXPECT_EQ(s.ball->owner, nullptr);
        EXPECT_FALSE(s.HeldShown());
        EXPECT_TRUE(s.ball->Object().ActiveSelf());
        const platform::Transform& spot = *s.b->cornerPos;
        Vec3 expected = spot.Position() + spot.Forward() * 1.5f + Vec3(0.f, 1.f, 0.f);
        EXPECT_LT(glm::length(s.ball->GetTransform().Position() - expected), 0.1f);
    }
}

TEST(Restart, NoRestartAfterTheFinalWhistle) {
    Court s;
    // Set before the calls because both ways into a restart must refuse while the match is over.
    // The base scene's destructor clears it for the next test.
    GlobalVariables::gameOver = true;
    s.a->SantraGoal();
    s.a->SantraDunk();
    EXPECT_FALSE(s.a->santra);
    EXPECT_FALSE(s.b->corner);
}

TEST(StatusEffects, IceOnTheHolderFreesTheBallAndSlidesTheBlock) {
    Court s;
    s.Put(*s.a, {0.f, 0.f, -1.f});
    s.a->GrabBall();
    s.b->Freeze();  // b has no ball: the ball stays where it is
    EXPECT_EQ(s.ball->owner, s.a);
    s.b->FreezeDone();

    // The block has twice the radius and half the mass: 0.95 becomes 1.9 and 20 becomes 10.
    // FreezeDone() must bring back exactly the old values, stop the slide and let the animator run
    // again.
    s.a->Freeze();
    EXPECT_TRUE(s.a->freeze);
    EXPECT_EQ(s.ball->owner, nullptr);
    EXPECT_TRUE(s.a->cantGrab);
    EXPECT_FALSE(s.HeldShown());
    EXPECT_GT(glm::length(s.ball->rgBody->Velocity()), 1.f);
    EXPECT_FLOAT_EQ(s.a->colider->Radius(), 1.9f);
    EXPECT_FLOAT_EQ(s.a->rgBody->mass, 10.f);
    EXPECT_EQ(s.a->animator->speed, 0.f);
    EXPECT_TRUE(Has(s.journal.locks, s.a));
    Vec3 from = s.a->mover->Position();
    s.Steps(10);
    EXPECT_GT(glm::length(s.a->mover->Position() - from), 0.1f);  // it slides
    EXPECT_GT(std::abs(s.a->rgBody->AngularVelocity().y), 0.1f);  // and spins

    s.a->FreezeDone();
    EXPECT_FALSE(s.a->freeze);
    EXPECT_FLOAT_EQ(s.a->colider->Radius(), 0.95f);
    EXPECT_FLOAT_EQ(s.a->rgBody->mass, 20.f);
    EXPECT_EQ(glm::length(s.a->rgBody->Velocity()), 0.f);
    EXPECT_EQ(s.a->animator->speed, 1.f);
    EXPECT_EQ(s.journal.unlocks.back(), s.a);
}

TEST(StatusEffects, RocketOnTheHolderKnocksItDownAndLetsTheBallGo) {
    Court s;
    s.a->GrabBall();
    s.a->Explode();
    EXPECT_TRUE(s.a->explode);
    EXPECT_EQ(s.ball->owner, nullptr);
    s.Steps(10);
    EXPECT_EQ(s.State(*s.a), "Explode");
    ASSERT_TRUE(s.StepUntil([&] { return !s.a->explode; }, 300));  // the stand-up relay
    EXPECT_EQ(s.journal.unlocks.back(), s.a);
}

// Each effect checks for the dunk by itself: none of the three flags is set, the dunk goes on, and
// every call raises its own OnStopPowerUpUse, hence 3.
TEST(StatusEffects, AnEffectOnADunkerEndsThePowerUpInstead) {
    Court s;
    s.Put(*s.a, s.InFrontOfHoop(2.f));
    s.a->slamDunkPoint = 3.f;
    s.a->GrabBall();
    s.a->ShootReady();
    ASSERT_TRUE(s.a->dunking);
    s.a->Freeze();
    s.a->Lighting();
    s.a->Explode();
    EXPECT_FALSE(s.a->freeze);
    EXPECT_FALSE(s.a->lighting);
    EXPECT_FALSE(s.a->explode);
    EXPECT_TRUE(s.a->dunking);
    EXPECT_EQ(s.journal2.stopPowerUps, 3);
}

TEST(MatchEnd, WinnerAndLoserAnimateADrawLeavesBothStill) {
    struct Case {
        bool playerWin, draw;
        const char* aState;  // prefix of a's state, or null for none
        const char* bState;
    } cases[] = {
        {true, false, "Win", "Lose"},
        {false, false, "Lose", "Win"},
        {false, true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw ? "draw" : c.playerWin ? "player wins" : "player loses");
        Court s;
        s.a->GrabBall();
        GlobalVariables::gameOver = true;
        bus().OnGameOver.Raise(c.playerWin, c.draw);
        // No step has run since Raise(), so the handlers must have done their work inside it: the
        // ball is dropped and both characters already stand frozen on their end spots.
        EXPECT_EQ(s.ball->owner, nullptr);  // a holder loses the ball
        for (CharacterManagerSC* ch : {s.a, s.b}) {
            EXPECT_LT(glm::length(ch->mover->Position() - ch->endMatchPos->Position()), 1e-4f);
            EXPECT_EQ(ch->rgBody->constraints, platform::kFreezeAll);
            EXPECT_TRUE(Has(s.journal.locks, ch));
        }
        s.Steps(20);
        for (auto [ch, prefix] : {std::pair{s.a, c.aState}, std::pair{s.b, c.bState}}) {
            std::string state = s.State(*ch);
            if (prefix) {
                EXPECT_EQ(state.rfind(prefix, 0), 0u) << state;
            } else {
                EXPECT_EQ(state.find("Win"), std::string::npos) << state;
                EXPECT_EQ(state.find("Lose"), std::string::npos) << state;
            }
            // Twenty steps of animation later they must still be on their spots; the limit is ten
            // times looser than right after the event.
            EXPECT_LT(glm::length(ch->mover->Position() - ch->endMatchPos->Position()), 1e-3f);
        }
    }
}

}  // namespace
}  // namespace hr
