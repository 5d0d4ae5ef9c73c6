/*
 * Plays out who gets the ball, in a full match scene with the shipped ball and characters. The
 * first test calls the steal decision directly for a table of situations; the others step the
 * engine and let the contact, animation and timing rules act. The scene's journal records the bus
 * events in order, so the tests check what was announced as well as the state left behind. Chances
 * are set to 0 or 100 where a draw would otherwise decide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "characters/MatchScene.h"
#include "foundation/Config.h"
#include "platform/core/Random.h"

namespace hr {
namespace {

using platform::Vec3;
using test::MatchScene;

// Nothing means that no event is raised and the holder keeps the ball; the thief's no-grab window
// opens all the same.
enum class Outcome { Steal, Fail, Nothing };

// The thief stands at the origin and the held ball is put exactly where the case says, so the
// distance rules meet their boundaries without rounding.
TEST(Possession, StealDecisionFollowsDrawsSpeedAndDistance) {
    struct Case {
        const char* name;
        float thiefSpeed;
        int cantSteal;  // the thief's
        int loose;      // the holder's
        bool holderMoving;
        bool holderDunking;
        float distance;
        Outcome want;
    } cases[] = {
        {"fast thief, ball out of reach", 2.9f, 0, 0, false, false, 1.05f, Outcome::Steal},
        {"fast thief, fail drawn against a moving holder", 2.9f, 100, 0, true, false, 0.5f,
         Outcome::Fail},
        {"still holder ignores the thief's fail chance", 2.6f, 100, 0, false, false, 1.0f,
         Outcome::Steal},
        {"loss drawn for the holder", 2.6f, 0, 100, false, false, 2.f, Outcome::Steal},
        {"exactly 1.0 m", 2.6f, 0, 0, false, false, 1.0f, Outcome::Steal},
        {"between 1.0 and 1.1 m", 2.6f, 0, 0, false, false, 1.05f, Outcome::Fail},
        {"exactly 1.1 m", 2.6f, 0, 0, false, false, 1.1f, Outcome::Nothing},
        {"beyond 1.1 m", 2.6f, 0, 0, false, false, 2.f, Outcome::Nothing},
        {"dunking holder", 2.9f, 0, 100, false, true, 0.5f, Outcome::Fail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so falls, locks and open windows cannot leak into the next
        // one.
        MatchScene s;
        CharacterManagerSC& thief = *s.a;
        CharacterManagerSC& holder = *s.b;
        thief.mover->SetPosition(Vec3(0.f));
        // Takes the ball by direct call, so it does not matter that the free ball lies elsewhere.
        holder.GrabBall();
        ASSERT_EQ(s.ball->owner, &holder);
        ASSERT_TRUE(s.HeldShown());
        // Detached from the hand, so the position set next is a world position and does not move
        // with the holder.
        s.held->GetTransform().SetParent(nullptr);
        // The expected results take the floor distance alone. With the height of 1 counted, the
        // case of exactly 1.0 m would be about 1.41 m away, beyond the 1.1 m limit, and could not
        // steal.
        s.held->GetTransform().SetPosition({c.distance, 1.f, 0.f});
        thief.speed = c.thiefSpeed;
        thief.cantStealBallPercentage = c.cantSteal;
        holder.looseBallPercentage = c.loose;
        // The decision reads the holder's movement from its magnitude, so no real motion is
        // needed.
        holder.magnitude = c.holderMoving ? 1.f : 0.f;
        holder.dunking = c.holderDunking;
        // Drops what the set-up announced, such as the holder's grab.
        s.journal = {};

        platform::Random::Seed(11);
        // No step follows: the events, falls and locks checked below are all in place when the
        // call returns.
        thief.TryingToStealBall_M();

        EXPECT_TRUE(thief.cantGrab);  // every decision opens the thief's window
        switch (c.want) {
            case Outcome::Steal:
                // True stands for the player's side, which the thief is on here.
                EXPECT_EQ(s.journal.steals, std::vector<bool>{true});
                EXPECT_TRUE(s.journal.cantSteals.empty());
                // A steal knocks the ball free and does not hand it over: no one owns it, the held
                // ball is hidden and the real one is active again. The holder is the one who
                // falls, is locked and may not grab.
                EXPECT_EQ(s.ball->owner, nullptr);
                EXPECT_FALSE(s.HeldShown());
                EXPECT_TRUE(s.ball->Object().ActiveSelf());
                EXPECT_TRUE(holder.fall);
                EXPECT_TRUE(holder.cantGrab);
                EXPECT_FALSE(thief.fall);
                EXPECT_EQ(s.journal.locks, std::vector<CharacterManagerSC*>{&holder});
                break;
            case Outcome::Fail: {
                EXPECT_EQ(s.journal.cantSteals, std::vector<bool>{true});
                EXPECT_TRUE(s.journal.steals.empty());
                EXPECT_EQ(s.ball->owner, &holder);
                EXPECT_TRUE(s.HeldShown());
                // A failed attempt turns the penalty round: the thief falls and is locked, and the
                // holder keeps the ball.
                EXPECT_TRUE(thief.fall);
                EXPECT_FALSE(holder.fall);
                // Forward, along the facing it took toward the ball.
                Vec3 ahead = thief.mover->Position() + thief.mover->Forward() * 0.75f;
                EXPECT_NEAR(glm::distance(thief.fallPosition, ahead), 0.f, 1e-5f);
                EXPECT_EQ(s.journal.locks, std::vector<CharacterManagerSC*>{&thief});
                break;
            }
            case Outcome::Nothing:
                EXPECT_TRUE(s.journal.steals.empty());
                EXPECT_TRUE(s.journal.cantSteals.empty());
                EXPECT_EQ(s.ball->owner, &holder);
                EXPECT_FALSE(thief.fall);
                EXPECT_FALSE(holder.fall);
                EXPECT_TRUE(s.journal.locks.empty());
                break;
        }
    }
}

TEST(Possession, NearOpponentStealsAtTheStealAnimationsContact) {
    MatchScene s;
    CharacterManagerSC& holder = *s.a;
    CharacterManagerSC& thief = *s.b;
    // Bodies pass through each other here, so only the rules decide who gets how close.
    holder.colider->SetTrigger(true);
    thief.colider->SetTrigger(true);
    holder.mover->SetPosition(Vec3(0.f));
    // About 1.05 m from the holder (0.32 and 1 on the two axes), turned by 180 degrees to face
    // back toward it.
    thief.mover->SetPosition({0.32f, 0.f, 1.f});
    thief.mover->SetRotation(platform::EulerDegrees({0.f, 180.f, 0.f}));
    // With both chances at zero neither draw can settle the steal, which leaves speed and
    // distance.
    holder.looseBallPercentage = 0;
    thief.cantStealBallPercentage = 0;
    s.PlaceBall(MatchScene::InFrontOf(holder));
    holder.GrabBall();
    ASSERT_EQ(s.ball->owner, &holder);

    // Up to two seconds for the thief to start and reach the contact by itself; the test does not
    // call the decision.
    ASSERT_TRUE(s.StepUntil([&] { return !s.journal.steals.empty(); }, 100));
    // False, because this time the thief is on the other side.
    EXPECT_EQ(s.journal.steals, std::vector<bool>{false});
    EXPECT_TRUE(s.journal.cantSteals.empty());
    EXPECT_TRUE(thief.tryToStealBall);  // no second attempt inside the window
    EXPECT_TRUE(holder.fall);
    EXPECT_EQ(s.ball->owner, nullptr);

    // The fall is set at the decision, but the animator needs some ticks to enter its state.
    s.Steps(10);
    EXPECT_EQ(s.State(holder), "LooseBall");
    EXPECT_TRUE(holder.fall);
    // The thief's window, opened at the decision, ends the attempt a second later.
    ASSERT_TRUE(s.StepUntil([&] { return !thief.tryToStealBall; }, 50));
    ASSERT_TRUE(s.StepUntil([&] { return !holder.fall; }, 300));
    // The list may hold other characters too, so only the holder's entries are counted; a second
    // unlock for the same fall would be an error.
    EXPECT_EQ(std::count(s.journal.unlocks.begin(), s.journal.unlocks.end(), &holder), 1);
}

TEST(Possession, NoGrabWindowHoldsOffAFreeBallUntilItCloses) {
    MatchScene s;
    CharacterManagerSC& c = *s.a;
    // Opened before the ball is put within reach, or the first step would already grab it.
    c.CantGrab();
    s.PlaceBall(MatchScene::InFrontOf(c));
    // 0.9 s, just short of the window's one second.
    s.Steps(45);
    EXPECT_TRUE(c.cantGrab);
    EXPECT_EQ(s.ball->owner, nullptr);

    // The window closes after the physics step of its frame.
    ASSERT_TRUE(s.StepUntil([&] { return !c.cantGrab; }, 10));
    EXPECT_EQ(s.ball->owner, nullptr);
    // The ball has been in reach all along, so the first physics step after the closing is enough
    // to take it.
    s.Steps(1);
    EXPECT_EQ(s.ball->owner, &c);
    EXPECT_EQ(s.journal.grabs, std::vector<bool>{true});
    EXPECT_TRUE(s.HeldShown());
    // Grabbing swaps two objects: the held ball appears in the hand, the real one is switched off,
    // and the trail moves over to the one that is seen.
    EXPECT_EQ(s.held->GetTransform().Parent(), c.ballHolder);
    EXPECT_FALSE(s.ball->Object().ActiveSelf());
    EXPECT_EQ(s.ball->trailEffect->Parent(), &s.held->GetTransform());
    EXPECT_FLOAT_EQ(c.animator->GetFloat(Config::animatorBall), 1.f);
    EXPECT_TRUE(c.ballBounceAnimator->GetBool(Config::animatorHasBall));
}

TEST(Possession, ChargedBallStrikesTheGrabberAndStaysFree) {
    MatchScene s;
    CharacterManagerSC& c = *s.a;
    platform::Random::Seed(5);
    s.ball->lightingBall = true;
    s.PlaceBall(MatchScene::InFrontOf(c));
    // The touch that would normally grab the ball sets off the strike instead, so there is no
    // owner and no grab event.
    ASSERT_TRUE(s.StepUntil([&] { return c.lighting; }, 5));
    EXPECT_EQ(s.ball->owner, nullptr);
    EXPECT_TRUE(s.journal.grabs.empty());
    EXPECT_FALSE(s.HeldShown());
    EXPECT_TRUE(s.ball->Object().ActiveSelf());
    EXPECT_EQ(s.journal.strikes, std::vector<platform::Transform*>{c.particleTrailHolder});
    EXPECT_EQ(s.journal.locks, std::vector<CharacterManagerSC*>{&c});
    EXPECT_TRUE(c.cantGrab);

    // Another 0.4 s shows that the struck character does not pick the ball up after all while its
    // no-grab window is open.
    s.Steps(20);
    EXPECT_EQ(s.State(c), "Lighting");
    EXPECT_EQ(s.ball->owner, nullptr);
    EXPECT_TRUE(s.journal.grabs.empty());
}

}  // namespace
}  // namespace hr
