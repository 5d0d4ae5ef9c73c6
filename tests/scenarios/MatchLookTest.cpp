#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "characters/CharacterManagerSC.h"
#include "characters/LookAtTarget.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "game/MatchRunner.h"
#include "platform/assets/Resources.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "presentation/CamController.h"
#include "presentation/HoopFade.h"
#include "support/ShippedAssets.h"
#include "support/TempDir.h"

namespace hr {
namespace {

using platform::Vec3;

struct Play {
    uint64_t seed;
    bool standStill;
};
// How the test's name reads in a list: the same on every build.
void PrintTo(const Play& p, std::ostream* os) {
    *os << "seed " << p.seed << (p.standStill ? ", standing still" : ", the autopilot");
}

class MatchLook : public test::OnShippedAssets<::testing::TestWithParam<Play>> {
protected:
    test::TempDir dir;
};

std::vector<Vec3> Feet() {
    std::vector<Vec3> feet;
    for (CharacterManagerSC* c :
         {GlobalVariables::playerManager.Get(), GlobalVariables::npcManager.Get()})
        if (c && c->Object().IsActiveInHierarchy()) feet.push_back(c->GetTransform().Position());
    return feet;
}

// Following play, the close-ups of a celebration and the final whistle's shots alike; and a hoop
// drawn over play fades for as long as it hides it.
TEST_P(MatchLook, ShotsStayOutOfTheBodiesAndHoopsFadeWhileTheyHidePlay) {
    MatchOptions o;
    o.seed = GetParam().seed;
    o.standStill = GetParam().standStill;
    o.dataDir = dir.Path();
    // The fade only works for a picture.
    o.onEngine = [](platform::Engine& e) { e.SetDrawn(true); };
    int frames = 0, inside = 0, wouldBeInside = 0;
    struct Runs {
        int hiding = 0, clear = 0, wrong = 0, faded = 0, hid = 0, disagree = 0;
    } runs[2];  // far, near
    o.everyFrame = [&] {
        platform::Engine* engine = platform::Engine::Current();
        platform::Camera* cam = engine ? platform::Camera::Main(engine->GetScene()) : nullptr;
        if (!cam) return;
        ++frames;
        std::vector<Vec3> feet = Feet();
        if (!OutsideBodies(cam->ViewPosition(), feet)) {
            if (++inside <= 3) ADD_FAILURE() << "inside a body at frame " << frames;
        }
        if (!OutsideBodies(cam->GetTransform().Position(), feet)) ++wouldBeInside;
        for (HoopFade* hoop : engine->GetScene().FindAll<HoopFade>()) {
            bool near = hoop->GetTransform().Position().z < 0.f;  // the camera looks up +z
            // The fade's own answer this frame, and the same question asked after the frame.
            bool hiding = hoop->hidingNow;
            Runs& r = runs[near];
            r.disagree += hiding != hoop->Hiding();
            r.hiding = hiding ? r.hiding + 1 : 0;
            r.clear = hiding ? 0 : r.clear + 1;
            // Fading takes two frames' notice and under 0.2 s; coming back 0.25 s more.
            if (r.hiding > 2 + 12 && std::abs(hoop->alpha - hoop->fadedAlpha) > 1e-4f) ++r.wrong;
            if (r.clear > 15 + 12 && hoop->alpha != 1.f) ++r.wrong;
            r.faded += hoop->alpha < 1.f;
            r.hid += hiding;
        }
    };
    MatchReport r = PlayMatch(o);
    EXPECT_TRUE(r.finished);
    EXPECT_GT(frames, 10000);
    EXPECT_EQ(inside, 0);
    RecordProperty("framesTheRigAloneWasInside", wouldBeInside);
    for (bool near : {false, true}) {
        SCOPED_TRACE(near ? "near hoop" : "far hoop");
        EXPECT_EQ(runs[near].wrong, 0) << "faded where it hides nothing, or the other way round";
        // It looks before the camera's last move of the frame: the same answer nearly always.
        EXPECT_LT(runs[near].disagree, frames / 100);
    }
    EXPECT_GT(runs[true].hid, 0) << "the near hoop never hid play: the rule went untried";
    RecordProperty("framesTheNearHoopFaded", runs[true].faded);
    RecordProperty("framesTheFarHoopFaded", runs[false].faded);
}

// The character a close-up mount films: it aims at the character itself, or at the trail holder
// that follows its hip through a dunk. Null while the camera follows play.
CharacterManagerSC* FilmedBy(const platform::Camera& cam) {
    for (platform::Transform* t = cam.GetTransform().Parent(); t; t = t->Parent()) {
        auto* look = t->Object().Get<LookAtTarget>();
        if (!look) continue;
        for (CharacterManagerSC* c :
             {GlobalVariables::playerManager.Get(), GlobalVariables::npcManager.Get()})
            if (c && (look->lookAtTransform == &c->GetTransform() ||
                      look->lookAtTransform == c->particleTrailHolder))
                return c;
    }
    return nullptr;
}

bool InView(const platform::Camera& cam, Vec3 p) {
    Vec3 v = cam.WorldToViewportPoint(p);
    return v.z > cam.nearClip && v.x >= 0.f && v.x <= 1.f && v.y >= 0.f && v.y <= 1.f;
}

// Celebrations, dunks and the final whistle's shots alike.
TEST_P(MatchLook, CloseUpsKeepTheSubjectsHeadAndBodyInView) {
    MatchOptions o;
    o.seed = GetParam().seed;
    o.standStill = GetParam().standStill;
    o.dataDir = dir.Path();
    o.onEngine = [](platform::Engine& e) { e.SetDrawn(true); };
    int frames = 0, closeUps = 0, afterWhistle = 0, lost = 0, rigAloneLost = 0;
    o.everyFrame = [&] {
        platform::Engine* engine = platform::Engine::Current();
        platform::Camera* cam = engine ? platform::Camera::Main(engine->GetScene()) : nullptr;
        if (!cam) return;
        ++frames;
        CharacterManagerSC* subject = FilmedBy(*cam);
        if (!subject) return;
        ++closeUps;
        afterWhistle += GlobalVariables::gameOver;
        platform::Transform* head = subject->hip->Find("Spine/Chest/Neck/Head");
        ASSERT_NE(head, nullptr);
        auto shows = [&] {
            return InView(*cam, head->Position()) && InView(*cam, subject->hip->Position());
        };
        if (!shows() && ++lost <= 3)
            ADD_FAILURE() << "the subject is out of frame at frame " << frames;
        Vec3 shift = cam->viewShift;
        cam->viewShift = Vec3(0.f);
        rigAloneLost += !shows();
        cam->viewShift = shift;
    };
    MatchReport r = PlayMatch(o);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(lost, 0);
    EXPECT_GT(closeUps - afterWhistle, 0) << "no celebration close-up: the rule went untried";
    EXPECT_GT(afterWhistle, 0) << "the final whistle's close-up went untried";
    RecordProperty("closeUpFrames", closeUps);
    RecordProperty("framesTheRigAloneLostTheSubject", rigAloneLost);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MatchLook,
                         ::testing::Values(Play{1, false}, Play{2, false}, Play{3, false},
                                           Play{4, false}, Play{3, true}, Play{6, true}),
                         [](const auto& info) {
                             return (info.param.standStill ? "StandingStill" : "Autopilot") +
                                    std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace hr
