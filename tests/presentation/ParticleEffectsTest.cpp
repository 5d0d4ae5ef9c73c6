/*
 * Raises particle events on the bus and checks what the shared table of effect instances does with
 * them. Each effect has one instance that is moved, attached to a holder or put to sleep, and is
 * not copied for each use. Show places it at a point, Trail hangs it on a holder, TrailEnd brings
 * it home and End only switches it off. Further tests carry the table across scene changes, try a
 * table with a single entry, and parse broken templates.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/EventManagerController.h"
#include "foundation/ParticleEffects.h"
#include "foundation/ShotZones.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"
#include "platform/core/AssetError.h"
#include "platform/core/DebugLog.h"
#include "platform/particles/ParticleSystem.h"
#include "presentation/ParticlePrefabs.h"
#include "presentation/ParticlePrefabsController.h"
#include "support/BusFixture.h"

namespace hr {
namespace {

using platform::ParticleSystem;
using platform::SceneObject;
using platform::Vec3;

// Effects are visited by casting 0 to 28 to the enum, and the table must have exactly this many
// children. Adding an effect means raising this number, or the loops would miss it.
constexpr int kEffectCount = 29;

std::vector<ParticleSystem*> Systems(SceneObject& o) {
    std::vector<ParticleSystem*> out;
    // The second argument includes switched-off objects. Without it a sleeping instance would seem
    // to have no systems at all.
    o.FindAllInChildren(out, true);
    return out;
}

// The shipped table on a live bus, as every scene brings it.
class Particles : public test::BusFixture {
protected:
    Particles() {
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        // The bus has to outlive the scene change, because the table that is kept goes on
        // listening to it afterwards.
        engine.GetScene().MarkPersistent(*busObject);
        table = &platform::Resources::Instantiate(engine.GetScene(), "ParticlePrefabs");
        prefabs = table->Get<ParticlePrefabs>();
        ball = &engine.GetScene().CreateObject("Ball");
        // Placed away from the origin, so that a trail with local position zero can't be mistaken
        // for one left at the centre of the world.
        ball->GetTransform().SetPosition({1, 2, 3});
    }
    SceneObject* Of(ParticleEffects e) { return prefabs->Instance(e); }
    platform::Transform* TableTransform() { return &table->GetTransform(); }
    // The next scene brings its own table and the starter, as the shipped scenes do.
    void NextScene() {
        engine.ChangeScene("Next", [](platform::Scene& s) {
            platform::Resources::Instantiate(s, "ParticlePrefabs");
            s.CreateObject("Starter").AddComponent<ParticlePrefabsController>();
        });
        // Gives the scene change and the new starter's own start time to run before anything is
        // checked.
        Frames(2);
    }

    // These are plain pointers and fit tests that stay in one scene. Tests that cross a scene
    // change hold a Ref instead, which turns false once its object is destroyed.
    SceneObject* table = nullptr;
    ParticlePrefabs* prefabs = nullptr;
    SceneObject* ball = nullptr;
};

TEST_F(Particles, EveryEffectHasOneSleepingInstanceUnderTheTable) {
    ASSERT_NE(prefabs, nullptr);
    EXPECT_EQ(TableTransform()->ChildCount(), static_cast<size_t>(kEffectCount));
    std::set<SceneObject*> seen;
    for (int i = 0; i < kEffectCount; ++i) {
        SCOPED_TRACE(i);
        SceneObject* p = Of(static_cast<ParticleEffects>(i));
        ASSERT_NE(p, nullptr);
        // The set rejects an instance shared by two effects. With the matching child count and the
        // parent check below, effects and children pair up one to one.
        EXPECT_TRUE(seen.insert(p).second);
        EXPECT_FALSE(p->ActiveSelf());
        EXPECT_EQ(p->GetTransform().Parent(), TableTransform());
        EXPECT_FALSE(Systems(*p).empty());
    }
}

TEST_F(Particles, ShowingTwiceRestartsAtTheSecondPlace) {
    const Vec3 first{-3, 3, 6}, second{2, 3, -6};
    bus().OnParticleShow.Raise(ParticleEffects::point2, first);
    // Lets the first burst get under way, so that there are particles which the second show has to
    // clear. The two places are 13 m apart, far beyond the 0.5 m allowed below.
    Frames(10);
    bus().OnParticleShow.Raise(ParticleEffects::point2, second);
    SceneObject* p = Of(ParticleEffects::point2);
    EXPECT_TRUE(p->ActiveSelf());
    EXPECT_EQ(p->GetTransform().Position(), second);
    EXPECT_EQ(TableTransform()->ChildCount(), static_cast<size_t>(kEffectCount));
    size_t out = 0;
    // No frame has run since the second show, so these particles come from the restart itself and
    // haven't had time to spread.
    for (ParticleSystem* ps : Systems(*p))
        for (const platform::Particle& q : ps->Particles()) {
            ++out;
            EXPECT_LT(glm::length(q.position - second), 0.5f);  // nothing left of the first
        }
    // Without this check an instance with no particles would pass, since the loop above would have
    // nothing to test.
    EXPECT_GT(out, 0u);
}

// A goal's burst tells its zone: each zone has its own, and the longer the shot the more it
// throws.
TEST_F(Particles, EachZoneScoresWithABurstOfItsOwnAndTheLongerShotTheBigger) {
    std::set<ParticleEffects> kinds;
    size_t last = 0;
    for (const ShotZone& zone : kShotZones) {
        SCOPED_TRACE(zone.points);
        kinds.insert(zone.particle);
        bus().OnParticleShow.Raise(zone.particle, Vec3(0, 3, 7));
        // Each burst is counted at the same age, 20 frames, so the numbers can be compared.
        Frames(20);
        size_t out = 0;
        for (ParticleSystem* ps : Systems(*Of(zone.particle))) out += ps->Particles().size();
        // Each count has to beat the one before it, so this relies on kShotZones being listed from
        // the shortest shot to the longest.
        EXPECT_GT(out, last);
        last = out;
    }
    EXPECT_EQ(kinds.size(), kShotZones.size());
}

TEST_F(Particles, ShowAfterATrailMovesItOffTheBallButKeepsItThere) {
    bus().OnParticleTrail.Raise(ParticleEffects::ballAir, &ball->GetTransform());
    SceneObject* p = Of(ParticleEffects::ballAir);
    EXPECT_TRUE(p->ActiveSelf());
    EXPECT_EQ(p->GetTransform().Parent(), &ball->GetTransform());
    EXPECT_EQ(p->GetTransform().LocalPosition(), Vec3(0.f));
    EXPECT_EQ(p->GetTransform().LocalScale(), Vec3(1.f));

    const Vec3 at{-2, 0.5f, 4};
    bus().OnParticleShow.Raise(ParticleEffects::ballAir, at);
    EXPECT_TRUE(p->ActiveSelf());
    // Compared by distance and not for equality, because the position is stored relative to the
    // ball and rounding can creep in on the way back.
    EXPECT_LT(glm::length(p->GetTransform().Position() - at), 1e-4f);
    // Show moves the instance but doesn't detach it. It is now offset from the ball by (-3, -1.5,
    // 1) and would still travel with it.
    EXPECT_EQ(p->GetTransform().Parent(), &ball->GetTransform());
}

TEST_F(Particles, TrailEndBringsItHomeAsleep) {
    bus().OnParticleTrail.Raise(ParticleEffects::slamDunkTrail, &ball->GetTransform());
    // Unlike OnParticleEnd, this event also puts the instance back under the table, where it no
    // longer depends on the holder's lifetime.
    bus().OnParticleTrailEnd.Raise(ParticleEffects::slamDunkTrail);
    SceneObject* p = Of(ParticleEffects::slamDunkTrail);
    EXPECT_FALSE(p->ActiveSelf());
    EXPECT_EQ(p->GetTransform().Parent(), TableTransform());
}

TEST_F(Particles, EndOfATrailLeavesItAttachedUntilTheNextTrail) {
    auto& other = engine.GetScene().CreateObject("Other");
    bus().OnParticleTrail.Raise(ParticleEffects::iceBox, &ball->GetTransform());
    bus().OnParticleEnd.Raise(ParticleEffects::iceBox);
    SceneObject* p = Of(ParticleEffects::iceBox);
    EXPECT_FALSE(p->ActiveSelf());
    EXPECT_EQ(p->GetTransform().Parent(), &ball->GetTransform());

    // A new trail must both wake the instance and move it to the new holder, even though it was
    // never brought home from the old one.
    bus().OnParticleTrail.Raise(ParticleEffects::iceBox, &other.GetTransform());
    EXPECT_TRUE(p->ActiveSelf());
    EXPECT_EQ(p->GetTransform().Parent(), &other.GetTransform());
}

TEST_F(Particles, SceneChangeKeepsEveryInstanceAndOneTable) {
    platform::Ref<ParticlePrefabs> kept = prefabs;
    std::vector<platform::Ref<SceneObject>> instances;
    for (int i = 0; i < kEffectCount; ++i) instances.push_back(Of(static_cast<ParticleEffects>(i)));
    // Two effects ride on the ball and one stands free, so the change has to deal with instances
    // outside the table as well as one that is awake inside it.
    bus().OnParticleTrail.Raise(ParticleEffects::ballAir, &ball->GetTransform());
    bus().OnParticleTrail.Raise(ParticleEffects::fireBallPowerUpTrail, &ball->GetTransform());
    bus().OnParticleShow.Raise(ParticleEffects::dunk, Vec3(0, 3, 7));

    // The announcement comes before the change, while the ball still exists. It is the chance to
    // bring trails home, and the next test shows what happens without it.
    bus().OnSceneChange.Raise();
    NextScene();

    ASSERT_TRUE(kept);
    // The new scene instantiates a table of its own, so one of the two has to go. The checks on
    // kept prove that the first one stays.
    EXPECT_EQ(engine.GetScene().FindAll<ParticlePrefabs>(true).size(), 1u);
    for (int i = 0; i < kEffectCount; ++i) {
        SCOPED_TRACE(i);
        // A Ref to a destroyed instance is false, so this tells the original instance from a
        // replacement made later.
        ASSERT_TRUE(instances[i]);
        EXPECT_EQ(kept->Instance(static_cast<ParticleEffects>(i)), instances[i].Get());
        EXPECT_EQ(instances[i]->GetTransform().Parent(), &kept->GetTransform());
        EXPECT_FALSE(instances[i]->ActiveSelf());  // the new scene's starter switched all off
    }
}

TEST_F(Particles, AnInstanceLostWithItsHolderIsRemadeAtTheNextSceneStart) {
    platform::Ref<ParticlePrefabs> kept = prefabs;
    bus().OnParticleTrail.Raise(ParticleEffects::ballAir, &ball->GetTransform());
    platform::Ref<SceneObject> lost = Of(ParticleEffects::ballAir);
    NextScene();  // a change that nobody announced takes the ball and its trail

    EXPECT_FALSE(lost);
    ASSERT_TRUE(kept);
    // Looked up afresh, because the old instance died with the ball and the table now has to hand
    // out a new one.
    SceneObject* again = kept->Instance(ParticleEffects::ballAir);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->ActiveSelf());
    EXPECT_EQ(again->GetTransform().Parent(), &kept->GetTransform());
    // The full count shows that the lost instance was replaced once and that the other effects
    // gained no duplicates.
    EXPECT_EQ(kept->GetTransform().ChildCount(), static_cast<size_t>(kEffectCount));
}

TEST_F(Particles, TheStarterSwitchesEverythingOff) {
    // One effect is shown in place and one hangs on the ball, so the starter has to reach
    // instances outside the table too.
    bus().OnParticleShow.Raise(ParticleEffects::point3, Vec3(0, 3, 7));
    bus().OnParticleTrail.Raise(ParticleEffects::goldenBallPowerUpTrail, &ball->GetTransform());
    engine.GetScene().CreateObject("Starter").AddComponent<ParticlePrefabsController>();
    Frames(1);
    EXPECT_FALSE(Of(ParticleEffects::point3)->ActiveSelf());
    EXPECT_FALSE(Of(ParticleEffects::goldenBallPowerUpTrail)->ActiveSelf());
}

// A hand-made table with a single entry.
class ParticleTable : public test::BusFixture {
protected:
    ParticleTable() {
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        auto& o = engine.GetScene().CreateObject("Table");
        // The object is switched off while the component is added, so that its list is filled
        // before it wakes. Switching it on then lets it make its instance from that entry.
        o.SetActive(false);
        prefabs = &o.AddComponent<ParticlePrefabs>();
        prefabs->particlePrefabs = {
            {ParticleEffects::hoopHit, platform::Resources::Load("ParticleHoopHit"), nullptr}};
        o.SetActive(true);
    }
    ParticlePrefabs* prefabs = nullptr;
};

TEST_F(ParticleTable, AnEffectWithoutAnEntryChangesNothing) {
    // Turns the log's echo off for the requests that have no entry. No check stands between this
    // line and the one that turns it on again, so it can't be left off by an early return.
    platform::debuglog::SetEcho(false);
    auto& holder = engine.GetScene().CreateObject("Holder");
    bus().OnParticleShow.Raise(ParticleEffects::dunk, Vec3(1, 1, 1));
    bus().OnParticleTrail.Raise(ParticleEffects::ballAir, &holder.GetTransform());
    bus().OnParticleTrailEnd.Raise(ParticleEffects::ballAir);
    bus().OnParticleEnd.Raise(ParticleEffects::iceBox);
    platform::debuglog::SetEcho(true);
    EXPECT_EQ(holder.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(prefabs->GetTransform().ChildCount(), 1u);
    EXPECT_FALSE(prefabs->Instance(ParticleEffects::hoopHit)->ActiveSelf());
    // A known effect must still work after the unknown ones, so a missing entry may not upset the
    // table.
    bus().OnParticleShow.Raise(ParticleEffects::hoopHit, Vec3(0, 3, 7));
    EXPECT_TRUE(prefabs->Instance(ParticleEffects::hoopHit)->ActiveSelf());
}

TEST_F(ParticleTable, NullHolderLeavesTheInstanceAlone) {
    // Without a holder the trail request is dropped as a whole: the instance is neither woken nor
    // taken away from the table.
    bus().OnParticleTrail.Raise(ParticleEffects::hoopHit, nullptr);
    SceneObject* p = prefabs->Instance(ParticleEffects::hoopHit);
    EXPECT_FALSE(p->ActiveSelf());
    EXPECT_EQ(p->GetTransform().Parent(), &prefabs->GetTransform());
}

TEST(ParticleFiles, BrokenFieldsAreNamed) {
    RegisterGameTypes();
    platform::Assets::SetRoot(HR_SOURCE_ASSETS);
    struct Case {
        const char* component;
        const char* field;
    } cases[] = {
        {R"({"type": "ParticleSystem", "lifetime": "long"})", "lifetime"},
        {R"({"type": "ParticleSystem", "simulationSpace": "Sideways"})", "simulationSpace"},
        {R"({"type": "ParticleSystem", "bursts": [{"time": 0, "count": 1.5}]})", "count"},
        {R"({"type": "ParticleSystem", "startColor": [1, 1]})", "startColor"},
        {R"({"type": "ParticlePrefabs", "particlePrefabs": [{"effectName": "confetti"}]})",
         "effectName"},
        {R"({"type": "ParticlePrefabs", "particlePrefabs": [{"prefabFile": "NoSuchFx"}]})",
         "prefabFile"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.component);
        // Each template holds one component with one bad value, so the reported field can only be
        // that one.
        std::string text = std::string(R"({"name": "Bad", "components": [)") + c.component + "]}";
        try {
            platform::Template::Parse(text, "templates/Bad.json", "Bad");
            ADD_FAILURE() << "loaded";
        } catch (const platform::AssetError& e) {
            EXPECT_EQ(e.File(), "templates/Bad.json");
            // The path also says where the field sits, with component and list positions, so only
            // the field's own name is looked for in it.
            EXPECT_NE(e.FieldPath().find(c.field), std::string::npos) << e.what();
        }
    }
    // What was good before still loads.
    EXPECT_NE(platform::Resources::Load("ParticleHoopHit"), nullptr);
}

}  // namespace
}  // namespace hr
