// The screens that lead into an online match, on the shipped practice hub in simulated time.
// The room handler talks to the real server on a free loopback port, where nobody else comes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "online/NetworkHandler.h"
#include "platform/assets/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/net/Reachability.h"
#include "platform/net/ServerAddress.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "server/ServerHarness.h"
#include "support/ShippedAssets.h"
#include "support/TempDir.h"
#include "ui/GameUIController.h"
#include "ui/UIAvatarController.h"

namespace hr {
namespace {

namespace net = platform::net;

constexpr float kFrame = 1.f / 60.f;

class OnlineScreens : public test::OnShippedAssets<> {
protected:
    void SetUp() override {
        OnShippedAssets::SetUp();
        ASSERT_TRUE(server_.running());
        net::ServerAddress::Set({"127.0.0.1", server_.port()});
        platform::Reachability::ForceOffline(false);
        GlobalVariables::ResetMatch();
        {
            platform::Engine setup(Options(11));
            platform::SettingsStore& s = *setup.Settings();
            s.SetInt(Config::PP_tutorialDone, 1);
            s.SetInt(Config::PP_MultiplayerOpen, 1);  // the online controls are offered
            s.SetString(Config::PP_Username, "Kim");
        }
        engine_.emplace(Options(21));
        platform::Scenes::Load(*engine_, "Practice");
        ASSERT_TRUE(RunFor(1.f, [&] { return engine_->GetScene().Name() == "Practice"; }));
        RunFor(0.5f);  // the hub sets its practice screens up in its first frame
        ui_ = engine_->GetScene().Find<GameUIController>(true);
        ASSERT_NE(ui_, nullptr);
        ui_->PracticeLetsMatchUI();
    }
    void TearDown() override {
        engine_.reset();
        net::ServerAddress::Set({"127.0.0.1", net::kDefaultPort});
        OnShippedAssets::TearDown();
    }
    platform::EngineOptions Options(uint64_t seed) const {
        platform::EngineOptions o;
        o.dataDir = dir_.Path();
        o.seed = seed;
        o.seeded = true;
        return o;
    }
    // Frames of simulated time until `done`, at most `seconds` of it.
    bool RunFor(
        float seconds, const std::function<bool()>& done = [] { return false; }) {
        for (float t = 0.f; t < seconds; t += kFrame) {
            if (done()) return true;
            engine_->Tick(kFrame);
        }
        return done();
    }
    double Now() const { return engine_->GetTime().GameTimeExact(); }
    // The room handler is in its room: frames a little apart, for the server to answer.
    bool InRoom() {
        auto* handler = engine_->GetScene().Find<NetworkHandler>(true);
        return handler && RunFor(1.5f, [&] {
                   std::this_thread::sleep_for(std::chrono::milliseconds(2));
                   return handler->networkRunner && handler->networkRunner->IsConnected();
               });
    }
    void Click(const std::string& handler) {
        for (platform::Button* b : engine_->GetScene().FindAll<platform::Button>(true))
            if (b->onClick == handler) {
                b->Click();
                return;
            }
        ADD_FAILURE() << "no button for " << handler;
    }

    test::TempDir dir_;
    test::ServerProcess server_;
    std::optional<platform::Engine> engine_;
    GameUIController* ui_ = nullptr;
};

TEST_F(OnlineScreens, TheOpponentIsNeverShownInThePlayersLook) {
    struct Case {
        bool friendSearch;
        int player, sent;  // the player's look, and the look the opponent says it has
    } cases[] = {
        {false, 0, 0}, {false, 3, 3}, {true, 1, 1},
        {true, 5, 5},  {false, 2, 4},  // a look of its own stays
        {true, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.friendSearch ? "friend " : "random ") << c.player
                                        << " against " << c.sent);
        GlobalVariables::playerCharacterInd = c.player;
        ui_->friendMatch = c.friendSearch;
        // As the room handler calls it once the room is opened.
        ui_->MultiplayerMatchSetup();
        RunFor(1.f);
        ASSERT_TRUE(ui_->Searching());
        ui_->MultiplayerClientCharacarterInfoToServer(c.sent, "Lee", nullptr);
        ASSERT_TRUE(RunFor(1.f, [&] { return !ui_->Searching(); }));
        EXPECT_NE(GlobalVariables::npcCharacterInd, c.player);
        if (c.sent != c.player) {
            EXPECT_EQ(GlobalVariables::npcCharacterInd, c.sent);
        }
        ASSERT_NE(ui_->multiplauerUIAvatarO, nullptr);
        EXPECT_TRUE(ui_->multiplauerUIAvatarO->Object().ActiveSelf());
        EXPECT_EQ(ui_->multiplauerUIAvatarO->ShownLook(), GlobalVariables::npcCharacterInd);
        for (platform::Text* name : ui_->userNameOppTexts) EXPECT_EQ(name->text, "Lee");
    }
}

TEST_F(OnlineScreens, TheFriendWaitCloseButtonComesAfterTwentySecondsAndStays) {
    ui_->multiplayerRoomNameInputField->SetText("friends");
    Click("MultiplayerFriendMatch");
    const double start = Now();
    ASSERT_TRUE(ui_->Searching());
    ASSERT_NE(ui_->multiplayerFriendWaitCloseBtn, nullptr);
    ASSERT_TRUE(InRoom());
    struct Case {
        double at;  // seconds of game time into the search
        bool shown;
    } cases[] = {{0.5, false}, {19.9, false}, {20.1, true}, {30.0, true}, {45.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        RunFor(static_cast<float>(c.at - (Now() - start)));
        EXPECT_EQ(ui_->multiplayerFriendWaitCloseBtn->ActiveSelf(), c.shown);
        EXPECT_TRUE(ui_->Searching());
    }
}

TEST_F(OnlineScreens, ARandomSearchThatFindsNobodyPlaysTheComputerUnderTheNameUsername) {
    Click("MultiplayerRandomMatch");
    const double start = Now();
    ASSERT_TRUE(ui_->Searching());
    ASSERT_TRUE(InRoom());  // alone: nobody else comes to this server
    RunFor(9.9f - static_cast<float>(Now() - start));
    EXPECT_TRUE(ui_->Searching());
    EXPECT_EQ(engine_->GetScene().Name(), "Practice");
    ASSERT_TRUE(RunFor(4.f, [&] { return engine_->GetScene().Name() == "Level"; }));
    EXPECT_GE(Now() - start, 11.0);  // the search's 10 s, then a second on the fallen-back screen
    RunFor(0.5f);
    EXPECT_FALSE(GlobalVariables::multiPlayer);
    EXPECT_NE(GlobalVariables::npcManager.Get(), nullptr);
    auto* level = engine_->GetScene().Find<GameUIController>(true);
    ASSERT_NE(level, nullptr);
    ASSERT_FALSE(level->userNameOppTexts.empty());
    for (platform::Text* name : level->userNameOppTexts) EXPECT_EQ(name->text, "Username");
    for (platform::Text* name : level->userNamePlayerTexts) EXPECT_EQ(name->text, "Kim");
    // The room it waited in is gone.
    for (NetworkHandler* h : engine_->GetScene().FindAll<NetworkHandler>(true))
        EXPECT_EQ(h->networkRunner, nullptr);
}

}  // namespace
}  // namespace hr
