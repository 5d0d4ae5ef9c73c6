// The local build of the online court: each side's view of it without a room, the way the
// master client and the client peer set theirs up.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/CharacterManagerSC.h"
#include "characters/CourtLayout.h"
#include "characters/HoopController.h"
#include "flow/CourtSetupController.h"
#include "foundation/GlobalVariables.h"
#include "online/NetworkGameManager.h"
#include "platform/core/Engine.h"
#include "presentation/CamController.h"
#include "support/ShippedAssets.h"
#include "support/TempDir.h"

namespace hr {
namespace {

float Yaw(const platform::Transform& t) {
    platform::Vec3 f = t.Forward();
    return std::fabs(glm::degrees(std::atan2(f.x, f.z)));
}

class LocalOnlineCourt : public test::OnShippedAssets<> {
protected:
    void TearDown() override {
        GlobalVariables::ResetMatch();
        GlobalVariables::masterClient = false;
        OnShippedAssets::TearDown();
    }
};

TEST_F(LocalOnlineCourt, EachSideSeesTheCourtFromItsOwnEnd) {
    struct Case {
        bool master;
        float turn;  // of the court and the camera rig
    } cases[] = {{true, 0.f}, {false, 180.f}};
    float hoopZ[2] = {0.f, 0.f};  // the player's hoop, in the world
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.master ? "master client" : "client peer");
        GlobalVariables::ResetMatch();
        GlobalVariables::masterClient = c.master;
        test::TempDir dir;
        platform::EngineOptions eo;
        eo.dataDir = dir.Path();
        platform::Engine engine(eo);
        engine.GetScene().CreateObject("Online").AddComponent<MultiplayerGameplayManager>();
        EXPECT_TRUE(GlobalVariables::multiPlayer);
        for (int f = 0; f < 3; ++f) engine.Tick(1.f / 60.f);

        CharacterManagerSC* player = GlobalVariables::playerManager.Get();
        CharacterManagerSC* npc = GlobalVariables::npcManager.Get();
        ASSERT_TRUE(player && npc);
        EXPECT_EQ(player->oppCharacterManagerSC, npc);
        EXPECT_EQ(npc->oppCharacterManagerSC, player);
        EXPECT_FALSE(player->networkPlayer);  // nothing networked in it
        auto* court = engine.GetScene().Find<CourtSetupController>(true);
        auto* layout = engine.GetScene().Find<CourtLayout>(true);
        auto* rig = engine.GetScene().Find<CamController>(true);
        ASSERT_TRUE(court && layout && layout->powerUpSpawnPointsHolder && rig);
        ASSERT_TRUE(player->myHoopController && player->myHoopController->trigger);
        EXPECT_NEAR(Yaw(court->GetTransform()), c.turn, 0.5f);
        EXPECT_NEAR(Yaw(rig->GetTransform()), c.turn, 0.5f);
        // Turned once more within the turned court, the spawn points stand where the master
        // client's do: a spawn's index means one place on both phones.
        EXPECT_NEAR(Yaw(*layout->powerUpSpawnPointsHolder), 0.f, 0.5f);
        hoopZ[i] = player->myHoopController->trigger->Position().z;
    }
    // The player's own hoop is at the other end of the world on the other side.
    EXPECT_NEAR(hoopZ[1], -hoopZ[0], 0.01f);
    EXPECT_GT(std::fabs(hoopZ[0]), 1.f);
}

}  // namespace
}  // namespace hr
