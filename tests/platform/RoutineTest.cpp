/*
 * Tests routines and delayed calls by ticking an Engine with fixed steps and checking what a
 * component recorded. Waiter's routines append to its done list at each resumption, and Caller
 * stores the game time of each firing. Tick takes real seconds, which the time scale turns into
 * game time. The counts from Routines() and Calls() show that stopped or finished work is also
 * removed from the engine.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace hr::platform {
namespace {

// Notes when each of its waits ends, in real seconds since the routine began.
class Waiter : public Component {
public:
    std::vector<std::string> done;
    float begunAt = 0.f;
    bool flag = false;

    // Adding 0.5 before the cut to int rounds to the nearest millisecond, so summed float steps
    // that reach 0.99999 s still read "@1000".
    void Note(const std::string& what) {
        done.push_back(
            what + "@" +
            std::to_string(static_cast<int>((GetTime().RealTime() - begunAt) * 1000.f + 0.5f)));
    }
    Routine GameAndReal() {
        begunAt = GetTime().RealTime();
        co_await Wait(1.f);
        Note("game");
        co_await WaitRealtime(1.f);
        Note("real");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            done.push_back("tick");
        }
    }
    Routine Inner() {
        co_await Wait(0.1f);
        done.push_back("inner");
    }
    Routine Outer() {
        done.push_back("outer start");
        co_await Inner();
        done.push_back("outer end");
        co_await WaitUntil([this] { return flag; });
        done.push_back("flag");
    }
    // Takes a pointer because the handle exists only once StartRoutine has returned. The first
    // NextFrame puts off reading it until the caller has stored it.
    Routine StopsItself(RoutineHandle* self) {
        co_await NextFrame();
        StopRoutine(*self);
        done.push_back("after stop");  // runs on to the next wait, never again
        co_await NextFrame();
        done.push_back("never");
    }
};

Engine& Fresh(Engine& e, float scale) {
    e.GetTime().SetTimeScale(scale);
    return e;
}

// At scale 2 the game wait of 1 s takes 0.5 s of real time and the real wait adds 1 s, hence 500
// and 1500.
TEST(Routine, GameTimeWaitsFollowTheScaleRealTimeWaitsDoNot) {
    struct Case {
        float scale;
        const char* game;
        const char* real;
    } cases[] = {
        {1.f, "game@1000", "real@2000"},
        {2.f, "game@500", "real@1500"},
        {0.5f, "game@2000", "real@3000"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.scale);
        Engine engine;
        Fresh(engine, c.scale);
        auto& w = engine.GetScene().CreateObject("w").AddComponent<Waiter>();
        w.StartRoutine(w.GameAndReal());
        // 240 ticks make 4 s of real time, enough for the slowest case, which ends at 3 s.
        for (int i = 0; i < 240; ++i) engine.Tick(1.f / 60.f);
        EXPECT_EQ(w.done, (std::vector<std::string>{c.game, c.real}));
    }
}

TEST(Routine, StopsWhenTheObjectIsDeactivatedNotWhenDisabled) {
    Engine engine;
    auto& o = engine.GetScene().CreateObject("o");
    auto& w = o.AddComponent<Waiter>();
    RoutineHandle h = w.StartRoutine(w.Forever());
    engine.Tick(0.02f);
    w.SetEnabled(false);
    engine.Tick(0.02f);
    EXPECT_EQ(w.done.size(), 2u);  // a disabled component's routines go on
    EXPECT_TRUE(w.IsRoutineRunning(h));

    o.SetActive(false);
    EXPECT_FALSE(w.IsRoutineRunning(h));
    o.SetActive(true);
    engine.Tick(0.02f);
    EXPECT_EQ(w.done.size(), 2u);  // not resumed by reactivation

    // And an inactive object cannot start one.
    o.SetActive(false);
    // The refused start returns a handle that tests false, and nothing is left registered.
    EXPECT_FALSE(w.StartRoutine(w.Forever()));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(Routine, StopsWhenTheComponentIsDestroyed) {
    Engine engine;
    auto& o = engine.GetScene().CreateObject("o");
    auto& w = o.AddComponent<Waiter>();
    w.StartRoutine(w.Forever());
    engine.GetScene().Destroy(w);
    engine.Tick(0.02f);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(Routine, NestedRoutinesAndConditions) {
    Engine engine;
    auto& w = engine.GetScene().CreateObject("o").AddComponent<Waiter>();
    w.StartRoutine(w.Outer());
    EXPECT_EQ(w.done, (std::vector<std::string>{"outer start"}));  // runs to its first wait
    // Ten ticks make 0.2 s, past the inner wait of 0.1 s. The outer routine then holds at its
    // condition until the flag is set.
    for (int i = 0; i < 10; ++i) engine.Tick(0.02f);
    EXPECT_EQ(w.done, (std::vector<std::string>{"outer start", "inner", "outer end"}));
    w.flag = true;
    engine.Tick(0.02f);
    EXPECT_EQ(w.done.back(), "flag");
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(Routine, CanStopItselfWhileRunning) {
    Engine engine;
    auto& w = engine.GetScene().CreateObject("o").AddComponent<Waiter>();
    RoutineHandle h;
    // The call returns at the routine's first wait, so h is filled in before the next tick resumes
    // it.
    h = w.StartRoutine(w.StopsItself(&h));
    for (int i = 0; i < 5; ++i) engine.Tick(0.02f);
    EXPECT_EQ(w.done, (std::vector<std::string>{"after stop"}));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

class Caller : public Component {
public:
    std::vector<float> firedAt;
    void OnCreate() override {
        RegisterCall("Fire", [this] { firedAt.push_back(GetTime().GameTime()); });
    }
};

TEST(DelayedCall, FiresInGameTimeAndCanBeReplacedOrCancelled) {
    Engine engine;
    engine.GetTime().SetTimeScale(2.f);
    auto& o = engine.GetScene().CreateObject("o");
    auto& c = o.AddComponent<Caller>();
    c.CallLater("Fire", 1.f);
    for (int i = 0; i < 15; ++i) engine.Tick(0.02f);  // 0.6 s of game time
    EXPECT_TRUE(c.firedAt.empty());
    EXPECT_TRUE(c.IsCallPending("Fire"));

    // Replaced: the pending call is cancelled and a new one set.
    c.CancelCall("Fire");
    // Set at 0.6 s of game time, so it is due at 1.6 s. The cancelled one was due at 1.0 s, which
    // the next 15 ticks pass.
    c.CallLater("Fire", 1.f);
    for (int i = 0; i < 15; ++i) engine.Tick(0.02f);  // 1.2 s: the first would have fired
    EXPECT_TRUE(c.firedAt.empty());
    o.SetActive(false);  // delayed calls run on inactive objects too
    for (int i = 0; i < 15; ++i) engine.Tick(0.02f);
    ASSERT_EQ(c.firedAt.size(), 1u);
    // The tolerance is just over one tick of game time, 0.02 s at scale 2, because a call can only
    // fire on a tick.
    EXPECT_NEAR(c.firedAt[0], 0.6f + 1.f, 0.041f);
    EXPECT_FALSE(c.IsCallPending("Fire"));

    c.CallLater("Fire", 0.5f);
    c.CancelCall("Fire");
    for (int i = 0; i < 30; ++i) engine.Tick(0.02f);
    EXPECT_EQ(c.firedAt.size(), 1u);

    // Left pending on purpose: destroying the component has to remove it from the engine's list.
    c.CallLater("Fire", 0.5f);
    engine.GetScene().Destroy(c);
    engine.Tick(0.02f);
    EXPECT_EQ(engine.Calls().Count(), 0u);
}

TEST(DelayedCall, SeveralPendingCallsFireInDueOrder) {
    Engine engine;
    auto& c = engine.GetScene().CreateObject("o").AddComponent<Caller>();
    std::vector<std::string> order;
    c.RegisterCall("A", [&] { order.push_back("A"); });
    c.RegisterCall("B", [&] { order.push_back("B"); });
    c.CallLater("A", 0.3f);
    c.CallLater("B", 0.1f);
    // A second call under the same name is added and does not replace the first. B and this A
    // share a due time, so the one set first fires first, and the A due at 0.3 s comes last.
    c.CallLater("A", 0.1f);
    for (int i = 0; i < 30; ++i) engine.Tick(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "A"}));
}

}  // namespace
}  // namespace hr::platform
