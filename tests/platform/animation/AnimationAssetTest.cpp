/*
 * Loads clips, controllers and skeletons from JSON fixtures and checks the parsed data, the
 * sampling of a clip over time, the sharing of loaded assets and the exact text of load errors.
 * Tests reach the assets through an AnimationLibrary opened on a folder, and controllers lead on
 * to the clips they name. The expected numbers mirror the fixture files, so a fixture and its test
 * have to change together. The broken fixtures sit in a subfolder that acts as a library folder of
 * its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/animation/AnimationLibrary.h"
#include "platform/core/AssetError.h"

namespace hr::platform {
namespace {

const std::filesystem::path kFixtures = ANIM_FIXTURES;

// The vector part of the relative rotation has the length of the sine of half the angle, and w is
// its cosine, so atan2 gives half the angle. Taking |w| makes q and -q count as the same rotation
// and keeps the result between 0 and 180. Unlike acos of w, this stays accurate for angles near
// zero, which the tight tolerances need.
float DegreesBetween(Quat a, Quat b) {
    Quat d = glm::inverse(a) * b;
    return glm::degrees(2.f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

TEST(AnimationAssets, ClipKeysInterpolateAndClampAtTheEnds) {
    AnimationLibrary lib(kFixtures);
    const Clip& clip = lib.LoadClip("Ramp");
    ASSERT_EQ(clip.bones.size(), 1u);
    const BoneTrack& hips = clip.bones[0];
    // Times are in seconds. At 1.5 the sample lies halfway between the poses at 1 and 2: (2, 0, 0)
    // and (2, 4, 0) give (2, 2, 0), and yaws 45 and 90 give 67.5. The rows at -1 and 3 lie outside
    // the keys and hold the first and last pose instead of extrapolating.
    struct Case {
        float t;
        Vec3 position;
        float yaw;
    } cases[] = {
        {-1.f, {0, 0, 0}, 0.f}, {0.f, {0, 0, 0}, 0.f},    {0.5f, {1, 0, 0}, 22.5f},
        {1.f, {2, 0, 0}, 45.f}, {1.5f, {2, 2, 0}, 67.5f}, {2.f, {2, 4, 0}, 90.f},
        {3.f, {2, 4, 0}, 90.f},
    };
    for (const Case& c : cases) {
        Vec3 p = Clip::SamplePosition(hips.position, c.t);
        EXPECT_NEAR(glm::length(p - c.position), 0.f, 1e-5f) << "t = " << c.t;
        EXPECT_NEAR(DegreesBetween(Clip::SampleRotation(hips.rotation, c.t),
                                   EulerDegrees({0.f, c.yaw, 0.f})),
                    0.f, 0.01f)
            << "t = " << c.t;
    }
    // Events come in time order whatever the file's order; "int" defaults to 0.
    ASSERT_EQ(clip.events.size(), 2u);
    EXPECT_EQ(clip.events[0].function, "Early");
    EXPECT_EQ(clip.events[0].value, -4);
    EXPECT_EQ(clip.events[1].function, "Late");
    EXPECT_EQ(clip.events[1].value, 0);
}

TEST(AnimationAssets, NormalizedTimeMapsIntoTheClip) {
    AnimationLibrary lib(kFixtures);
    const Clip& looping = lib.LoadClip("Ramp");  // 2 s
    const Clip& once = lib.LoadClip("Shoot");    // 0.45 s
    // A looping clip keeps the fraction of the pass: 2.25 gives 0.25 * 2 s = 0.5 s, and exactly
    // 1.0 wraps to 0. A clip that plays once stays at its end, 0.45 s, from 1.0 on. Negative time
    // gives 0 for both, so the looping clip does not wrap backwards.
    struct Case {
        double normalized;
        float looping, once;
    } cases[] = {
        {-0.5, 0.f, 0.f},  {0.0, 0.f, 0.f},     {0.5, 1.f, 0.225f},
        {1.0, 0.f, 0.45f}, {2.25, 0.5f, 0.45f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(looping.ClipTime(c.normalized), c.looping, 1e-6f) << c.normalized;
        EXPECT_NEAR(once.ClipTime(c.normalized), c.once, 1e-6f) << c.normalized;
    }
}

TEST(AnimationAssets, ControllerResolvesItsReferences) {
    AnimationLibrary lib(kFixtures);
    const Controller& c = lib.LoadController("Player");
    // The default state, the result of FindState and the blend parameter are all indices into the
    // controller's own lists, so reordering a list without updating them would point at the wrong
    // entry.
    EXPECT_EQ(c.states[c.defaultState].name, "Idle");
    const State& loco = c.states[c.FindState("Locomotion")];
    ASSERT_EQ(loco.motions.size(), 2u);
    // Comparing addresses shows that the motion points at the library's shared clip and not at a
    // copy.
    EXPECT_EQ(loco.motions[1].clip, &lib.LoadClip("Run"));
    EXPECT_EQ(c.parameters[loco.blendParameter].name, "Magnitude");
    EXPECT_FLOAT_EQ(c.states[c.FindState("Dunk")].speed, 0.5f);
    EXPECT_FLOAT_EQ(c.states[c.FindState("Idle")].speed, 1.f);
    // These indices depend on the order of the transitions in the Player controller; one inserted
    // ahead of them shifts the checks.
    EXPECT_FLOAT_EQ(c.transitions[4].duration, 0.5f);
    EXPECT_FLOAT_EQ(c.transitions[6].duration, 0.1f);
    EXPECT_EQ(c.transitions[0].from, Controller::kAnyState);
    EXPECT_FALSE(c.transitions[0].canTransitionToSelf);
    EXPECT_TRUE(c.transitions[1].canTransitionToSelf);

    // Bones are shared across clips by path, with the channels any clip animates.
    int arm = -1;
    for (size_t i = 0; i < c.bones.size(); ++i)
        if (c.bones[i].path == "Hips/Spine/ArmR") arm = static_cast<int>(i);
    // Stops the test if the path was not found, before -1 is used as an index.
    ASSERT_GE(arm, 0);
    EXPECT_TRUE(c.bones[arm].rotates);
    EXPECT_FALSE(c.bones[arm].moves);
    EXPECT_EQ(c.bones.size(), 4u);
}

TEST(AnimationAssets, LoadedAssetsAreSharedAcrossLibrariesOnTheSameFolder) {
    AnimationLibrary a(kFixtures);
    // The path spells the same folder in another way, so sharing has to go by the folder it
    // resolves to and not by the text of the path.
    AnimationLibrary b(kFixtures / "bad" / "..");
    EXPECT_EQ(&a.LoadController("Player"), &b.LoadController("Player"));
    EXPECT_EQ(&a.LoadClip("Walk"), &b.LoadClip("Walk"));
    EXPECT_EQ(&a.LoadSkeleton("Character"), &b.LoadSkeleton("Character"));
    // Another folder has its own assets under the same names.
    AnimationLibrary other(kFixtures / "bad");
    EXPECT_NE(&a.LoadSkeleton("Character"), &other.LoadSkeleton("Character"));
}

TEST(AnimationAssets, BadFilesNameTheFileAndTheField) {
    enum Kind { kController, kClip, kSkeleton };
    // A message gives the file relative to the library folder, then the path to the field with
    // indices from 0, then the problem. For example, bones[0].rotation[2][0] is the time of the
    // third rotation key of the first bone.
    struct Case {
        Kind kind;
        const char* name;
        const char* message;
    } cases[] = {
        {kController, "UnknownParameter",
         "controllers/UnknownParameter.json: transitions[1].conditions[0].parameter: no parameter "
         "\"Shot\""},
        {kController, "UnknownState",
         "controllers/UnknownState.json: transitions[0].to: no state \"Jmp\""},
        {kController, "UnknownFromState",
         "controllers/UnknownFromState.json: transitions[0].from: no state \"Air\""},
        {kController, "UnknownDefaultState",
         "controllers/UnknownDefaultState.json: defaultState: no state \"Sit\""},
        {kController, "UnknownClip",
         "controllers/UnknownClip.json: states[1].clip: no clip \"Rn\""},
        {kController, "UnknownBlendParameter",
         "controllers/UnknownBlendParameter.json: states[0].blend.parameter: no parameter "
         "\"Speed\""},
        {kController, "BlendOnBool",
         "controllers/BlendOnBool.json: states[0].blend.parameter: \"Grounded\" is a bool "
         "parameter; a blend needs a float"},
        {kController, "WrongMode",
         "controllers/WrongMode.json: transitions[0].conditions[0].mode: \"greater\" does not "
         "apply to trigger parameter \"Jump\""},
        {kController, "UnknownMode",
         "controllers/UnknownMode.json: transitions[0].conditions[0].mode: unknown mode "
         "\"bigger\"; expected if, ifNot, greater, less, equals or notEqual"},
        {kController, "MissingThreshold",
         "controllers/MissingThreshold.json: transitions[0].conditions[0].threshold: missing "
         "field"},
        {kController, "UnknownField",
         "controllers/UnknownField.json: states[0].sped: unknown field"},
        {kController, "WrongType",
         "controllers/WrongType.json: states[0].speed: expected a number, got \"fast\""},
        {kController, "NoCondition",
         "controllers/NoCondition.json: transitions[0]: a transition needs conditions or an exit "
         "time"},
        {kController, "SelfFromState",
         "controllers/SelfFromState.json: transitions[0].canTransitionToSelf: only a transition "
         "from \"any\" can choose to go to itself"},
        {kController, "Malformed",
         "controllers/Malformed.json: not valid JSON near line 5, column 3"},
        {kController, "Missing", "controllers/Missing.json: no such file"},
        // A broken clip behind a controller is reported in the clip's own file.
        {kController, "BadClipInside",
         "clips/TailWag.json: bones[1].path: no bone \"Hips/Tail\" in skeleton \"Character\""},
        {kClip, "TailWag",
         "clips/TailWag.json: bones[1].path: no bone \"Hips/Tail\" in skeleton \"Character\""},
        {kClip, "Malformed", "clips/Malformed.json: not valid JSON near line 5, column 9"},
        {kClip, "UnknownSkeleton", "clips/UnknownSkeleton.json: skeleton: no skeleton \"Robot\""},
        {kClip, "BrokenSkeleton", "skeletons/Broken.json: bones[1]: expected a string, got 3"},
        {kClip, "ZeroLength", "clips/ZeroLength.json: length: must be greater than 0"},
        {kClip, "KeysOutOfOrder",
         "clips/KeysOutOfOrder.json: bones[0].rotation[2][0]: key times must increase"},
        {kClip, "WrongName",
         "clips/WrongName.json: name: \"Wrong\" does not match the file name \"WrongName\""},
        {kClip, "BadEvent", "clips/BadEvent.json: events[0].int: expected a whole number, got 1.5"},
        {kSkeleton, "Broken", "skeletons/Broken.json: bones[1]: expected a string, got 3"},
    };
    // One library serves all the cases, so a failed load must not leave a half-built asset behind.
    // TailWag first fails through a controller and then fails again, with the same message, when
    // loaded directly.
    AnimationLibrary lib(kFixtures / "bad");
    for (const Case& c : cases) {
        try {
            if (c.kind == kController) lib.LoadController(c.name);
            if (c.kind == kClip) lib.LoadClip(c.name);
            if (c.kind == kSkeleton) lib.LoadSkeleton(c.name);
            // Reached when the load returned without throwing. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "loaded " << c.name;
        } catch (const AssetError& e) {
            // The whole text is compared, so rewording an error in the loader means updating this
            // table.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace hr::platform
