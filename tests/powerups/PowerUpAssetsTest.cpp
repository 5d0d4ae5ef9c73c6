/*
 * Checks the power-up data that play relies on, mostly without stepping the match. PowerUpScene
 * supplies the loaded set-up list and the rocket, whose volumes and curves are read directly. The
 * same list is then rearranged to see that the end screen follows it. The last test needs no
 * scene: it parses small broken templates and looks at the error each one raises.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"
#include "platform/core/AssetError.h"
#include "platform/physics/Collider.h"
#include "powerups/PowerUpScene.h"
#include "ui/GameUIController.h"
#include "ui/StatsLineController.h"

namespace hr::test {
namespace {

TEST(PowerUpAssets, TheTemplateOffersEveryPowerUpOnceWithItsOwnLookAndPicture) {
    PowerUpScene p;
    std::set<PowerUpType> offered;
    for (const PowerUpSetup& s : p.powerUps->powerUpSetups) {
        SCOPED_TRACE(static_cast<int>(s.powerUpType));
        // insert gives false for a type already in the set. Together with the size of six and the
        // absence of none below, this proves six different real power-ups, each offered once.
        EXPECT_TRUE(offered.insert(s.powerUpType).second) << "offered twice";
        ASSERT_NE(s.powerUpObect, nullptr);
        EXPECT_EQ(s.powerUpObect->GetTransform().Parent(), &p.root->GetTransform());
        EXPECT_FALSE(s.powerUpObect->ActiveSelf()) << "hidden by the set-up";
        EXPECT_FALSE(s.powerUpIcon.empty());
    }
    EXPECT_EQ(offered.size(), 6u);
    EXPECT_EQ(offered.count(PowerUpType::none), 0u);

    // Both volumes are triggers: nothing bumps into a power-up or the rocket.
    auto* pick = p.root->Get<platform::SphereCollider>();
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(pick->IsTrigger());
    ASSERT_NE(p.rocket, nullptr);
    auto* blast = p.rocket->Get<platform::SphereCollider>();
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->IsTrigger());
    EXPECT_FALSE(p.rocket->Object().ActiveSelf());
}

TEST(PowerUpAssets, TheRocketCurvesLetItArmAndKeepItMoving) {
    PowerUpScene p;
    ASSERT_TRUE(p.rocket->moveSpeed && p.rocket->rotateSpeed);
    EXPECT_EQ(p.rocket->speed, 7.f);
    // A negative value means not armed yet, so only the first sample that reaches the rate is
    // kept. If the curve never reaches it, armedAt stays at -1 and the check for more than 0.2 s
    // fails.
    float armedAt = -1.f;
    for (float t = 0.f; t <= 5.f; t += 0.02f) {
        EXPECT_GT(p.rocket->moveSpeed->Evaluate(t), 0.f) << t;
        // The turn rate is the curve's value times the rocket's speed, so at speed 7 a curve value
        // of 0.5 gives 3.5. Changing either the speed or the curve moves the moment of arming.
        if (armedAt < 0.f && p.rocket->rotateSpeed->Evaluate(t) * p.rocket->speed >=
                                 RocketLaunchController::kArmedTurnRate)
            armedAt = t;
    }
    EXPECT_GT(armedAt, 0.2f) << "it gets clear of the spot first";
    EXPECT_LT(armedAt, 1.f);
}

TEST(PowerUpAssets, TheEndScreenTilesFollowTheSetUpList) {
    PowerUpScene p;
    auto& setups = p.powerUps->powerUpSetups;
    // Reversing the list separates its order from the order of the uses, and the new picture names
    // show that the tiles read the list as it is now.
    std::reverse(setups.begin(), setups.end());  // golden ball first, cola last
    for (PowerUpSetup& s : setups) s.powerUpIcon = "tile-" + s.powerUpIcon;
    auto& ui = platform::Resources::Instantiate(p.s.engine.GetScene(), "GameUI");
    GameUIController* c = ui.Get<GameUIController>();
    ASSERT_EQ(c->powerUps, p.powerUps);
    const auto& tiles = c->playerStatsPowerUpControllers;
    // Three uses of two types fill two tiles. Rocket comes first because it now precedes cola in
    // the list, although cola was used first, and the two colas are counted on one tile. The third
    // tile has nothing to show and is switched off.
    c->SetStatsPowerUp({PowerUpType::cola, PowerUpType::rocket, PowerUpType::cola}, tiles);
    ASSERT_GE(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->powerUpIcon->icon, "tile-rocket");
    EXPECT_EQ(tiles[0]->countText->text, "1");
    EXPECT_EQ(tiles[1]->powerUpIcon->icon, "tile-cola");
    EXPECT_EQ(tiles[1]->countText->text, "2");
    EXPECT_TRUE(tiles[1]->Object().ActiveSelf());
    EXPECT_FALSE(tiles[2]->Object().ActiveSelf());
}

TEST(PowerUpAssets, ABrokenSetUpIsRefusedWithTheFieldNamed) {
    // No PowerUpScene is built here, so the test itself registers the component types and sets the
    // asset root before it parses anything.
    RegisterGameTypes();
    platform::Assets::SetRoot(HR_SOURCE_ASSETS);
    struct Case {
        const char* setup;
        const char* field;
    } cases[] = {
        {R"({"powerUpType": "banana", "powerUpObect": "Shape", "powerUpIcon": "x"})",
         "components[0].powerUpSetups[0].powerUpType"},
        {R"({"powerUpType": "cola", "powerUpObect": "Nowhere", "powerUpIcon": "x"})",
         "components[0].powerUpSetups[0].powerUpObect"},
        {R"({"powerUpType": "cola", "powerUpObect": "Shape", "powerUpIcon": 3})",
         "components[0].powerUpSetups[0].powerUpIcon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The wrapper around each set-up is valid and has a child called Shape, so the one bad
        // field is the only thing that can be refused. "Nowhere" fails because no child has that
        // name.
        std::string text =
            std::string(R"({"name": "Broken", "components": [{"type": "PowerUps",)") +
            R"( "powerUpSetups": [)" + c.setup + R"(]}], "children": [{"name": "Shape"}]})";
        try {
            platform::Template::Parse(text, "templates/Broken.json", "Broken");
            // Reached only when Parse throws nothing. An exception of another type isn't caught
            // below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const platform::AssetError& e) {
            EXPECT_EQ(e.File(), "templates/Broken.json");
            EXPECT_EQ(e.FieldPath(), c.field) << e.what();
        }
    }
}

}  // namespace
}  // namespace hr::test
