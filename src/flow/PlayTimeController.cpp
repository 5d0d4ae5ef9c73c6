#include "flow/PlayTimeController.h"

#include <fmt/format.h>
#include <cmath>

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Sfx.h"

namespace hr {

namespace {
bool BallInAir() {
    BallController* ball = GlobalVariables::ballController.Get();
    return ball && ball->ballInAir;
}

bool ScoresLevel() {
    return GlobalVariables::playerStats.score == GlobalVariables::npcStats.score;
}

}  // namespace

void PlayTimeController::OnCreate() {
    GlobalVariables::SetTimeOut(true);
    GlobalVariables::santraCam = false;
    GlobalVariables::SetGameOver(false);
}

void PlayTimeController::OnFirstFrame() {
    GlobalVariables::timer = static_cast<float>(playTime);
    StartRoutine(PlayTime());
}

std::string PlayTimeController::FormatTime(float timer) {
    if (timer < 0.f) return "Time Over";
    // For example, 75 gives "01 : 15" and 10 gives "10.0". At 10 and below there are no whole
    // minutes, so seconds equals timer.
    int minutes = static_cast<int>(std::floor(timer / 60.f));
    float seconds = timer - static_cast<float>(minutes * 60);
    if (timer > 10.f)
        return fmt::format("{:02d} : {:02d}", minutes, static_cast<int>(std::floor(seconds)));
    return fmt::format("{:.1f}", seconds);
}

platform::Routine PlayTimeController::PlayTime() {
    float& timer = GlobalVariables::timer;
    for (;;) {
        if (timer < 0.f) break;
        bool tenths = timer <= 10.f;
        bus().OnSetPlayTime.Raise(FormatTime(timer), timer);
        if (!tenths) {
            co_await Wait(1.f);
            if (!GlobalVariables::timeOut) timer -= 1.f;
        } else {
            co_await Wait(0.1f);
            // A playoff cannot end level: the last tenth waits for someone to lead.
            if (GlobalVariables::playOffMatch && ScoresLevel() && timer < 0.2f) timer = 0.2f;
            if (!GlobalVariables::timeOut) timer -= 0.1f;
        }
        Cues();
    }

    timer = 0.f;
    bus().OnSetPlayTime.Raise("Time Over", 0.f);
    // The online client peer's clock only shows the time: the master client's whistle, which
    // comes with its last actions, ends the match there.
    const CharacterManagerSC* own = GlobalVariables::playerManager.Get();
    const bool follower = own && own->OnlineClient();
    if (follower)
        while (!GlobalVariables::gameOver) co_await NextFrame();
    else
        GlobalVariables::SetGameOver(true);
    co_await Wait(0.5f);

    // A shot in the air still counts.
    while (BallInAir()) co_await NextFrame();
    co_await Wait(0.1f);

    PlaySfx(Sfx::Buzzer);
    PlaySfx(Sfx::Whistle);
    PlaySfx(Sfx::FinalCheer, 0.5f);
    PlaySfx(Sfx::Applause, 1.f);
    int player = GlobalVariables::playerStats.score;
    int npc = GlobalVariables::npcStats.score;
    bool draw = player == npc;
    bool playerWin = player > npc;
    // Levelled by the last shot after the whistle: a playoff match still needs a winner, and
    // the playoffs count a level score as the player's.
    if (draw && GlobalVariables::playOffMatch) {
        draw = false;
        playerWin = true;
    }
    bus().OnGameOver.Raise(playerWin, draw);
}

void PlayTimeController::Cues() {
    const float timer = GlobalVariables::timer;
    // Exact equality works because the clock comes down to 10 in steps of exactly 1, which needs a
    // whole-number playTime above 10.
    if (timer == 10.f && !tenSecondsCued_) {
        tenSecondsCued_ = true;
        PlaySfx(Sfx::TenSeconds);
        StartRoutine(StompStomp());
    }
    // Repeated steps of 0.1 pick up rounding error, so this tests a window about one step wide
    // instead of an exact value.
    if (timer > 3.f && timer < 3.1f && !aboutOverCued_) {
        aboutOverCued_ = true;
        bus().OnTimeAboutOver.Raise();
    }
    if (timer > 1.f && timer < 1.1f && !lastSecondCued_) {
        lastSecondCued_ = true;
        PlaySfx(Sfx::LastSecond);
    }
}

platform::Routine PlayTimeController::StompStomp() {
    co_await Wait(0.5f);
    while (!GlobalVariables::gameOver) {
        PlaySfx(Sfx::CrowdStomp);
        PlaySfx(Sfx::CrowdClap, 0.8f);
        co_await Wait(1.2f);
    }
}

}  // namespace hr
