/*
 * Checks where an off-screen marker goes and when it shows. The first tests feed bare numbers and
 * a plain camera to the offscreen functions; the later ones run the two indicator components of
 * the instantiated GameUI on a PowerUpScene. There a test lays a power-up or places the ball,
 * turns the camera, steps the engine and then reads whether the marker object is active.
 * Visibility follows a step, while removal and reset events must hide the marker within the call
 * itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ball/BasketballMeshController.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"
#include "powerups/BallOffscreenIndicator.h"
#include "powerups/OffScreenPlacement.h"
#include "powerups/PowerUpOffScreenIndicator.h"
#include "powerups/PowerUpScene.h"

namespace hr::test {
namespace {

using platform::Vec2;
using platform::Vec3;

// A point exactly on an edge counts as off: on a 1080 wide screen x = 0 and x = 1080 are out,
// while 0.5 and 1079.5 are still in.
TEST(OffScreenPlacement, TheBorderIsOffScreen) {
    struct Case {
        Vec2 s;
        bool on;
    } cases[] = {
        {{540, 960}, true}, {{0.5f, 960}, true},  {{0, 960}, false},  {{1080, 960}, false},
        {{540, 0}, false},  {{540, 1920}, false}, {{-3, 960}, false}, {{1079.5f, 1919.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s.x << "," << c.s.y);
        EXPECT_EQ(offscreen::OnScreen(c.s, 1080, 1920), c.on);
    }
}

// The margin is a whole number of pixels. For a width of 1081 it is 108, so the right limit is
// 1081 - 108 = 973 and not 972.9, which the exact comparison would refuse. A coordinate already
// between the limits stays as it is, like y = 700.
TEST(OffScreenPlacement, TheIconKeepsATenthOfTheScreenFromEachBorder) {
    struct Case {
        int w, h;
        Vec2 s, want;
    } cases[] = {
        {1080, 1920, {-400, -50}, {108, 192}},  {1080, 1920, {5000, 9000}, {972, 1728}},
        {1080, 1920, {0, 700}, {108, 700}},     {1081, 1920, {5000, 700}, {973, 700}},
        {1081, 1920, {-5000, 700}, {108, 700}}, {540, 960, {600, -1}, {486, 96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " wide, " << c.s.x << "," << c.s.y);
        EXPECT_EQ(offscreen::KeepInside(c.s, c.w, c.h), c.want);
    }
}

// A portrait camera at the origin looking along +z.
struct CameraScene {
    CameraScene() {
        auto& o = engine.GetScene().CreateObject("Camera");
        camera = &o.AddComponent<platform::Camera>();
        camera->isMain = true;
    }
    // The world point that shows at pixel (x, y), depth metres in front.
    Vec3 AtPixel(float x, float y, float depth = 10.f) const {
        // Undoes the perspective projection: at a given depth half the view is t * depth high and
        // aspect times that wide. On a 1080 wide screen x = 540 gives nx = 0, straight ahead, and
        // x = 1500 gives nx = 1.78, past the right edge at 1. The result needs no camera transform
        // because the camera sits unturned at the origin.
        float t = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        float nx = x / camera->pixelSize.x * 2.f - 1.f;
        float ny = y / camera->pixelSize.y * 2.f - 1.f;
        return {nx * t * camera->aspect * depth, ny * t * depth, depth};
    }
    platform::Engine engine;
    // Points into the scene that engine holds, so it is good for as long as engine lives.
    platform::Camera* camera = nullptr;
};

TEST(OffScreenPlacement, PointsFromThePlayerTowardTheTarget) {
    CameraScene c;
    Vec3 player = c.AtPixel(540, 960);
    struct Case {
        const char* name;
        Vec3 target;
        bool on;
        Vec2 at;
        // Degrees, counter-clockwise from screen right, so 90 is up. It is measured to the
        // projected target and not to the clamped icon: from (540, 960) to (-500, -80) both
        // differences are -1040, which gives 225, whereas the icon at (108, 192) would give about
        // 241.
        float angle;
    } cases[] = {
        {"in view", c.AtPixel(300, 500), true, {}, 0},
        {"off to the right", c.AtPixel(1500, 960), false, {972, 960}, 0},
        {"above", c.AtPixel(540, 2500), false, {540, 1728}, 90},
        {"off to the left and below", c.AtPixel(-500, -80), false, {108, 192}, 225},
        // Behind the camera and to its right: the arrow still points right, not left.
        {"behind, to the right", {3, 0, -5}, false, {972, 960}, 0},
        {"behind, to the left", {-3, 0, -5}, false, {108, 960}, 180},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        offscreen::Placement p = offscreen::Place(*c.camera, k.target, player);
        EXPECT_EQ(p.onScreen, k.on);
        // For a target in view the position and angle are left unchecked; the table holds just
        // fillers there.
        if (k.on) continue;
        EXPECT_NEAR(p.position.x, k.at.x, 1.f);
        EXPECT_NEAR(p.position.y, k.at.y, 1.f);
        // Folds the difference so that a full turn counts as none: 359.9 against 0 becomes 539.9,
        // then 179.9 after fmod, then -0.1.
        float d = std::fmod(std::abs(p.angle - k.angle) + 180.f, 360.f) - 180.f;
        EXPECT_LT(std::abs(d), 1.f) << p.angle;
    }
}

// The shipped interface on the power-up scene, filmed from behind the player's end.
struct IndicatorScene : PowerUpScene {
    IndicatorScene() {
        platform::Scene& scene = s.engine.GetScene();
        auto& cam = scene.CreateObject("Main Camera");
        camera = &cam.AddComponent<platform::Camera>();
        camera->isMain = true;
        LookAtCourt();
        ui = &platform::Resources::Instantiate(scene, "GameUI");
        powerUpIndicator = ui->FindInChildren<PowerUpOffScreenIndicator>(true);
        ballIndicator = ui->FindInChildren<BallOffscreenIndicator>(true);
        EXPECT_NE(powerUpIndicator, nullptr);
        EXPECT_NE(ballIndicator, nullptr);
        powerUpIndicator->Reset();
        ballIndicator->Setup();
        // With automatic spawning off, what lies on the court is what the test itself lays. It has
        // to come after the base constructor, which has already run the set-up of the power-ups.
        powerUps->spawnSystemActive = false;
    }
    void LookAtCourt() {
        camera->GetTransform().SetPosition({0, 11, -16});
        camera->GetTransform().LookAt({0, 0, 0});
    }
    void LookAway() {  // out over the side of the stands, the court behind to the left
        // Same spot as in LookAtCourt(), so the turn alone takes things out of view. The target is
        // at camera height, which keeps the view level and leaves the court floor below it.
        camera->GetTransform().SetPosition({0, 11, -16});
        camera->GetTransform().LookAt({30, 11, -16});
    }
    // Where the indicator shows, in screen pixels.
    Vec2 At(platform::SceneObject* indicator) const {
        // The layout position is in interface units; the scale for this screen size turns it into
        // the pixels that offscreen::Place() works in.
        auto* l = indicator->Get<platform::RectLayout>();
        return l->position * platform::ui::Scale(camera->pixelSize);
    }

    platform::Camera* camera = nullptr;
    platform::SceneObject* ui = nullptr;
    PowerUpOffScreenIndicator* powerUpIndicator = nullptr;
    BallOffscreenIndicator* ballIndicator = nullptr;
};

TEST(PowerUpIndicator, ShowsOnlyWhileThePowerUpLiesOutOfView) {
    IndicatorScene p;
    platform::SceneObject* shown = p.powerUpIndicator->indicator;
    p.s.Steps(2);
    EXPECT_FALSE(shown->ActiveSelf()) << "nothing lies yet";

    p.Lay(PowerUpType::ice);
    p.s.Steps(1);
    // Two separate states: active says that a power-up lies, while the object's own active flag
    // says that the marker is drawn. In view the first is true and the second false.
    EXPECT_TRUE(p.powerUpIndicator->active);
    EXPECT_FALSE(shown->ActiveSelf()) << "it lies in view";

    p.LookAway();
    p.s.Steps(1);
    ASSERT_TRUE(shown->ActiveSelf());
    // Computes the expected place from the power-up and the player's character. The fixed 108 and
    // 192 further down, a tenth of 1080 and of 1920, pin the result independently, so an error
    // inside Place() cannot cancel itself out.
    offscreen::Placement want =
        offscreen::Place(*p.camera, p.powerUps->Position(), p.s.a->GetTransform().Position());
    ASSERT_FALSE(want.onScreen);
    Vec2 at = p.At(shown);
    EXPECT_NEAR(at.x, want.position.x, 0.01f);
    EXPECT_NEAR(at.y, want.position.y, 0.01f);
    EXPECT_NEAR(at.x, 108.f, 0.01f);  // behind, to the left and below
    EXPECT_NEAR(at.y, 192.f, 0.01f);
    // Compares directions instead of angles, so a rotation that differs by a full turn still
    // matches. At angle 0 the arrow points along +x.
    Vec3 arrow = p.powerUpIndicator->arrowHolder->LocalRotation() * Vec3(1, 0, 0);
    float rad = glm::radians(want.angle);
    EXPECT_NEAR(arrow.x, std::cos(rad), 1e-4f);
    EXPECT_NEAR(arrow.y, std::sin(rad), 1e-4f);

    p.StepOn(*p.s.a);
    p.s.Steps(1);
    EXPECT_FALSE(p.powerUpIndicator->active);
    EXPECT_FALSE(shown->ActiveSelf());
}

TEST(PowerUpIndicator, ARemovalOrAResetHidesIt) {
    IndicatorScene p;
    p.LookAway();
    p.Lay(PowerUpType::cola);
    p.s.Steps(1);
    ASSERT_TRUE(p.powerUpIndicator->indicator->ActiveSelf());
    // Checked before any step, so the removal event itself must hide the marker. The step
    // afterwards shows that the update does not bring it back, although the camera still looks
    // away.
    p.powerUps->RemoveSpawnedPowerUpE(false);
    EXPECT_FALSE(p.powerUpIndicator->indicator->ActiveSelf());
    p.s.Steps(1);
    EXPECT_FALSE(p.powerUpIndicator->indicator->ActiveSelf());

    p.Lay(PowerUpType::cola);
    p.s.Steps(1);
    ASSERT_TRUE(p.powerUpIndicator->indicator->ActiveSelf());
    bus().OnSceneChange.Raise();
    EXPECT_FALSE(p.powerUpIndicator->active);
    EXPECT_FALSE(p.powerUpIndicator->indicator->ActiveSelf());
}

TEST(PowerUpIndicator, ShowsThePictureOfTheLatestSpawn) {
    IndicatorScene p;
    p.Lay(PowerUpType::cola);
    // Read without a step: the picture has to change while the spawn is being announced.
    EXPECT_EQ(p.powerUpIndicator->icon->icon, "cola");
    p.powerUps->RemoveSpawnedPowerUpE(false);
    p.Lay(PowerUpType::rocket, 3);
    EXPECT_EQ(p.powerUpIndicator->icon->icon, "rocket");
}

TEST(BallIndicator, ShowsTheLooseBallOutOfViewButNotAHeldOne) {
    IndicatorScene p;
    p.s.PlaceBall({0, 0.125f, 4});
    p.s.Steps(1);
    EXPECT_FALSE(p.ballIndicator->indicator->ActiveSelf()) << "in view";

    p.LookAway();
    p.s.Steps(1);
    EXPECT_TRUE(p.ballIndicator->indicator->ActiveSelf());

    p.Hold(*p.s.a);
    p.s.Steps(1);
    EXPECT_FALSE(p.ballIndicator->indicator->ActiveSelf()) << "held";

    p.s.a->ReleaseBall();  // lets go and may not take it straight back
    p.s.a->DeactivateHoldingBall();
    p.s.a->FreeBall();
    p.s.Steps(1);
    // Must hold before the close-up flag is set, or the marker being hidden afterwards would prove
    // nothing about the flag.
    ASSERT_TRUE(p.ballIndicator->indicator->ActiveSelf());
    GlobalVariables::santraCam = true;
    p.s.Steps(1);
    EXPECT_FALSE(p.ballIndicator->indicator->ActiveSelf()) << "during the close-up";
    // The flag is global and would otherwise stay on after this test.
    GlobalVariables::santraCam = false;
}

TEST(BallIndicator, SetUpShowsTheMatchBallsLook) {
    IndicatorScene p;
    int before = GlobalVariables::ballInd;
    // A zero-based index into the looks, so 2 is the last of three. The fixture has already called
    // Setup() once; the second call has to switch the look and leave entry 0 hidden.
    GlobalVariables::ballInd = 2;
    p.ballIndicator->Setup();
    const auto& looks = p.ballIndicator->uiBall->balls;
    ASSERT_EQ(looks.size(), 3u);
    EXPECT_FALSE(looks[0]->ActiveSelf());
    EXPECT_TRUE(looks[2]->ActiveSelf());
    GlobalVariables::ballInd = before;
}

}  // namespace
}  // namespace hr::test
