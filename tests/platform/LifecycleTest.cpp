/*
 * Checks the order in which the engine calls hooks on components and systems, and the scene rules
 * that decide who gets them: activation, parenting, destruction, scene change, cloning and lookup.
 * A typical test builds an Engine, attaches probes that append "label:hook" strings to a shared
 * Journal, calls Tick, and compares the whole journal with an expected sequence. Comparing whole
 * sequences catches a hook that is missing, extra or out of place. The journal is cleared between
 * steps so that a comparison covers just the step before it, which means a clear moved or dropped
 * changes what a test proves.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/Probe.h"

namespace hr::platform {
namespace {

using test::Probe;
using Journal = std::vector<std::string>;

// Logs where each engine phase falls within the frame.
class PhaseLogger : public EngineSystem {
public:
    explicit PhaseLogger(Journal* j) : j_(j) {}
    void Input(Engine&) override { j_->push_back("system:Input"); }
    void PhysicsStep(Engine&, float) override { j_->push_back("system:PhysicsStep"); }
    void AnimationUpdate(Engine&, float) override { j_->push_back("system:Animation"); }
    void Render(Engine&) override { j_->push_back("system:Render"); }
    void SceneActivation(Engine&) override { j_->push_back("system:SceneActivation"); }

private:
    // Borrowed, not owned: the journal must live as long as hooks can still fire.
    Journal* j_;
};

// A service with nothing to do, made on first use.
class IdleService : public EngineSystem {
public:
    // The engine argument is required, because the service is built by the engine itself and not
    // by the test.
    explicit IdleService(Engine&) {}
};

// Adds a delayed call and a coroutine to the probe, both started from OnFirstFrame, so their place
// among the ordinary hooks shows up in the journal.
class RoutineProbe : public Probe {
public:
    using Probe::Probe;
    // The base hook runs first so that its own line is logged before anything started here.
    void OnFirstFrame() override {
        Probe::OnFirstFrame();
        RegisterCall("Later", [this] { Log("delayed call"); });
        // A delay of zero does not mean an immediate call: the line lands after OnFrame of the
        // same tick, not inside OnFirstFrame. The name must match the one registered just above.
        CallLater("Later", 0.f);
        StartRoutine(Body());
    }
    Routine Body() {
        // Suspends past the tick that started the routine, so the first tick logs no "routine"
        // line and the second one does.
        co_await NextFrame();
        Log("routine");
    }
};

TEST(Lifecycle, HooksRunInFrameOrder) {
    Journal j;  // outlives the engine, which logs into it as it goes
    Engine engine;
    PhaseLogger phases(&j);
    engine.AddSystem(&phases);
    auto& o = engine.GetScene().CreateObject("a");
    o.AddComponent<RoutineProbe>(&j, "a");
    EXPECT_EQ(j, (Journal{"a:OnCreate", "a:OnActivate"}));  // before AddComponent returns

    j.clear();
    engine.Tick(0.02f);  // one physics step
    // In the physics phase components run before the system, and the delayed call falls between
    // OnFrame and the animation phase.
    EXPECT_EQ(j, (Journal{"system:Input", "a:OnFirstFrame", "a:OnPhysicsStep", "system:PhysicsStep",
                          "a:OnFrame", "a:delayed call", "system:Animation", "a:OnAfterFrame",
                          "system:Render", "system:SceneActivation"}));

    j.clear();
    // The routine started in the first tick is still waiting here and would log in the next one.
    // The expected journal has no "a:routine", so destroying the object also stops its routine.
    engine.GetScene().Destroy(o);
    engine.Tick(0.02f);
    // A destroyed component gets no more hooks; it goes at the end of the frame.
    EXPECT_EQ(j, (Journal{"system:Input", "system:PhysicsStep", "system:Animation", "system:Render",
                          "a:OnDeactivate", "a:OnDestroy", "system:SceneActivation"}));
}

TEST(Lifecycle, RoutineStepsAfterOnFrameOfTheNextFrame) {
    Journal j;  // outlives the engine, which logs into it as it goes
    Engine engine;
    engine.GetScene().CreateObject("a").AddComponent<RoutineProbe>(&j, "a");
    engine.Tick(0.02f);
    // Drops the creation hooks and the first frame, in which the routine merely started.
    j.clear();
    engine.Tick(0.02f);
    EXPECT_EQ(j, (Journal{"a:OnPhysicsStep", "a:OnFrame", "a:routine", "a:OnAfterFrame"}));
}

TEST(Lifecycle, InactiveObjectWaitsForActivation) {
    Journal j;  // outlives the engine, which logs into it as it goes
    Engine engine;
    auto& o = engine.GetScene().CreateObject("a");
    // Must come before AddComponent: on an active object OnCreate would run inside that call.
    o.SetActive(false);
    o.AddComponent<Probe>(&j, "a");
    engine.Tick(0.02f);
    EXPECT_TRUE(j.empty());

    // Both hooks run inside SetActive, without waiting for a tick.
    o.SetActive(true);
    EXPECT_EQ(j, (Journal{"a:OnCreate", "a:OnActivate"}));
    j.clear();
    engine.Tick(0.02f);
    EXPECT_EQ(j.front(), "a:OnFirstFrame");

    j.clear();
    // Switching off and on between two ticks is not merged into nothing: both hooks are logged.
    o.SetActive(false);
    o.SetActive(true);
    engine.Tick(0.02f);
    // Created and started once only.
    EXPECT_EQ(j, (Journal{"a:OnDeactivate", "a:OnActivate", "a:OnPhysicsStep", "a:OnFrame",
                          "a:OnAfterFrame"}));
}

// The object's active flag and the component's enabled flag act separately: an active object is
// enough for OnCreate, while OnActivate and the frame hooks need both.
TEST(Lifecycle, DisabledComponentIsCreatedButNotActivated) {
    Journal j;  // outlives the engine, which logs into it as it goes
    Engine engine;
    auto& o = engine.GetScene().CreateObject("a");
    o.SetActive(false);
    auto& p = o.AddComponent<Probe>(&j, "a");
    // Disabled while the object is still inactive, so the component has had no hook at all when
    // the object is switched on.
    p.SetEnabled(false);
    o.SetActive(true);
    engine.Tick(0.02f);
    EXPECT_EQ(j, (Journal{"a:OnCreate"}));

    j.clear();
    // The earlier tick did not use up OnFirstFrame, since the component was disabled then; it
    // comes in the first tick after enabling.
    p.SetEnabled(true);
    engine.Tick(0.02f);
    EXPECT_EQ(j, (Journal{"a:OnActivate", "a:OnFirstFrame", "a:OnPhysicsStep", "a:OnFrame",
                          "a:OnAfterFrame"}));
}

TEST(Lifecycle, ParentActivationReachesChildrenAndKeepsTheirOwnFlag) {
    Journal j;  // outlives the engine, which logs into it as it goes
    Engine engine;
    Scene& s = engine.GetScene();
    auto& parent = s.CreateObject("parent");
    auto& child = s.CreateObject("child", &parent.GetTransform());
    auto& off = s.CreateObject("off", &parent.GetTransform());
    child.AddComponent<Probe>(&j, "child");
    // Switched off by its own flag before it gets a probe, so "off" should log nothing when the
    // parent changes.
    off.SetActive(false);
    off.AddComponent<Probe>(&j, "off");
    j.clear();

    // The child's own flag stays true while its state in the hierarchy turns false. That kept flag
    // is what lets it come back when the parent does.
    parent.SetActive(false);
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(j, (Journal{"child:OnDeactivate"}));

    j.clear();
    parent.SetActive(true);
    EXPECT_EQ(j, (Journal{"child:OnActivate"}));
    EXPECT_FALSE(off.IsActiveInHierarchy());

    // Reparenting under an inactive parent deactivates too.
    auto& hidden = s.CreateObject("hidden");
    hidden.SetActive(false);
    j.clear();
    // The child goes from an active parent to an inactive one, and the hook fires inside SetParent
    // with no tick.
    child.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(j, (Journal{"child:OnDeactivate"}));
}

// Creates one object from inside OnFrame, while the engine is in the middle of running that hook
// for the scene.
class Spawner : public Probe {
public:
    using Probe::Probe;
    void OnFrame() override {
        Probe::OnFrame();
        // Without this flag a new "late" object would appear each frame and the expected journal
        // would not hold.
        if (!spawned) {
            spawned = true;
            GetScene().CreateObject("late").AddComponent<Probe>(JournalPtr(), "late");
        }
    }
    bool spawned = false;
};

TEST(Lifecycle, ComponentMadeDuringAFrameStartsNextFrame) {
    Journal j;  // outlives the engine, which logs into it as it goes
    Engine engine;
    engine.GetScene().CreateObject("s").AddComponent<Spawner>(&j, "s");
    engine.Tick(0.02f);
    j.clear();
    engine.Tick(0.02f);
    // OnFirstFrame for "late" shows up only in this second tick, ahead of the physics hooks. In
    // the later phases "s" stays before "late", which was created after it.
    EXPECT_EQ(j, (Journal{"late:OnFirstFrame", "s:OnPhysicsStep", "late:OnPhysicsStep", "s:OnFrame",
                          "late:OnFrame", "s:OnAfterFrame", "late:OnAfterFrame"}));
}

// Has only one of the frame-loop hooks.
class FrameOnly : public Component {
public:
    explicit FrameOnly(Journal* j) : j_(j) {}
    void OnFrame() override { j_->push_back("frameOnly:OnFrame"); }

private:
    Journal* j_;
};

TEST(Lifecycle, HooksKeepCreationOrderWhenSomeComponentsLackThem) {
    Journal j;  // outlives the engine, which logs into it as it goes
    Engine engine;
    Scene& s = engine.GetScene();
    s.CreateObject("a").AddComponent<Probe>(&j, "a");
    auto& mixed = s.CreateObject("b");
    mixed.AddComponent<FrameOnly>(&j);
    auto& c = mixed.AddComponent<Probe>(&j, "c");
    // FrameOnly appears once, between "a" and "c", because it was added before "c" on the same
    // object. Lacking the other hooks must not shift its neighbours.
    const Journal steady{"a:OnPhysicsStep", "c:OnPhysicsStep", "a:OnFrame",     "frameOnly:OnFrame",
                         "c:OnFrame",       "a:OnAfterFrame",  "c:OnAfterFrame"};
    for (int frame = 0; frame < 3; ++frame) {
        j.clear();
        engine.Tick(0.02f);
        // Only the first of the three frames logs OnFirstFrame; removing it lets one expected list
        // serve them all.
        std::erase_if(j, [](const std::string& l) { return l.ends_with("OnFirstFrame"); });
        EXPECT_EQ(j, steady) << "frame " << frame;
    }
    // "d" is added while "c" is disabled. If enabling put "c" at the end of the order, it would
    // run after "d"; the expected journal keeps it ahead.
    c.SetEnabled(false);
    mixed.AddComponent<Probe>(&j, "d");
    c.SetEnabled(true);
    // This tick takes up the OnFirstFrame of "d", so the next one shows a steady frame.
    engine.Tick(0.02f);
    j.clear();
    engine.Tick(0.02f);
    EXPECT_EQ(j, (Journal{"a:OnPhysicsStep", "c:OnPhysicsStep", "d:OnPhysicsStep", "a:OnFrame",
                          "frameOnly:OnFrame", "c:OnFrame", "d:OnFrame", "a:OnAfterFrame",
                          "c:OnAfterFrame", "d:OnAfterFrame"}));
}

TEST(Lifecycle, RefReadsNullOnceTheTargetIsGone) {
    Journal j;  // outlives the engine, which logs into it as it goes
    Engine engine;
    Scene& s = engine.GetScene();
    auto& parent = s.CreateObject("parent");
    auto& child = s.CreateObject("child", &parent.GetTransform());
    // Four references of different static types watch the same subtree, the last one converted
    // from a Ref to the derived type. Each must turn null by itself.
    Ref<Probe> probe = &child.AddComponent<Probe>(&j, "c");
    Ref<SceneObject> obj = &child;
    Ref<Transform> tr = &child.GetTransform();
    Ref<Component> base = probe;

    s.Destroy(parent);
    // Destruction waits for the end of the frame.
    EXPECT_TRUE(probe);
    // Destroying the parent marks the child at once. Until the tick ends, references still resolve
    // but Find already skips the component, so a non-null Ref does not mean the target is still in
    // use.
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_EQ(s.Find<Probe>(), nullptr);
    engine.Tick(0.02f);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(tr);
    EXPECT_FALSE(base);
    EXPECT_EQ(probe.Get(), nullptr);
}

TEST(Lifecycle, DestroyingOneComponentLeavesItsObject) {
    Journal j;  // outlives the engine, which logs into it as it goes
    Engine engine;
    auto& o = engine.GetScene().CreateObject("o");
    auto& a = o.AddComponent<Probe>(&j, "a");
    Ref<Probe> b = &o.AddComponent<Probe>(&j, "b");
    engine.Tick(0.02f);
    j.clear();
    // Passing the component, not its object, limits the destruction to that component.
    engine.GetScene().Destroy(a);
    engine.Tick(0.02f);
    EXPECT_EQ(o.Get<Probe>(), b.Get());
    EXPECT_EQ(o.Components().size(), 1u);
    // "a" gets no frame hooks in this tick, and its teardown comes after "b" has finished the
    // frame.
    EXPECT_EQ(j, (Journal{"b:OnPhysicsStep", "b:OnFrame", "b:OnAfterFrame", "a:OnDeactivate",
                          "a:OnDestroy"}));
}

TEST(Lifecycle, SceneChangeKeepsOnlyPersistentObjects) {
    Journal j;  // outlives the engine, which logs into it as it goes
    Engine engine;
    Scene& s = engine.GetScene();
    auto& keep = s.CreateObject("keep");
    auto& keptChild = s.CreateObject("keptChild", &keep.GetTransform());
    keptChild.AddComponent<Probe>(&j, "kept");
    // Marking the root is enough: the child below it, with its probe, survives too.
    s.MarkPersistent(keep);
    auto& inner = s.CreateObject("inner", &s.CreateObject("match").GetTransform());
    inner.AddComponent<Probe>(&j, "match");
    auto& moved = s.CreateObject("moved", &inner.GetTransform());
    moved.GetTransform().SetPosition({1, 2, 3});
    // "moved" sits two levels below "match", which the scene change removes. Detaching it saves it
    // from going with that tree, and its world position stays the same.
    s.MarkPersistent(moved);  // a child is made a root first
    EXPECT_EQ(moved.GetTransform().Parent(), nullptr);
    EXPECT_EQ(moved.GetTransform().Position(), Vec3(1, 2, 3));

    bool built = false;
    engine.ChangeScene("Level", [&](Scene& scene) {
        built = true;
        // The build callback sees a scene already cleared of the old objects, with the persistent
        // ones still in it.
        EXPECT_EQ(scene.FindObject("match"), nullptr);
        EXPECT_NE(scene.FindObject("keep"), nullptr);
    });
    engine.Tick(0.02f);
    EXPECT_TRUE(built);
    // The same Scene object is reused under a new name, so the reference taken before the change
    // still works.
    EXPECT_EQ(s.Name(), "Level");
    EXPECT_EQ(s.FindObject("inner"), nullptr);
    EXPECT_NE(s.FindObject("keptChild"), nullptr);
    EXPECT_NE(s.FindObject("moved"), nullptr);
    EXPECT_NE(std::find(j.begin(), j.end(), "match:OnDestroy"), j.end());
    EXPECT_EQ(std::find(j.begin(), j.end(), "kept:OnDestroy"), j.end());
}

// Holds references inside and outside its template.
class Linked : public Component {
public:
    Linked(const Linked&) = default;
    // Declaring the copy constructor suppresses the implicit default one, which AddComponent with
    // no arguments needs.
    Linked() = default;
    SceneObject* inside = nullptr;
    Linked* sibling = nullptr;
    SceneObject* outside = nullptr;
    Vec3 seenAtCreate{0.f};
    bool activeAtCreate = false;
    // Records the position at the moment of creation, so the test can tell whether a copy was
    // placed before or after its hooks ran.
    void OnCreate() override {
        seenAtCreate = GetTransform().Position();
        activeAtCreate = Object().IsActiveInHierarchy();
    }
    // The copy begins with the template's pointers. Map turns a pointer into the template's tree
    // into its counterpart in the copy, and gives back unchanged a pointer to something outside.
    void RemapReferences(const CloneMap& map) override {
        inside = map.Map(inside);
        sibling = map.Map(sibling);
        outside = map.Map(outside);
    }
};

TEST(Lifecycle, InstantiateCopiesTheTreeAndRunsCreationFirst) {
    Journal j;  // outlives the engine, which logs into it as it goes
    Engine engine;
    Scene& s = engine.GetScene();
    auto& world = s.CreateObject("world");
    auto& original = s.CreateObject("template");
    original.tag = "Ball";
    original.layer = 5;
    auto& hand = s.CreateObject("hand", &original.GetTransform());
    hand.GetTransform().SetLocalPosition({0, 1, 0});
    auto& off = s.CreateObject("off", &original.GetTransform());
    off.SetActive(false);
    off.AddComponent<Probe>(&j, "off");
    auto& a = original.AddComponent<Linked>();
    auto& b = hand.AddComponent<Linked>();
    a.inside = &hand;
    a.sibling = &b;
    a.outside = &world;
    original.AddComponent<Probe>(&j, "copy");
    original.SetActive(false);  // a template held inactive
    j.clear();

    auto& parent = s.CreateObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    // The template is active again before it is copied, so the copy's hooks run within
    // Instantiate. The clear that follows drops the template's own hooks.
    original.SetActive(true);
    j.clear();
    // The position is in world space even though a parent is given: under a parent at x = 10 the
    // copy still ends up at x = 3, where a local reading would give 13.
    SceneObject& copy = s.Instantiate(original, &parent.GetTransform(), {3, 0, 4}, IdentityQuat());
    // The copy of "off" logs nothing: it inherits the inactive flag, so its probe is not created
    // yet.
    EXPECT_EQ(j, (Journal{"copy:OnCreate", "copy:OnActivate"}));

    auto* ca = copy.Get<Linked>();
    ASSERT_NE(ca, nullptr);
    EXPECT_NE(ca, &a);
    EXPECT_EQ(copy.tag, "Ball");
    EXPECT_EQ(copy.layer, 5);
    EXPECT_EQ(copy.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(ca->seenAtCreate, Vec3(3, 0, 4));  // placed before its hooks ran
    EXPECT_EQ(ca->inside, &copy.GetTransform().Find("hand")->Object());
    EXPECT_EQ(ca->sibling, copy.GetTransform().Find("hand")->Object().Get<Linked>());
    EXPECT_EQ(ca->outside, &world);  // outside the tree: kept
    // The hand keeps its local offset: (3, 0, 4) plus (0, 1, 0) gives (3, 1, 4).
    EXPECT_EQ(copy.GetTransform().Find("hand")->Position(), Vec3(3, 1, 4));
    auto* copiedOff = copy.GetTransform().Find("off");
    ASSERT_NE(copiedOff, nullptr);
    EXPECT_FALSE(copiedOff->Object().IsActiveInHierarchy());
}

TEST(Lifecycle, FindHonoursInactiveObjects) {
    Journal j;  // outlives the engine, which logs into it as it goes
    Engine engine;
    Scene& s = engine.GetScene();
    auto& root = s.CreateObject("root");
    auto& hidden = s.CreateObject("hidden", &root.GetTransform());
    hidden.AddComponent<Probe>(&j, "h");
    hidden.SetActive(false);
    auto& shown = s.CreateObject("shown");
    shown.AddComponent<Probe>(&j, "s");

    EXPECT_EQ(s.Find<Probe>()->Label(), "s");
    EXPECT_EQ(s.Find<Probe>(true)->Label(), "h");
    EXPECT_EQ(s.FindAll<Probe>().size(), 1u);
    EXPECT_EQ(s.FindAll<Probe>(true).size(), 2u);
    EXPECT_EQ(root.FindInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.FindInChildren<Probe>(true)->Label(), "h");
    // The search upward begins at the object itself and finds its probe although the object is
    // inactive and no flag is passed.
    EXPECT_EQ(hidden.FindInParents<Probe>()->Label(), "h");
    EXPECT_EQ(s.FindObject("hidden"), nullptr);
    EXPECT_EQ(s.FindObject("hidden", true), &hidden);
}

// A final type: FindAll answers it from the scene's list of that type, not by a walk.
class Mark final : public Component {
public:
    explicit Mark(int n = 0) : n(n) {}
    int n;
};

// Finds whoever is destroyed with it, while the scene is freeing what went before.
class MarkCounter : public Component {
public:
    explicit MarkCounter(std::vector<int>* seen) : seen_(seen) {}
    void OnDestroy() override {
        // Asks for inactive marks too, so a mark left out of the result is missing because it is
        // being destroyed, not because it is hidden.
        for (Mark* m : GetScene().FindAll<Mark>(true)) seen_->push_back(m->n);
    }

private:
    std::vector<int>* seen_;
};

std::vector<int> Marks(const Scene& s, bool includeInactive) {
    std::vector<int> out;
    for (Mark* m : s.FindAll<Mark>(includeInactive)) out.push_back(m->n);
    return out;
}

// The walk over every object that FindAll does for other types.
std::vector<int> WalkedMarks(const Scene& s, bool includeInactive) {
    std::vector<int> out;
    // Component is not final, so this query takes the walk and gives an independent answer to
    // check the list against.
    for (Component* c : s.FindAll<Component>(includeInactive))
        if (auto* m = dynamic_cast<Mark*>(c)) out.push_back(m->n);
    return out;
}

TEST(Lifecycle, FindAllOfAFinalTypeKeepsUpWithTheScene) {
    Engine engine;
    Scene& s = engine.GetScene();
    // Compares the list with the expected numbers and with the walk, in order, then repeats the
    // walk comparison for active objects alone. Calling it after each change also means the list
    // has been asked for before the next change, so it has to be kept up to date.
    auto same = [&](const char* step, std::vector<int> want) {
        SCOPED_TRACE(step);
        EXPECT_EQ(Marks(s, true), want);
        EXPECT_EQ(Marks(s, true), WalkedMarks(s, true));
        EXPECT_EQ(Marks(s, false), WalkedMarks(s, false));
    };
    auto& a = s.CreateObject("a");
    a.AddComponent<Mark>(1);
    auto& b = s.CreateObject("b");
    b.AddComponent<Mark>(2);
    same("first ask", {1, 2});

    a.AddComponent<Mark>(3);  // later, on the older object: found in the object's order
    auto& c = s.CreateObject("c", &b.GetTransform());
    c.AddComponent<Mark>(4);
    same("added", {1, 3, 2, 4});

    // Hides mark 2 and, through the parent, mark 4 on "c"; marks 1 and 3 remain for the query that
    // skips inactive objects.
    b.SetActive(false);
    same("hidden with its child", {1, 3, 2, 4});
    EXPECT_EQ(Marks(s, false), (std::vector<int>{1, 3}));
    b.SetActive(true);

    // Copies "b" together with "c", so the new marks start as 2 and 4. They are renumbered 5 and 6
    // to tell them from the originals.
    SceneObject& copy = s.Instantiate(b);
    copy.Get<Mark>()->n = 5;
    copy.GetTransform().Children()[0]->Object().Get<Mark>()->n = 6;
    same("copied", {1, 3, 2, 4, 5, 6});

    // "a" holds marks 1 and 3, and Get returns 1. It must leave the results at once, and freeing
    // it in the tick must not change them again.
    s.Destroy(*a.Get<Mark>());
    same("destroyed, not yet freed", {3, 2, 4, 5, 6});
    engine.Tick(0.02f);
    same("freed", {3, 2, 4, 5, 6});

    // An object made during a build is found straight away, and aborting the build removes it
    // without a tick.
    s.BeginBuild();
    s.CreateObject("built").AddComponent<Mark>(7);
    same("in a build", {3, 2, 4, 5, 6, 7});
    s.AbortBuild();
    same("build thrown away", {3, 2, 4, 5, 6});

    std::vector<int> seen;
    copy.AddComponent<MarkCounter>(&seen);
    // Mark 3 is destroyed first, then the copy with 5 and 6, so the counter's OnDestroy queries
    // the list while the scene is partway through freeing. Only 2 and 4 may be seen.
    s.Destroy(*a.Get<Mark>());
    s.Destroy(copy);
    engine.Tick(0.02f);
    EXPECT_EQ(seen, (std::vector<int>{2, 4}));  // neither the freed mark nor the dying copy's
    same("all gone", {2, 4});
}

TEST(Lifecycle, AServiceMadeAfterAFailedLookUpIsFound) {
    Engine engine;
    // The failed lookup comes first on purpose: a remembered "not found" would hide the service
    // created next. Later requests must return that same instance, not a second one.
    EXPECT_EQ(engine.FindService<IdleService>(), nullptr);
    auto& made = engine.Service<IdleService>();
    EXPECT_EQ(engine.FindService<IdleService>(), &made);
    EXPECT_EQ(&engine.Service<IdleService>(), &made);
}

}  // namespace
}  // namespace hr::platform
