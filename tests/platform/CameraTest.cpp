/*
 * Checks how a camera maps world points to the viewport and which camera counts as the scene's
 * main one. Each test builds its own engine and scene, so nothing carries over between them. The
 * expected coordinates come from lens geometry: with a 90 degree field of view and aspect 1, half
 * the view width equals the depth.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace hr::platform {
namespace {

TEST(Camera, ProjectsIntoTheViewport) {
    Engine engine;
    auto& o = engine.GetScene().CreateObject("cam");
    auto& cam = o.AddComponent<Camera>();
    cam.aspect = 1.f;
    cam.fieldOfView = 90.f;
    o.GetTransform().SetPosition({0, 0, -10});  // looking down +z at the origin
    // The third wanted value is the depth in front of the camera, not a fraction. For {0, -5, 0}
    // the depth is 10, so y is 0.5 - 5 / 20 = 0.25.
    struct Case {
        Vec3 world, want;
    } cases[] = {
        {{0, 0, 0}, {0.5f, 0.5f, 10}},
        {{10, 0, 0}, {1.f, 0.5f, 10}},  // 45 degrees right: the right edge
        {{0, -5, 0}, {0.5f, 0.25f, 10}},
        {{-20, 0, 10}, {0.f, 0.5f, 20}},
    };
    for (auto c : cases) {
        Vec3 v = cam.WorldToViewportPoint(c.world);
        EXPECT_NEAR(glm::distance(v, c.want), 0.f, 1e-4f) << c.world.x << "," << c.world.y;
    }
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 0}).x, 540.f, 1e-2f);
    EXPECT_NEAR(cam.ScreenToViewportPoint({1080, 960, 0}).x, 1.f, 1e-6f);

    EXPECT_EQ(Camera::Main(engine.GetScene()), &cam);  // the only one
    auto& main = engine.GetScene().CreateObject("main").AddComponent<Camera>();
    main.isMain = true;
    EXPECT_EQ(Camera::Main(engine.GetScene()), &main);
}

TEST(Camera, MainFollowsActivationAndDestruction) {
    Engine engine;
    Scene& s = engine.GetScene();
    auto& first = s.CreateObject("first").AddComponent<Camera>();
    auto& second = s.CreateObject("second").AddComponent<Camera>();
    auto& main = s.CreateObject("main").AddComponent<Camera>();
    main.isMain = true;
    EXPECT_EQ(Camera::Main(s), &main);
    main.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(s), &first);  // the first in scene order, not the last activated
    // Switching a camera off and on must not move it behind second in the choice.
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(s), &first);
    s.Destroy(first.Object());
    EXPECT_EQ(Camera::Main(s), &second);  // gone as soon as it is marked, before the flush
    engine.Tick(0.02f);
    main.Object().SetActive(true);
    EXPECT_EQ(Camera::Main(s), &main);
    // This destroys the component rather than its object; with no camera left, the lookup gives
    // null.
    s.Destroy(main);
    s.Destroy(second);
    engine.Tick(0.02f);
    EXPECT_EQ(Camera::Main(s), nullptr);
}

TEST(Camera, ViewFollowsTheCameraAndItsLens) {
    Engine engine;
    auto& o = engine.GetScene().CreateObject("cam");
    auto& cam = o.AddComponent<Camera>();
    cam.aspect = 1.f;
    cam.fieldOfView = 90.f;
    EXPECT_NEAR(cam.WorldToViewportPoint({5, 0, 5}).x, 1.f, 1e-4f);
    o.GetTransform().SetPosition({5, 0, 0});  // moved after the view was made
    EXPECT_NEAR(cam.WorldToViewportPoint({5, 0, 5}).x, 0.5f, 1e-4f);
    // The half width at depth 5 is now 2.5, so from a camera at x = 5 the point at 7.5 sits on the
    // right edge.
    cam.fieldOfView = 2.f * glm::degrees(std::atan(0.5f));  // half the view width at depth 5
    EXPECT_NEAR(cam.WorldToViewportPoint({7.5f, 0, 5}).x, 1.f, 1e-4f);
}

}  // namespace
}  // namespace hr::platform
