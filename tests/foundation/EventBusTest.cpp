/*
 * Checks the rules of the event bus: the order of calls, raises made inside handlers,
 * unsubscribing by object and method, and the rule that one bus at a time is the instance. The
 * listeners write to a journal that they share within a test, so the order of its entries is the
 * order of the calls.
 */
#include <gtest/gtest.h>

#include "support/BusFixture.h"

namespace hr {
namespace {

using Journal = std::vector<std::string>;

struct Listener {
    Journal* j;
    std::string name;
    // When set, Goal takes this listener's Goal handler off the bus while the raise is still going
    // on.
    Listener* removeOnRaise = nullptr;
    void Goal(int point, platform::Vec3, bool player) {
        j->push_back(name + " goal " + std::to_string(point) + (player ? " player" : " npc"));
        if (point == 3) bus().OnScore.Raise(player);  // nested raise
        if (removeOnRaise) bus().OnGoal.Unsubscribe(removeOnRaise, &Listener::Goal);
    }
    void Score(bool) { j->push_back(name + " score"); }
    void Other(int, platform::Vec3, bool) { j->push_back(name + " other"); }
};

class EventBus : public test::BusFixture {};

TEST_F(EventBus, RaiseWithNoSubscribersDoesNothing) {
    bus().OnGoal.Raise(2, {}, true);
    bus().OnShootStart.Raise();
    EXPECT_EQ(bus().OnGoal.Count(), 0u);
}

TEST_F(EventBus, HandlersRunInSubscriptionOrderAndNestedRaisesFinishFirst) {
    Journal j;
    Listener a{&j, "a"}, b{&j, "b"};
    bus().OnGoal.Subscribe(&a, &Listener::Goal);
    bus().OnGoal.Subscribe(&b, &Listener::Goal);
    bus().OnScore.Subscribe(&b, &Listener::Score);
    bus().OnGoal.Raise(3, {}, true);
    // A goal of 3 makes each Goal handler raise a score, which b hears at once. That is why "b
    // score" stands before b's own goal, which is still waiting in the outer raise.
    EXPECT_EQ(j, (Journal{"a goal 3 player", "b score", "b goal 3 player", "b score"}));
}

TEST_F(EventBus, UnsubscribingInsideARaiseTakesEffectFromTheNextRaise) {
    Journal j;
    Listener a{&j, "a"}, b{&j, "b"};
    a.removeOnRaise = &b;
    bus().OnGoal.Subscribe(&a, &Listener::Goal);
    bus().OnGoal.Subscribe(&b, &Listener::Goal);
    bus().OnGoal.Raise(2, {}, false);
    EXPECT_EQ(j, (Journal{"a goal 2 npc", "b goal 2 npc"}));  // as the list was at the start
    j.clear();
    bus().OnGoal.Raise(2, {}, false);
    EXPECT_EQ(j, (Journal{"a goal 2 npc"}));
}

TEST_F(EventBus, UnsubscribeRemovesOnlyTheSamePair) {
    Journal j;
    Listener a{&j, "a"}, b{&j, "b"};
    bus().OnGoal.Subscribe(&a, &Listener::Goal);
    bus().OnGoal.Subscribe(&a, &Listener::Other);
    bus().OnGoal.Subscribe(&b, &Listener::Goal);
    bus().OnGoal.Unsubscribe(&a, &Listener::Goal);
    bus().OnGoal.Unsubscribe(&a, &Listener::Goal);  // a second time: nothing left to remove
    bus().OnGoal.Raise(5, {}, true);
    // A subscription is the pair of object and method, so a keeps Other and b keeps its own Goal.
    EXPECT_EQ(j, (Journal{"a other", "b goal 5 player"}));
}

TEST_F(EventBus, SecondBusRemovesItselfAndTheFirstKeepsItsSubscribers) {
    Journal j;
    Listener a{&j, "a"};
    EventManagerController* first = EventManagerController::_instance.Get();
    bus().OnScore.Subscribe(&a, &Listener::Score);

    auto& other = engine.GetScene().CreateObject("AnotherBus");
    auto& second = other.AddComponent<EventManagerController>();
    EXPECT_EQ(EventManagerController::_instance.Get(), first);
    // The newcomer is marked as destroyed while it is being added, but the reference stays
    // readable until the frame that removes it.
    EXPECT_TRUE(second.IsDestroyed());
    Frames(1);
    EXPECT_EQ(other.Get<EventManagerController>(), nullptr);
    EXPECT_FALSE(other.IsDestroyed());  // only the component goes

    bus().OnScore.Raise(true);
    EXPECT_EQ(j, (Journal{"a score"}));

    // Once the first is gone, a new bus takes its place.
    engine.GetScene().Destroy(*busObject);
    Frames(1);
    EXPECT_FALSE(EventManagerController::_instance);
    auto& third = other.AddComponent<EventManagerController>();
    EXPECT_EQ(EventManagerController::_instance.Get(), &third);
}

}  // namespace
}  // namespace hr
