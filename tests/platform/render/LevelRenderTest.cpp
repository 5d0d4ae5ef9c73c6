#include <gtest/gtest.h>

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/core/DebugLog.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshView.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Widgets.h"
#include "render/GlFixture.h"
#include "support/TempDir.h"
#include "ui/UIAvatarController.h"

namespace hr {
namespace {

using platform::MeshView;
using platform::SceneObject;
using platform::Vec3;
using test::ShadeDistance;

Vec3 Rgb(const platform::Color& c) {
    return {c.r, c.g, c.b};
}

// The first active mesh under `root` whose object's name ends with `suffix`.
MeshView* FindMesh(SceneObject& root, std::string_view suffix) {
    std::vector<MeshView*> all;
    root.FindAllInChildren(all);
    for (MeshView* m : all)
        if (m->Object().name.ends_with(suffix) && m->color.a > 0.f) return m;
    return nullptr;
}

class LevelRender : public test::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        platform::debuglog::SetEcho(false);
    }
    void TearDown() override { platform::debuglog::SetEcho(true); }
};

TEST_F(LevelRender, ShowsTheCourtBothCharactersAndTheBall) {
    engine.GetTime().SetTimeScale(Config::timeScale);
    platform::Scenes::Load(engine, "Level");
    // Only the frame looked at is drawn: just after the match ball appears, 2 s into the scene,
    // before anyone can take it.
    render->enabled = false;
    auto ballOut = [] {
        BallController* b = GlobalVariables::ballController.Get();
        return b && b->Object().IsActiveInHierarchy() && b->GetTransform().Position().y > 1.9f;
    };
    for (int i = 0; i < 300 && !ballOut(); ++i) engine.Tick(1.f / 60.f);
    ASSERT_TRUE(ballOut());
    for (int i = 0; i < 5; ++i) engine.Tick(1.f / 60.f);
    // The ball comes in a puff of particles, which would hide it.
    for (auto* ps : engine.GetScene().FindAll<platform::ParticleSystem>()) ps->SetEnabled(false);
    render->enabled = true;
    Frame();
    ASSERT_EQ(engine.GetScene().Name(), "Level");
    platform::Camera* cam = platform::Camera::Main(engine.GetScene());
    ASSERT_NE(cam, nullptr);

    // The shown floor of the court, at a spot clear of lines, zones and players' paths.
    MeshView* floor = nullptr;
    for (MeshView* m : engine.GetScene().FindAll<MeshView>())
        if (m->Object().name == "Floor") floor = m;
    ASSERT_NE(floor, nullptr);
    int floorHits = 0;
    for (Vec3 at : {Vec3(2.2f, 0.01f, -2.5f), Vec3(-2.2f, 0.01f, 2.6f), Vec3(3.6f, 0.01f, -0.7f)})
        if (ShadeDistance(Pixel(cam->WorldToScreenPoint(at)), Rgb(floor->color)) < 0.12f)
            ++floorHits;
    EXPECT_GE(floorHits, 2);

    struct Probe {
        const char* what;
        MeshView* mesh;
        Vec3 local;  // point in the mesh's own space to look at
    };
    std::vector<Probe> probes;
    for (auto* c : {GlobalVariables::playerManager.Get(), GlobalVariables::npcManager.Get()}) {
        ASSERT_NE(c, nullptr);
        // Beside the shirt number, front or back, clear of the arms and the neck.
        probes.push_back({c == GlobalVariables::playerManager.Get() ? "player" : "npc",
                          FindMesh(c->Object(), "_Torso"),
                          {0.13f, -0.04f, 0}});
    }
    BallController* ball = GlobalVariables::ballController.Get();
    ASSERT_NE(ball, nullptr);
    EXPECT_NEAR(ball->GetTransform().Position().x, 0.f, 0.05f);
    EXPECT_GT(ball->GetTransform().Position().y, 1.5f);  // still falling from 2 m
    probes.push_back({"ball", FindMesh(ball->Object(), ""), {0, 0, 0}});

    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        ASSERT_NE(p.mesh, nullptr);
        Vec3 world = p.mesh->GetTransform().TransformPoint(p.local);
        Vec3 screen = cam->WorldToScreenPoint(world);
        ASSERT_GT(screen.z, 0.f);
        ASSERT_GE(screen.x, 0.f);
        ASSERT_LT(screen.x, kWidth);
        ASSERT_GE(screen.y, 0.f);
        ASSERT_LT(screen.y, kHeight);
        Vec3 px = Pixel(screen);
        float own = ShadeDistance(px, Rgb(p.mesh->color));
        EXPECT_LT(own, 0.15f) << "pixel " << px.x << "," << px.y << "," << px.z;
        EXPECT_LT(own, ShadeDistance(px, Rgb(floor->color)));
    }
    EXPECT_GT(render->LastFrame().instances, 100);
}

// A menu avatar films its own character into the widget: the jersey of the look asked for
// shows there, another look's does not, and the rig stands far below any court.
TEST_F(LevelRender, AnAvatarShowsTheLookItIsGivenInItsWidget) {
    auto& s = engine.GetScene();
    auto& court = MakeCamera({0, 4, -9}, {0, 0, 0});
    court.cullingMask = ~(1 << 30);
    auto& canvas = s.CreateObject("Canvas");
    auto& cl = canvas.AddComponent<platform::RectLayout>();
    cl.anchorMin = {0, 0};
    cl.anchorMax = {1, 1};
    auto& widget = s.CreateObject("Avatar", &canvas.GetTransform());
    widget.SetActive(false);
    widget.AddComponent<platform::RectLayout>().size = {600, 760};
    widget.AddComponent<platform::RawImage>().color = {1, 1, 1, 1};
    auto& avatar = widget.AddComponent<UIAvatarController>();
    avatar.dontSetAuto = true;
    widget.SetActive(true);
    struct Case {
        int look;
        Vec3 jersey, other;
    } cases[] = {
        {0, {0.84f, 0.16f, 0.16f}, {0.23f, 0.53f, 1.f}},  // red, not blue
        {1, {0.23f, 0.53f, 1.f}, {0.84f, 0.16f, 0.16f}},
    };
    const platform::Vec2 centre(kWidth / 2.f, kHeight / 2.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        avatar.ShowLook(c.look);
        Frame();
        Frame();
        ASSERT_NE(avatar.renderTexture->textureId, 0u);
        int jersey = 0, other = 0;
        for (float y = centre.y - 90; y < centre.y + 90; y += 1.f)
            for (float x = centre.x - 70; x < centre.x + 70; x += 1.f) {
                Vec3 p = Pixel({x, y});
                jersey += ShadeDistance(p, c.jersey) < 0.12f;
                other += ShadeDistance(p, c.other) < 0.12f;
            }
        EXPECT_GT(jersey, 60);
        EXPECT_LT(other, jersey / 10);
    }
    EXPECT_LT(avatar.cam->GetTransform().Position().y, -100.f);
}

}  // namespace
}  // namespace hr
