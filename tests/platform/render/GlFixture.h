#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "support/TempDir.h"

namespace hr::test {

// An engine drawing off screen through EGL, single-sampled so a pixel shows one surface.
class GlFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 270, kHeight = 480;

    void SetUp() override {
        // The software driver draws on this thread and keeps no shader cache: no driver thread
        // is left for the leak checker to stop at exit, which it does not always survive.
        setenv("LP_NUM_THREADS", "0", 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        std::string error;
        context = platform::OffscreenContext::Create(platform::GlApi::Core33, &error);
        ASSERT_NE(context, nullptr) << error;
        render = platform::RenderSystem::Create(engine, &error);
        ASSERT_NE(render, nullptr) << error;
        ASSERT_TRUE(render->TargetOffscreen(kWidth, kHeight, 1, &error)) << error;
    }

    // A main camera at `at` looking at `target`.
    platform::Camera& MakeCamera(platform::Vec3 at, platform::Vec3 target) {
        auto& o = engine.GetScene().CreateObject("Camera");
        o.GetTransform().SetPosition(at);
        o.GetTransform().LookAt(target);
        auto& cam = o.AddComponent<platform::Camera>();
        cam.isMain = true;
        return cam;
    }

    // Draws one frame and keeps its pixels.
    void Frame() {
        engine.Tick(1.f / 60.f);
        pixels = render->ReadPixels();
        // HR_TEST_PICTURES=folder keeps each test's last frame there, to look at.
        if (const char* d = std::getenv("HR_TEST_PICTURES")) {
            auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".png";
            platform::WritePng(std::filesystem::path(d) / name, render->Width(), render->Height(),
                               pixels, nullptr);
        }
    }

    // The colour at a screen point (pixels, origin bottom-left), 0..1.
    platform::Vec3 Pixel(platform::Vec2 screen) const {
        int x = std::clamp(static_cast<int>(screen.x), 0, render->Width() - 1);
        int y = std::clamp(static_cast<int>(screen.y), 0, render->Height() - 1);
        size_t i = (static_cast<size_t>(render->Height() - 1 - y) * render->Width() + x) * 4;
        return platform::Vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.f;
    }

    static platform::EngineOptions InFolder(const test::TempDir& d) {
        platform::EngineOptions o;
        o.dataDir = d.Path();
        o.seed = 11;
        o.seeded = true;
        return o;
    }

    test::TempDir dir;  // settings and log
    std::unique_ptr<platform::OffscreenContext> context;
    platform::Engine engine{InFolder(dir)};
    std::unique_ptr<platform::RenderSystem> render;
    std::vector<uint8_t> pixels;
};

// How far a pixel is from any shade of a colour: lighting scales a surface's colour, so the
// colour is compared along its whole ray from black, not to one brightness.
inline float ShadeDistance(platform::Vec3 pixel, platform::Vec3 colour) {
    float len2 = glm::dot(colour, colour);
    if (len2 < 1e-6f) return glm::length(pixel);
    float k = std::clamp(glm::dot(pixel, colour) / len2, 0.35f, 1.25f);
    return glm::length(pixel - colour * k);
}

}  // namespace hr::test
