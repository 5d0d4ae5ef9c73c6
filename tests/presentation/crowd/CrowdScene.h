#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "flow/Assembly.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/animation/AnimationIK.h"
#include "platform/animation/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/render/Camera.h"
#include "platform/storage/SettingsStore.h"
#include "presentation/crowd/Audiences.h"
#include "support/BusFixture.h"

namespace hr::test {

struct Seat {
    platform::Vec3 at{0.f};
    bool sitting = false;
};

// A main camera at the near end looking down the court, the shipped balls, and crowds built
// from the shipped spectator place.
class CrowdScene : public BusFixture {
protected:
    static constexpr float kFrame = 0.05f;

    CrowdScene() {
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        ResetMatch();
        platform::Scene& s = engine.GetScene();
        auto& camObject = s.CreateObject("Main Camera");
        camera = &camObject.AddComponent<platform::Camera>();
        camera->isMain = true;
        camObject.GetTransform().SetPosition({0.f, 4.f, -9.f});
        engine.SetDrawn(true);  // the crowd moves and is culled only in drawn frames
        assembly::CreateBalls(s);
    }
    ~CrowdScene() override { ResetMatch(); }

    static void ResetMatch() {
        GlobalVariables::npcManager = nullptr;
        GlobalVariables::gameOver = false;
        GlobalVariables::multiPlayer = false;
    }

    void WithOpponent() {
        auto& npc = engine.GetScene().CreateObject("Npc");
        GlobalVariables::npcManager = &npc.AddComponent<CharacterManagerSC>();
    }

    // Places under one holder, made before the crowd so that its creation finds them.
    Audiences& BuildCrowd(const std::vector<Seat>& seats) {
        platform::Scene& s = engine.GetScene();
        s.BeginBuild();
        auto& root = s.CreateObject("Crowd");
        auto& holder = s.CreateObject("Places", &root.GetTransform());
        for (const Seat& seat : seats) {
            auto& place = platform::Resources::Instantiate(s, "CrowdPlace", &holder.GetTransform());
            place.GetTransform().SetPosition(seat.at);
            place.GetTransform().Child(0).Object().Get<AudienceCH>()->sitting = seat.sitting;
        }
        crowd = &root.AddComponent<Audiences>();
        crowd->audiencesHolder = &holder;
        s.EndBuild();
        return *crowd;
    }

    // Seats in a row across the middle of the view, alternately sitting and standing.
    std::vector<Seat> Row(int count) {
        std::vector<Seat> out;
        for (int i = 0; i < count; ++i)
            out.push_back({AtViewport(0.2f + 0.6f * i / std::max(1, count - 1), 0.5f), i % 2 == 0});
        return out;
    }

    // A world point that the camera puts at (x, y) of its view: exactly where a float lets it
    // (1.1 always can), else on the far side of the value as seen from the middle of the view,
    // so a point meant for an edge is never inside it.
    platform::Vec3 AtViewport(float x, float y) {
        const platform::Transform& t = camera->GetTransform();
        platform::Vec3 best(0.f);
        bool found = false;
        for (float depth = 8.f; depth < 16.f; depth += 0.37f) {
            float h = depth * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
            platform::Vec3 p = t.Position() + t.Forward() * depth +
                               t.Right() * ((2.f * x - 1.f) * h * camera->aspect) +
                               t.Up() * ((2.f * y - 1.f) * h);
            // Both axes are refined, whatever the first one gives.
            bool exactX = Refine(p, t.Right(), 0, x);
            bool exactY = Refine(p, t.Up(), 1, y);
            bool exact = exactX && exactY;
            platform::Vec3 v = camera->WorldToViewportPoint(p);
            if (!Beyond(v.x, x) || !Beyond(v.y, y)) continue;
            if (exact && v.x == x && v.y == y) return p;
            if (!found) best = p;
            found = true;
        }
        EXPECT_TRUE(found) << "no point at " << x << ", " << y;
        return best;
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    void Seconds(float s) { Tick(static_cast<int>(s / kFrame + 0.5f)); }

    platform::SettingsStore& Settings() { return *engine.Settings(); }
    platform::SceneObject& Place(size_t i) {
        return crowd->audiencesHolder->GetTransform().Child(i).Object();
    }
    platform::Animator& AnimatorOf(size_t i) { return *crowd->animators.at(i); }
    bool Cheering(size_t i) { return AnimatorOf(i).GetBool(Config::animatorGoal); }
    float AnimID(size_t i) { return AnimatorOf(i).GetFloat(Config::animatorAnimID); }

    platform::Camera* camera = nullptr;
    Audiences* crowd = nullptr;

private:
    static bool Beyond(float value, float target) {
        return target < 0.5f ? value <= target : value >= target;
    }
    // Moves p along axis to where the viewport coordinate meets target, on the far side of it
    // when no float lands on it; true when it lands exactly.
    bool Refine(platform::Vec3& p, platform::Vec3 axis, int component, float target) {
        auto at = [&](float s) { return camera->WorldToViewportPoint(p + axis * s)[component]; };
        float lo = -1.f, hi = 1.f;
        if (!(at(lo) < target && at(hi) >= target)) return false;
        for (int i = 0; i < 200 && std::nextafter(lo, hi) < hi; ++i) {
            float mid = 0.5f * (lo + hi);
            (at(mid) < target ? lo : hi) = mid;
        }
        float s = at(hi) == target || target >= 0.5f ? hi : lo;
        p += axis * s;
        return at(0.f) == target;
    }
};

}  // namespace hr::test
