/*
 * Checks the static helpers for input, angles, percentages, looks and the internet status. The
 * numeric ones are tried on tables of inputs and results, while the look changers read and write
 * the GlobalVariables, so each test sets the counts and indices it relies on first. Random choices
 * are repeated until the set of results seen can be compared with the set allowed.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/Config.h"
#include "foundation/Utilities.h"
#include "platform/net/Reachability.h"
#include "platform/storage/SettingsStore.h"
#include "support/BusFixture.h"

namespace hr {
namespace {

using platform::Vec3;

class UtilitiesTest : public test::BusFixture {};

TEST_F(UtilitiesTest, NumericHelpers) {
    struct Mag {
        float h, v, want;
    } mags[] = {{1, 1, 1}, {0.5f, 0, 0.25f}, {0, -0.5f, 0.25f}, {0.6f, 0.8f, 1}, {0, 0, 0}};
    for (auto m : mags) EXPECT_FLOAT_EQ(Utilities::GetInputMagnitude(m.h, m.v), m.want) << m.h;

    // Height does not count: 3 along x and 4 along z give 5, although the points are also 5 apart
    // in y.
    EXPECT_FLOAT_EQ(Utilities::CalculateDistance2D({0, 5, 0}, {3, 0, 4}), 5.f);
    EXPECT_FLOAT_EQ(Utilities::CalculateDistance2D({1, 0, 1}, {1, 9, 1}), 0.f);

    // Degrees from +x towards +y, with negative angles raised by 360, so straight down is 270 and
    // not -90. z is ignored, and a direction without length gives 0.
    struct Angle {
        Vec3 dir;
        float want;
    } angles[] = {
        {{0, -1, 0}, 270}, {{0, 0, 0}, 0},    {{1, 0, 0}, 0},         {{0, 1, 0}, 90},
        {{-1, 0, 0}, 180}, {{1, -1, 0}, 315}, {{0.000001f, 0, 0}, 0}, {{0, 0, 5}, 0},
    };
    for (auto a : angles)
        EXPECT_NEAR(Utilities::GetAngleFromVectorFloat(a.dir), a.want, 1e-4f) << a.want;

    // The share is cut to a whole number, so 2 of 3 is 66. No tries gives -1 in place of a
    // division by zero, and 5 successes in 2 tries stay at 250.
    struct Pct {
        int tries, successes, want;
    } pcts[] = {
        {3, 1, 33}, {0, 5, -1}, {0, 0, -1}, {4, 3, 75}, {3, 3, 100}, {2, 5, 250}, {3, 2, 66},
    };
    for (auto p : pcts)
        EXPECT_EQ(Utilities::GetPercentage(p.tries, p.successes), p.want)
            << p.successes << "/" << p.tries;
}

TEST_F(UtilitiesTest, InputRotationIsRelativeToTheFlattenedCamera) {
    auto& cam = engine.GetScene().CreateObject("cam");
    auto& me = engine.GetScene().CreateObject("me");
    me.GetTransform().SetRotation(platform::EulerDegrees({0, 45, 0}));
    // Camera looking down at the court along +z.
    cam.GetTransform().SetRotation(platform::LookRotation({0, -1, 1}));
    struct Case {
        float h, v;
        Vec3 facing;
    } cases[] = {{0, 1, {0, 0, 1}}, {1, 0, {1, 0, 0}}, {-1, 0, {-1, 0, 0}}, {0, -0.3f, {0, 0, -1}}};
    for (auto c : cases) {
        Vec3 f = Utilities::GetInputRotation(c.h, c.v, cam.GetTransform(), me.GetTransform()) *
                 platform::kForward;
        EXPECT_NEAR(glm::distance(f, c.facing), 0.f, 1e-4f) << c.h << "," << c.v;
    }
    // No stick, or a camera looking straight down: keep facing the same way.
    platform::Quat none = Utilities::GetInputRotation(0, 0, cam.GetTransform(), me.GetTransform());
    EXPECT_NEAR(glm::dot(none, me.GetTransform().Rotation()), 1.f, 1e-5f);
    // Flattening this view leaves no direction to steer by. LookRotation gets its own up vector
    // because the usual one would lie along the view.
    cam.GetTransform().SetRotation(platform::LookRotation({0, -1, 0}, {0, 0, 1}));
    platform::Quat down = Utilities::GetInputRotation(1, 1, cam.GetTransform(), me.GetTransform());
    // The absolute value is taken because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(down, me.GetTransform().Rotation())), 1.f, 1e-5f);
}

TEST_F(UtilitiesTest, ChangeCharacterWrapsAndStoresThePlayersLook) {
    GlobalVariables::characterTypeCount = 4;
    struct Case {
        int ind, want;
    } cases[] = {{4, 0}, {-1, 3}, {2, 2}, {0, 0}, {3, 3}};
    // With four looks, 4 wraps to 0 and -1 to 3, while 0 to 3 stay as they are.
    for (auto c : cases) {
        GlobalVariables::playerCharacterInd = c.ind;
        Utilities::ChangeCharacter(true, engine.Settings());
        EXPECT_EQ(GlobalVariables::playerCharacterInd, c.want) << c.ind;
        // The fallback -9 is no possible look, so a value that was not stored cannot pass.
        EXPECT_EQ(engine.Settings()->GetInt(Config::PP_selectedPlayerInd, -9), c.want);
    }
}

TEST_F(UtilitiesTest, OpponentLookDiffersFromThePlayersAndNeverHangs) {
    GlobalVariables::characterTypeCount = 3;
    GlobalVariables::playerCharacterInd = 1;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        Utilities::ChangeCharacter(false);
        seen.insert(GlobalVariables::npcCharacterInd);
    }
    // Of three looks the player has 1, so both others must turn up and 1 must not.
    EXPECT_EQ(seen, (std::set<int>{0, 2}));

    // With one look or none there is no different one to find, and drawing until one differs would
    // not end. The index starts at 5 to show that 0 was really written.
    for (int count : {1, 0}) {
        GlobalVariables::characterTypeCount = count;
        GlobalVariables::playerCharacterInd = 0;
        GlobalVariables::npcCharacterInd = 5;
        Utilities::ChangeCharacter(false);
        EXPECT_EQ(GlobalVariables::npcCharacterInd, 0) << count;
    }
}

TEST_F(UtilitiesTest, ChangeBallNeverDrawsTheLastLook) {
    GlobalVariables::ballTypeCount = 4;
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        Utilities::ChangeBall();
        seen.insert(GlobalVariables::ballInd);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    GlobalVariables::ballTypeCount = 1;
    Utilities::ChangeBall();
    EXPECT_EQ(GlobalVariables::ballInd, 0);
}

TEST_F(UtilitiesTest, InternetStatusCanBeForcedOffline) {
    platform::Reachability::ForceOffline(true);
    EXPECT_FALSE(Utilities::InternetStatus());
    platform::Reachability::ForceOffline(false);
    // Unforced, the answer depends on the machine running the test, so it is compared with the
    // platform's own.
    EXPECT_EQ(Utilities::InternetStatus(), platform::Reachability::IsReachable());
}

}  // namespace
}  // namespace hr
