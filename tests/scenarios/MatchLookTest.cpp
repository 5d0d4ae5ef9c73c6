#include <gtest/gtest.h>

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
#include "support/TempDir.h"

namespace hr {
namespace {

using platform::Vec3;

struct Play {
    uint64_t seed;
    bool standStill;
};

class MatchLook : public ::testing::TestWithParam<Play> {
protected:
    void SetUp() override {
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        platform::debuglog::SetEcho(false);
    }
    void TearDown() override { platform::debuglog::SetEcho(true); }
    test::TempDir dir;
};

std::vector<Vec3> Feet() {
    std::vector<Vec3> feet;
    for (CharacterManagerSC* c :
         {GlobalVariables::playerManager.Get(), GlobalVariables::npcManager.Get()})
        if (c && c->Object().IsActiveInHierarchy()) feet.push_back(c->GetTransform().Position());
    return feet;
}

// Following play, the close-ups of a celebration and the final whistle's shots alike.
TEST_P(MatchLook, EveryShotIsTakenFromOutsideTheBodies) {
    MatchOptions o;
    o.seed = GetParam().seed;
    o.standStill = GetParam().standStill;
    o.dataDir = dir.Path();
    int frames = 0, inside = 0, wouldBeInside = 0;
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
    };
    MatchReport r = PlayMatch(o);
    EXPECT_TRUE(r.finished);
    EXPECT_GT(frames, 10000);
    EXPECT_EQ(inside, 0);
    RecordProperty("framesTheRigAloneWasInside", wouldBeInside);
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
