/*
 * Checks curve values against numbers worked out by hand, and the JSON reader against exact error
 * texts. Keys hold time, value, and the slopes coming in and going out.
 */
#include <gtest/gtest.h>

#include "platform/core/AssetError.h"
#include "platform/curves/Curve.h"

namespace hr::platform {
namespace {

// With flat tangents the first span is 3t² - 2t³, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
// The middle key has different slopes on its two sides, 0 and 2, and each span must use its own.
TEST(Curve, EvaluatesHermiteAndClampsTheEnds) {
    // Ease in-out from 0 to 1 (flat tangents), then a straight rise to 3 at t = 2.
    Curve c({{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 2.f}, {2.f, 3.f, 2.f, 2.f}});
    struct Case {
        float t, want;
    } cases[] = {
        {-1.f, 0.f}, {0.f, 0.f},  {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f},
        {1.f, 1.f},  {1.5f, 2.f}, {2.f, 3.f},        {7.f, 3.f},
    };
    for (auto k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.want, 1e-5f) << "t = " << k.t;
    // A line from (0, 2) to (4, 10) climbs 2 per unit, so 4 at t = 1. No keys give 0, and a single
    // key gives its value at any time.
    EXPECT_FLOAT_EQ(Curve::Linear(0, 2, 4, 10).Evaluate(1.f), 4.f);
    EXPECT_FLOAT_EQ(Curve().Evaluate(3.f), 0.f);
    EXPECT_FLOAT_EQ(Curve({{5.f, 7.f}}).Evaluate(-3.f), 7.f);
}

TEST(Curve, ReadsBothKeyFormsAndNamesBadKeys) {
    Curve c = Curve::FromJsonText(
        R"({"keys": [[1, 1, 0, 0], {"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}]})",
        "c.json");
    // The keys are listed with time 1 first, so key 0 having time 0 proves the sorting.
    ASSERT_EQ(c.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(c.Keys()[0].time, 0.f);  // sorted by time
    EXPECT_FLOAT_EQ(c.Keys()[0].outTangent, 1.f);

    struct Bad {
        const char* text;
        const char* message;
    } bad[] = {
        {"{", "c.json: not valid JSON near line 1, column 2"},
        {R"({"keys": []})", "c.json: keys: a curve needs at least one key"},
        {R"({"keys": [[0, "one"]]})", "c.json: keys[0][1]: expected a number, got \"one\""},
        {R"({"keys": [{"time": 0, "value": 1, "slope": 2}]})",
         "c.json: keys[0].slope: unknown field"},
        {R"({"keys": [{"time": 0}]})", "c.json: keys[0]: a key needs a time and a value"},
        {R"({"points": []})", "c.json: keys: expected a list of keys"},
    };
    for (auto b : bad) {
        try {
            Curve::FromJsonText(b.text, "c.json");
            ADD_FAILURE() << "accepted " << b.text;
        } catch (const AssetError& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}

}  // namespace
}  // namespace hr::platform
