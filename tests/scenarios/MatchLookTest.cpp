#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "characters/CharacterManagerSC.h"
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

INSTANTIATE_TEST_SUITE_P(Seeds, MatchLook,
                         ::testing::Values(Play{1, false}, Play{2, false}, Play{3, false},
                                           Play{4, false}, Play{3, true}, Play{6, true}),
                         [](const auto& info) {
                             return (info.param.standStill ? "StandingStill" : "Autopilot") +
                                    std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace hr
