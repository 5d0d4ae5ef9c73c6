/*
 * Measures whether power-ups and the rocket can be seen in a rendered frame. SetUp() builds the
 * court with every power-up hidden, a test draws that as the empty picture, then shows one object,
 * draws again and lets Compare() count the changed pixels around the object's projected position.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "powerups/PowerUps.h"
#include "powerups/RocketLaunchController.h"
#include "render/GlFixture.h"

namespace hr {
namespace {

using platform::Vec2;
using platform::Vec3;

// The shipped court and power-ups, drawn off screen from about where the match camera films.
class PowerUpLook : public test::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        auto& scene = engine.GetScene();
        platform::Resources::Instantiate(scene, "CourtSetup");
        powerUps = platform::Resources::Instantiate(scene, "PowerUps").Get<PowerUps>();
        ASSERT_NE(powerUps, nullptr);
        camera = &MakeCamera({0, 9, -13}, {0, 0, 0.5f});
        // Aspect and pixel size must match the rendered frame, because Compare() uses the
        // projected coordinates directly as pixel positions.
        camera->aspect = static_cast<float>(kWidth) / kHeight;
        camera->pixelSize = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
        for (const PowerUpSetup& s : powerUps->powerUpSetups) s.powerUpObect->SetActive(false);
        powerUps->rocketLaunchController->Object().SetActive(false);
    }

    // Pixels around a world point that differ clearly between two frames, and how bright they
    // are on average (the largest channel).
    struct Change {
        int count = 0;
        float brightness = 0.f;
    };
    Change Compare(const std::vector<uint8_t>& before, Vec3 at, int half) const {
        Vec3 s = camera->WorldToScreenPoint(at);
        Change c;
        // A square of 2 * half + 1 pixels a side, so half = 16 looks at no more than 33 * 33 =
        // 1089 pixels; those outside the frame are skipped.
        for (int y = static_cast<int>(s.y) - half; y <= static_cast<int>(s.y) + half; ++y)
            for (int x = static_cast<int>(s.x) - half; x <= static_cast<int>(s.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                // Screen y grows upward while the buffer starts with the top row, so y = 0 reads
                // row kHeight - 1. Each pixel takes four bytes, of which the first three are
                // compared.
                size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
                int diff = 0;
                uint8_t top = 0;
                for (int k = 0; k < 3; ++k) {
                    diff = std::max(diff, std::abs(pixels[i + k] - before[i + k]));
                    top = std::max(top, pixels[i + k]);
                }
                // At least one channel must move by 40 of 255, which keeps faint differences out
                // of both the count and the average.
                if (diff < 40) continue;
                ++c.count;
                c.brightness += top / 255.f;
            }
        // With no changed pixel the brightness stays 0 and nothing is divided by zero.
        if (c.count) c.brightness /= static_cast<float>(c.count);
        return c;
    }

    static constexpr Vec3 kSpot{-3, 0, 0};  // a spawn point of the court
    PowerUps* powerUps = nullptr;
    platform::Camera* camera = nullptr;
};

TEST_F(PowerUpLook, EveryPickUpStandsOutBrightOnTheCourt) {
    Frame();
    // A copy, since the next Frame() replaces the contents of pixels.
    std::vector<uint8_t> empty = pixels;
    for (size_t i = 0; i < powerUps->powerUpSetups.size(); ++i) {
        const PowerUpSetup& s = powerUps->powerUpSetups[i];
        SCOPED_TRACE(s.powerUpIcon);
        powerUps->GetTransform().SetPosition(kSpot);
        s.powerUpObect->SetActive(true);
        Frame();
        Change c = Compare(empty, kSpot + Vec3(0, 0.9f, 0), 16);
        EXPECT_GT(c.count, 60) << "hardly shows";
        EXPECT_GT(c.brightness, 0.55f) << "too dark to read";
        // Hidden again so that the next one is compared against the same empty court.
        s.powerUpObect->SetActive(false);
    }
}

TEST_F(PowerUpLook, TheRocketShowsInFlight) {
    Frame();
    std::vector<uint8_t> empty = pixels;
    RocketLaunchController* rocket = powerUps->rocketLaunchController;
    // Turned a quarter about the vertical, so the camera sees the rocket from its side and not
    // from its tail.
    rocket->GetTransform().SetPositionAndRotation({0, 2, 0}, platform::EulerDegrees({0, 90, 0}));
    rocket->Object().SetActive(true);
    Frame();
    Change c = Compare(empty, {0, 2, 0}, 16);
    EXPECT_GT(c.count, 40);
}

}  // namespace
}  // namespace hr
