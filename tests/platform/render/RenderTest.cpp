/*
 * Draws small scenes off screen and judges them by the pixels read back, then checks mesh building
 * and font loading without drawing. In the fixture tests a scene is set up around a main camera,
 * Frame() ticks the engine and fills the pixel buffer, and world points projected through that
 * camera choose which pixels to read. Pixel() therefore shows whatever the last Frame() left, so
 * scene changes need another Frame() before they can be checked. Colours are mostly compared by
 * ShadeDistance, so a test holds under different lighting, and draw counts come from the same last
 * frame.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshView.h"
#include "platform/render/Meshes.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/Widgets.h"
#include "render/GlFixture.h"
#include "support/TempDir.h"

namespace hr::platform {
namespace {

using test::ShadeDistance;

class Render : public test::GlFixture {
protected:
    // Adds a new scene object centred on `at` and returns its mesh component, so a test can still
    // set thickness, rotation or position before calling Frame(). The scene owns the object; tests
    // that reuse a spot destroy it through Object().
    MeshView& Mesh(MeshShape shape, Vec3 at, Vec3 size, Color color, bool shadows = true) {
        auto& o = engine.GetScene().CreateObject("Mesh");
        o.GetTransform().SetPosition(at);
        auto& m = o.AddComponent<MeshView>();
        m.mesh = shape;
        m.size = size;
        m.color = color;
        m.castShadows = shadows;
        return m;
    }
};

TEST_F(Render, EachShapeLandsWhereTheCameraProjectsIt) {
    Camera& cam = MakeCamera({0, 2, -8}, {0, 0, 0});
    struct Case {
        MeshShape shape;
        Vec3 at;
        Color color;
    } cases[] = {
        {MeshShape::Box, {0, 0, 0}, {0.9f, 0.1f, 0.1f, 1}},  // on the view axis
        {MeshShape::Sphere, {-1.6f, 1.2f, 0}, {0.1f, 0.8f, 0.2f, 1}},
        {MeshShape::Cylinder, {1.6f, -1.f, 1}, {0.1f, 0.3f, 0.9f, 1}},
        {MeshShape::Capsule, {1.7f, 1.7f, 2}, {0.9f, 0.8f, 0.1f, 1}},
        {MeshShape::Torus, {-1.7f, -1.4f, 0}, {0.8f, 0.2f, 0.8f, 1}},
    };
    for (const Case& c : cases) {
        MeshView& m = Mesh(c.shape, c.at, Vec3(0.8f), c.color);
        if (c.shape == MeshShape::Torus) {
            m.thickness = 0.5f;  // the ring's tube, seen face on, covers its centre line
            m.GetTransform().SetRotation(EulerDegrees({90, 0, 0}));
        }
    }
    Frame();
    // The target is 270 by 480, so the aspect is 0.5625. WorldToScreenPoint can only be compared
    // with pixels if the camera matches the target it was drawn to.
    EXPECT_FLOAT_EQ(cam.aspect, static_cast<float>(kWidth) / kHeight);
    EXPECT_EQ(cam.pixelSize, Vec2(kWidth, kHeight));
    // The camera sits at x = 0 and looks at the origin, so the origin must land on the middle
    // column, x = 135.
    Vec3 axis = cam.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(axis.x, kWidth / 2.f, 0.5f);
    for (const Case& c : cases) {
        Vec3 probe = c.at;
        // The ring's centre line lies at 0.5 in the unit shape, so at size 0.8 it runs 0.4 from
        // the middle. The quarter turn about x leaves the x axis in place, so this offset stays on
        // the ring.
        if (c.shape == MeshShape::Torus) probe += Vec3(0.4f, 0, 0);  // on the tube, not the hole
        Vec3 s = cam.WorldToScreenPoint(probe);
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.shape) << " at " << s.x << "," << s.y);
        EXPECT_LT(ShadeDistance(Pixel(s), {c.color.r, c.color.g, c.color.b}), 0.12f);
    }
    // Nothing was placed at the top left: the backdrop shows there.
    Vec3 corner = Pixel({4, kHeight - 4.f});
    // Only the channels are compared, so the backdrop may change shade as long as it stays bluer
    // than it is red.
    EXPECT_GT(corner.z, corner.x);
}

TEST_F(Render, SeeThroughAndInvisibleMeshes) {
    Camera& cam = MakeCamera({0, 0, -6}, {0, 0, 0});
    // This box spans z from 0 to 2, so its front face is at z = 0. The two small boxes reach
    // forward to z = -0.3 and stand in front of it, which is where the probes below aim.
    Mesh(MeshShape::Box, {0, 0, 1}, Vec3(2), {0.9f, 0.9f, 0.9f, 1});
    Mesh(MeshShape::Box, {-0.5f, 0, 0}, Vec3(0.6f), {0.f, 0.f, 1.f, 0.f});  // alpha 0: not drawn
    Mesh(MeshShape::Box, {0.5f, 0, 0}, Vec3(0.6f), {1.f, 0.f, 0.f, 0.5f});  // half see-through
    Frame();
    Vec3 hidden = Pixel(cam.WorldToScreenPoint({-0.5f, 0, -0.3f}));
    Vec3 half = Pixel(cam.WorldToScreenPoint({0.5f, 0, -0.3f}));
    EXPECT_LT(ShadeDistance(hidden, {0.9f, 0.9f, 0.9f}), 0.1f);
    // An opaque red box would pass this check too; the next one rules it out, since pure red has
    // hardly any green.
    EXPECT_GT(half.x, half.y + 0.2f);  // red over white
    EXPECT_GT(half.y, 0.2f);           // the white box shows through
}

TEST_F(Render, RepeatedShapesShareOneDrawAndBoxesCastShadows) {
    Camera& cam = MakeCamera({0, 12, -12}, {0, 0, 0});
    Mesh(MeshShape::Box, {0, -0.05f, 0}, {30, 0.1f, 30}, {0.8f, 0.8f, 0.8f, 1}, false);
    // The cubes differ in colour, so colour must travel with each instance and not split the draw.
    // They stand at x from -8 to -5.2, z from 6 to 7.6, away from the post.
    for (int i = 0; i < 40; ++i)
        Mesh(MeshShape::Box, {-8.f + (i % 8) * 0.4f, 0.1f, 6.f + (i / 8) * 0.4f}, Vec3(0.2f),
             {static_cast<float>(i) / 40.f, 0.5f, 0.2f, 1});
    // A tall post; the sun stands up, to the left and behind the camera, so its shadow falls
    // to the right and away.
    Mesh(MeshShape::Box, {0, 1.5f, 0}, {0.5f, 3, 0.5f}, {0.2f, 0.6f, 0.9f, 1});
    Frame();
    const RenderStats& st = render->LastFrame();
    // Floor and cubes are one shape: one draw in each pass, plus the backdrop.
    EXPECT_LE(st.drawCalls, 3);
    // One floor, 40 cubes and one post make 42.
    EXPECT_GE(st.instances, 42);

    Vec3 sun = render->Scene3D().sun.towardSun;
    Vec3 top(0, 3.f, 0);
    // Going from the post's top against the sun by top.y / sun.y reaches the floor at y = 0.
    // Taking 0.8 of that stops at height 0.6, and dropping y to 0 gives the floor point at 80% of
    // the shadow's length.
    Vec3 shadowed = top - sun * (top.y / sun.y) * 0.8f;  // just short of the top's shadow tip
    shadowed.y = 0.f;
    // The camera is at x = 0, so both spots are equally far from it and differ only in the shadow.
    Vec3 lit = Vec3(-shadowed.x, 0.f, shadowed.z);  // the mirror spot, off the shadow
    Vec3 dark = Pixel(cam.WorldToScreenPoint(shadowed));
    Vec3 bright = Pixel(cam.WorldToScreenPoint(lit));
    EXPECT_LT(dark.x, bright.x * 0.8f) << "shadow " << dark.x << " lit " << bright.x;
}

TEST_F(Render, ALongTurnedBarShadowsTheFloorToItsEnds) {
    // The shadow map hugs its casters and must not cut off their ends. Seen from the side away
    // from the sun, so no bar stands between the camera and its shadow.
    Camera& cam = MakeCamera({0, 14, 10}, {0, 0, 0});
    Mesh(MeshShape::Box, {0, -0.05f, 0}, {30, 0.1f, 30}, {0.8f, 0.8f, 0.8f, 1}, false);
    const float height = 1.5f;
    // The two turns are 90 degrees apart, so the bar's ends are tried along two perpendicular
    // directions.
    for (float turn : {30.f, -60.f}) {
        SCOPED_TRACE(turn);
        MeshView& bar =
            Mesh(MeshShape::Box, {0, height, 0}, {10, 0.3f, 0.3f}, {0.2f, 0.6f, 0.9f, 1});
        bar.GetTransform().SetRotation(EulerDegrees({0, turn, 0}));
        Frame();
        Vec3 sun = render->Scene3D().sun.towardSun;
        Vec3 axis = bar.GetTransform().Rotation() * Vec3(1, 0, 0);
        auto floorUnder = [&](float along) {  // where the sun throws that point of the bar
            Vec3 p = axis * along + Vec3(0, height, 0);
            return Pixel(cam.WorldToScreenPoint(p - sun * (p.y / sun.y)));
        };
        for (float end : {-1.f, 1.f}) {
            // The bar is 10 long, so its ends are 5 from the middle: 4.6 is just inside the shadow
            // and 5.6 just past it. A shadow cut short would leave the 4.6 spot lit.
            Vec3 dark = floorUnder(end * 4.6f), bright = floorUnder(end * 5.6f);
            EXPECT_LT(dark.x, bright.x * 0.8f) << "end " << end;
        }
        // Removed before the next turn, or the old bar's shadow would stay on the floor.
        engine.GetScene().Destroy(bar.Object());
    }
}

TEST_F(Render, FarCurvedShapesTakeFewerFacetsAndStillShow) {
    Camera& cam = MakeCamera({0, 0, -3}, {0, 0, 0});
    struct Case {
        MeshShape shape;
        bool fewerFar;
    } cases[] = {{MeshShape::Sphere, true}, {MeshShape::Capsule, true}, {MeshShape::Box, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        MeshView& m = Mesh(c.shape, {0, 0, 0}, Vec3(0.5f), {0.9f, 0.2f, 0.1f, 1}, false);
        Frame();
        const long near = render->LastFrame().triangles;
        // The same object is moved, so the two triangle counts differ only by its distance: 3 m,
        // then 60 m.
        m.GetTransform().SetPosition({0, 0, 57});  // 60 m off: a few pixels across
        Frame();
        const long far = render->LastFrame().triangles;
        if (c.fewerFar)
            EXPECT_LT(far, near);
        else
            EXPECT_EQ(far, near);
        EXPECT_LT(ShadeDistance(Pixel(cam.WorldToScreenPoint({0, 0, 57})), {0.9f, 0.2f, 0.1f}),
                  0.15f);
        // The next shape's counts must not include this one.
        engine.GetScene().Destroy(m.Object());
    }
}

TEST_F(Render, ParticlesShowAsBillboards) {
    Camera& cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    auto& o = engine.GetScene().CreateObject("Sparks");
    auto& ps = o.AddComponent<ParticleSystem>();
    // With automatic play off, Emit(1) is the only source of particles, so the billboard count can
    // be exact. Zero speed keeps the particle at the origin, where the probe looks, and equal
    // start and end values keep its age from mattering.
    ps.playOnActivate = false;
    ps.startSpeed = {0, 0};
    ps.lifetime = {5, 5};
    ps.startSize = ps.endSize = {0.8f, 0.8f};
    ps.startColor = ps.endColor = {1.f, 0.85f, 0.1f, 1.f};
    ps.Emit(1);
    Frame();
    EXPECT_EQ(render->LastFrame().billboards, 1);
    Vec3 p = Pixel(cam.WorldToScreenPoint({0, 0, 0}));
    EXPECT_GT(p.x, 0.9f);
    EXPECT_LT(p.z, 0.6f);
}

TEST_F(Render, ACameraFilmsIntoATextureARawImageShows) {
    MakeCamera({0, 0, -5}, {0, 0, 0});  // sees nothing but the backdrop
    auto& avatarCam = engine.GetScene().CreateObject("AvatarCam");
    avatarCam.GetTransform().SetPosition({100, 0, -3});
    auto& cam = avatarCam.AddComponent<Camera>();
    // The camera and the RawImage share this one texture. Only one frame is drawn, so the camera
    // must have filled it before the widget is painted.
    cam.targetTexture = std::make_shared<RenderTexture>(64, 64);
    // Placed 100 units to the side, the sphere is outside the main camera's view, so its colour at
    // the screen centre can only have come through the texture.
    Mesh(MeshShape::Sphere, {100, 0, 0}, Vec3(1.5f), {1.f, 0.2f, 0.1f, 1});

    auto& canvas = engine.GetScene().CreateObject("Canvas");
    auto& layout = canvas.AddComponent<RectLayout>();
    layout.size = {600, 600};
    auto& raw = canvas.AddComponent<RawImage>();
    raw.texture = cam.targetTexture;
    Frame();
    EXPECT_NE(cam.targetTexture->textureId, 0u);
    Vec3 centre = Pixel({kWidth / 2.f, kHeight / 2.f});
    EXPECT_LT(ShadeDistance(centre, {1.f, 0.2f, 0.1f}), 0.15f);
}

TEST(RenderGles, ShadersBuildAndDrawOnGles3) {
    setenv("LP_NUM_THREADS", "0", 1);  // as the fixture does
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    std::string error;
    // Declared before the engine and the render system, the context is destroyed after them and is
    // still there while they clean up.
    auto context = OffscreenContext::Create(GlApi::Gles30, &error);
    ASSERT_NE(context, nullptr) << error;
    EXPECT_NE(context->Description().find("ES"), std::string::npos) << context->Description();
    Engine engine;
    auto render = RenderSystem::Create(engine, &error);
    ASSERT_NE(render, nullptr) << error;
    // Four samples here, against one in the fixture, so reading back a multisampled target is
    // covered too.
    ASSERT_TRUE(render->TargetOffscreen(64, 64, 4, &error)) << error;
    auto& cam = engine.GetScene().CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 0, -4});
    cam.AddComponent<Camera>().isMain = true;
    auto& box = engine.GetScene().CreateObject("Box").AddComponent<MeshView>();
    box.color = {0.1f, 0.9f, 0.2f, 1};
    engine.Tick(1.f / 60.f);
    auto px = render->ReadPixels();
    // Row 32, column 32 of a 64-wide image at four bytes a pixel: byte 8320 is red and 8321 green.
    size_t centre = (32 * 64 + 32) * 4;
    EXPECT_GT(px[centre + 1], px[centre] + 80);
}

TEST(RenderMeshes, UnitShapesStayInsideTheUnitCube) {
    for (MeshShape s : {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Capsule,
                        MeshShape::Torus, MeshShape::Plane}) {
        MeshView v;
        v.mesh = s;
        // Four times as tall as wide, so shapes whose key depends on proportions are tried away
        // from the even case.
        v.size = {0.1f, 0.4f, 0.1f};
        MeshData m = BuildMesh(KeyOf(v));
        SCOPED_TRACE(static_cast<int>(s));
        ASSERT_FALSE(m.indices.empty());
        EXPECT_EQ(m.indices.size() % 3, 0u);
        // A torus's tube centre line is at 0.5, so its tube reaches past it.
        float reach = s == MeshShape::Torus ? 0.5f * (1.f + v.thickness) : 0.5f;
        for (const MeshVertex& p : m.vertices) {
            Vec3 box(reach, 0.5f, reach);
            // Clamping at zero leaves just the part of each coordinate outside the box: x = 0.52
            // against a reach of 0.5 gives 0.02 and fails, while a point inside gives 0.
            EXPECT_LE(glm::length(glm::max(glm::abs(p.position) - box, Vec3(0.f))), 1e-5f);
            EXPECT_NEAR(glm::length(p.normal), 1.f, 1e-4f);
        }
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    }
}

TEST(RenderFont, AFileThatIsNoFontIsNamedInTheError) {
    test::TempDir dir;
    auto bad = dir.Path() / "broken.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(bad) << "definitely not a font file";
    std::string error;
    EXPECT_EQ(Font::Load(bad, &error), nullptr);
    EXPECT_NE(error.find("broken.ttf"), std::string::npos) << error;
    // The error string is reused, but the check looks for the other file's name, so the first
    // message cannot satisfy it.
    EXPECT_EQ(Font::Load(dir.Path() / "missing.ttf", &error), nullptr);
    EXPECT_NE(error.find("missing.ttf"), std::string::npos) << error;
}

}  // namespace
}  // namespace hr::platform
