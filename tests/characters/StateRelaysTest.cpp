/*
 * Drives characters into animation states and checks which of their flags are still set on the way
 * out. The first test plays whole states in a match scene, from trigger to exit, the second plays
 * one on a bare model with no controller, and the third leaves the animator out and sends the
 * events by name to one of two receivers. Each case builds its own scene or engine, so no flag
 * carries over to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "characters/CharacterControllerSC.h"
#include "characters/CharacterEmptyAnimReceiver.h"
#include "characters/MatchScene.h"
#include "foundation/Config.h"
#include "platform/animation/AnimationLibrary.h"

namespace hr {
namespace {

using test::MatchScene;

TEST(StateExitRelays, LeavingTheStateStandsTheCharacterUp) {
    struct Case {
        const char* state;
        std::function<void(MatchScene&)> start;
        // Reads the flag that must be set while the state plays and cleared once it is left.
        std::function<bool(const CharacterManagerSC&)> held;
    } cases[] = {
        {"StealFail", [](MatchScene& s) { s.a->CantStealBall(); },
         [](const CharacterManagerSC& c) { return c.fall; }},
        {"LooseBall",
         [](MatchScene& s) {
             // The ball must be in a's hands before b can knock it loose; the case then watches a,
             // who loses it.
             s.a->GrabBall();
             s.b->StealBall();
         },
         [](const CharacterManagerSC& c) { return c.fall; }},
        {"Lighting", [](MatchScene& s) { s.a->Lighting(); },
         [](const CharacterManagerSC& c) { return c.lighting; }},
        {"Explode",
         [](MatchScene& s) {
             // The case sets the flag itself, so it proves the clearing on exit and not that the
             // trigger sets it.
             s.a->explode = true;
             s.a->animator->SetTrigger(Config::animatorExplode);
         },
         [](const CharacterManagerSC& c) { return c.explode; }},
        {"SantraStill0",
         [](MatchScene& s) {
             GlobalVariables::timeOut = true;  // keeps the physics step from ending it first
             s.a->santra = true;
             s.a->santraStill = true;
             s.a->animator->SetFloat(Config::animatorSantraID, 0.f);
             s.a->animator->SetTrigger(Config::animatorSantraStill);
         },
         [](const CharacterManagerSC& c) { return c.santra; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        MatchScene s;
        CharacterManagerSC& who = *s.a;
        c.start(s);
        auto unlocks = [&] {
            return std::count(s.journal.unlocks.begin(), s.journal.unlocks.end(), &who);
        };
        // An assertion, because if the state were never entered the wait for leaving it would
        // succeed at once and prove nothing.
        ASSERT_TRUE(s.StepUntil([&] { return s.State(who) == c.state; }, 20));
        EXPECT_TRUE(c.held(who));
        ASSERT_TRUE(s.StepUntil([&] { return s.State(who) != c.state; }, 300));
        EXPECT_FALSE(c.held(who));
        // Checked in each case, so states that hold another flag must not leave the character
        // fallen either.
        EXPECT_FALSE(who.fall);
        // Exactly one entry for this character: an exit that unlocks twice fails just like one
        // that never unlocks.
        EXPECT_EQ(unlocks(), 1);
    }
}

TEST(StateExitRelays, FallStaysWithoutACharacterController) {
    platform::Engine engine;
    auto& model = engine.GetScene().CreateObject("Model");
    auto& c = model.AddComponent<CharacterManagerSC>();
    auto& animator = model.AddComponent<platform::Animator>();
    animator.SetController(
        &platform::AnimationLibrary(std::string(HR_SOURCE_ASSETS) + "/data/animation")
             .LoadController("Character"));
    c.animator = &animator;
    c.CantStealBall();
    ASSERT_TRUE(c.fall);
    bool entered = false;
    for (int i = 0; i < 200; ++i) {
        engine.Tick(0.02f);
        // Latched, because the state is over again before the 200 ticks (4 s) end.
        entered = entered || animator.CurrentStateName() == "StealFail";
    }
    EXPECT_TRUE(entered);
    EXPECT_EQ(animator.CurrentStateName(), "Locomotion");
    EXPECT_TRUE(c.fall);
}

// The controller decides where the match is simulated; the online client's receiver lets the
// same events through without deciding anything.
TEST(AnimationEventRelays, OnlyTheControllerDecidesAndStandsUp) {
    struct Case {
        const char* event;
        bool controller;
        // Values expected after the event, with decided compared to cantGrab. LightingStand on the
        // controller, for example, clears fall and lighting but leaves explode set.
        bool decided, fall, lighting, explode;
    } cases[] = {
        {"TryingToStealBall", true, true, true, true, true},
        {"TryingToStealBall", false, false, true, true, true},
        {"Stand", true, false, false, true, true},
        {"Stand", false, false, true, true, true},
        {"LightingStand", true, false, false, false, true},
        {"ExplodeStand", true, false, false, true, false},
        {"Stand_M", false, false, false, true, true},
        {"LightingStand_M", false, false, false, false, true},
        {"ExplodeStand_M", false, false, false, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.event) + (k.controller ? " controller" : " receiver"));
        platform::Engine engine;
        auto& model = engine.GetScene().CreateObject("Model");
        auto& c = model.AddComponent<CharacterManagerSC>();
        if (k.controller)
            model.AddComponent<CharacterControllerSC>();
        else
            model.AddComponent<CharacterEmptyAnimReceiver>();
        // All three start set, so a flag that an event clears by mistake shows up as well.
        c.fall = c.lighting = c.explode = true;
        model.SendMessage(k.event);
        EXPECT_EQ(c.cantGrab, k.decided);
        EXPECT_EQ(c.fall, k.fall);
        EXPECT_EQ(c.lighting, k.lighting);
        EXPECT_EQ(c.explode, k.explode);
    }
}

}  // namespace
}  // namespace hr
