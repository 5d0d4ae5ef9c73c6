/*
 * Plays one match on simulated time and measures it. PlayMatch resets process-wide state, builds a
 * seeded engine, loads the "Level" scene and ticks it in fixed steps, while a Watcher subscribed
 * to the bus notes what happens during each tick. After the tick the loop combines those notes
 * with the live ball and characters into running timers, whose longest stretches go into the
 * MatchReport. FormatMatch turns a report into text or JSON. The match state is global, so matches
 * must run one after another within a process.
 */
#include "game/MatchRunner.h"

#include <fmt/format.h>
#include <algorithm>

#include "ai/Autopilot.h"
#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "characters/PlayerController.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/ShotZones.h"
#include "platform/assets/Scenes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/storage/SettingsStore.h"

namespace hr {

namespace {

// Watches one match from the bus.
struct Watcher {
    // Counted, not just flagged, so a second whistle shows up in the report.
    int gameOvers = 0;
    bool playerWin = false, draw = false;
    bool locked[2] = {false, false};  // player, npc

    void GameOver(bool win, bool d) {
        ++gameOvers;
        playerWin = win;
        draw = d;
    }
    // A null who locks both sides.
    void Lock(CharacterManagerSC* who) {
        for (int i = 0; i < 2; ++i)
            if (!who || who == Side(i)) locked[i] = true;
    }
    // A null who releases nobody, unlike in Lock. The check also keeps null from matching a side
    // whose manager is gone.
    void Unlock(CharacterManagerSC* who) {
        for (int i = 0; i < 2; ++i)
            if (who && who == Side(i)) locked[i] = false;
    }
    int goldenBonus[2] = {0, 0};  // player, npc
    // The points arrive already doubled, so half of them is the bonus: a golden 3 comes in as 6
    // and adds 3. flags[0] is the player's side, flags[1] the golden ball.
    void Score(platform::Vec3, std::array<int, 2> points, std::array<bool, 3> flags) {
        if (flags[1]) goldenBonus[flags[0] ? 0 : 1] += points[0] / 2;
    }
    bool acted = false;  // a shot, a dunk, a goal or a steal since the last frame
    void Shot() { acted = true; }
    void Goal(int, platform::Vec3, bool) { acted = true; }
    void DunkStart(platform::Transform*, bool, bool) { acted = true; }
    void Steal(bool) { acted = true; }
    static CharacterManagerSC* Side(int i) {
        return i == 0 ? GlobalVariables::playerManager.Get() : GlobalVariables::npcManager.Get();
    }
};

SideReport Report(const PlayerStats& s) {
    SideReport r;
    r.score = s.score;
    // Both arrays follow the order of kShotZones: index 0 is 2 points, 1 is 3 and 2 is 5.
    for (size_t i = 0; i < kShotZones.size(); ++i) {
        r.tries[i] = s.*kShotZones[i].tries;
        r.goals[i] = s.*kShotZones[i].goals;
    }
    r.dunks = s.slamDunkCount;
    r.steals = s.stealCount;
    return r;
}

}  // namespace

const char* MatchReport::Result() const {
    // The order matters: playerWin tells a win from a loss only in a finished match without a
    // draw.
    if (!finished) return "unfinished";
    if (draw) return "draw";
    return playerWin ? "win" : "loss";
}

// Returns early, with little more than the seed and frame count, when the scene brings no player.
// beforeLoad runs after the reset, so what it sets carries into the match; onEngine runs before
// the scene loads.
MatchReport PlayMatch(const MatchOptions& options) {
    // What a process carries from one match to the next (looks, ball, court) would make a seed
    // play differently the second time: each run starts from the launch state.
    GlobalVariables::ResetMatch();
    GlobalVariables::playOffMatch = false;
    GlobalVariables::characterTypeCount = 0;
    GlobalVariables::playerCharacterInd = 0;
    GlobalVariables::npcCharacterInd = 0;
    GlobalVariables::courtInd = 0;
    GlobalVariables::ballInd = 0;
    GlobalVariables::ballTypeCount = 0;
    if (options.beforeLoad) options.beforeLoad();
    MatchReport report;
    report.seed = options.seed;
    platform::EngineOptions eo;
    eo.dataDir = options.dataDir;
    eo.seed = options.seed;
    eo.seeded = true;
    platform::Engine engine(eo);
    // Matches on simulated time are for reading, not hearing.
    engine.Service<platform::AudioDevice>().DisableOutput();
    engine.GetTime().targetFrameRate = 60;
    engine.GetTime().SetTimeScale(Config::timeScale);
    if (options.onEngine) options.onEngine(engine);
    platform::Scenes::Load(engine, "Level");
    const float dt = 1.f / 60.f;
    // The load takes a few frames.
    while (report.frames < 20 &&
           (engine.GetScene().Name() != "Level" || !GlobalVariables::playerManager)) {
        engine.Tick(dt);
        ++report.frames;
    }
    if (!GlobalVariables::playerManager) return report;

    Watcher watch;
    // bus() gives the newest engine's bus, which is the one made above as long as no callback has
    // built another.
    auto& e = bus();
    e.OnGameOver.Subscribe(&watch, &Watcher::GameOver);
    e.OnLockControls.Subscribe(&watch, &Watcher::Lock);
    e.OnLockControlsDone.Subscribe(&watch, &Watcher::Unlock);
    e.OnSetScore.Subscribe(&watch, &Watcher::Score);
    e.OnShootStart.Subscribe(&watch, &Watcher::Shot);
    e.OnGoal.Subscribe(&watch, &Watcher::Goal);
    e.OnDunkStart.Subscribe(&watch, &Watcher::DunkStart);
    e.OnStealBall.Subscribe(&watch, &Watcher::Steal);

    CharacterManagerSC* me = options.standStill ? nullptr : GlobalVariables::playerManager.Get();
    if (me) {
        if (auto* root = me->mover ? &me->mover->Object() : &me->Object()) {
            auto& pilot = root->AddComponent<Autopilot>();
            pilot.skill = options.skill;
            // Derived from the match seed, so it repeats with it, yet differs from the engine's
            // own: seed 1 gives 7936.
            pilot.seed = options.seed * 7919u + 17u;
        }
    }

    // The timers grow by the frame's game time while their condition holds, and the report keeps
    // the longest stretch of each.
    float ballOut = 0.f;
    float loose = 0.f;
    float lockedFor[2] = {0.f, 0.f};
    bool byPowerUp[2] = {false, false};  // the running lock came with a power-up's effect
    float withoutAction = 0.f;
    float npcHold = 0.f;
    float afterWhistle = 0.f;
    bool started = false;
    for (;;) {
        engine.Tick(dt);
        ++report.frames;
        if (options.everyFrame) options.everyFrame();
        // Zero or less means no frame limit. Frames spent loading count too, and the frame that
        // reaches the limit is not measured.
        if (options.maxFrames > 0 && report.frames >= options.maxFrames) {
            report.gameTime = engine.GetTime().GameTime();
            break;
        }
        if (!started) {
            started = true;
            report.difficultyStart = GlobalVariables::diffucultyInd;
        }
        // The engine's own step, not dt, keeps the timers on the same clock as GameTime.
        float step = engine.GetTime().DeltaTime();
        float now = engine.GetTime().GameTime();
        BallController* ball = GlobalVariables::ballController.Get();
        // Running play: the restarts stop the clock and have their own bound.
        bool inPlay = ball && !ball->ballIsDeactive && !GlobalVariables::timeOut &&
                      !GlobalVariables::gameOver;
        if (!GlobalVariables::gameOver) {
            ballOut = ball && ball->ballIsDeactive ? ballOut + step : 0.f;
            report.longestBallOut = std::max(report.longestBallOut, ballOut);
            loose = inPlay && !ball->owner && !ball->ballInAir ? loose + step : 0.f;
            report.longestLooseBall = std::max(report.longestLooseBall, loose);
            for (int i = 0; i < 2; ++i) {
                lockedFor[i] = watch.locked[i] && inPlay ? lockedFor[i] + step : 0.f;
                CharacterManagerSC* c = Watcher::Side(i);
                // A knock-down caught by a power-up's effect is the power-up's lock.
                if (c && (c->freeze || c->lighting || c->explode)) byPowerUp[i] = true;
                // The mark lasts until the lock ends. A knock-down of 0.5 s that is then frozen
                // until 2 s reports about 0.5 s as a plain lock and 2 s as a power-up lock. An
                // effect without a running lock is unmarked at once.
                if (lockedFor[i] == 0.f) byPowerUp[i] = false;
                float& longest =
                    byPowerUp[i] ? report.longestPowerUpLock : report.longestLockWhileInPlay;
                longest = std::max(longest, lockedFor[i]);
            }
            // Only running play counts: restarts and celebrations have their own bounds.
            withoutAction = watch.acted ? 0.f : withoutAction + (inPlay ? step : 0.f);
            // Stopped play pauses this timer without resetting it: 6 s of play, a restart and 2 s
            // more make 8 s.
            report.longestWithoutAction = std::max(report.longestWithoutAction, withoutAction);
            CharacterManagerSC* npc = GlobalVariables::npcManager.Get();
            npcHold = npc && npc->IHaveBall() ? npcHold + step : 0.f;
            report.longestNpcHold = std::max(report.longestNpcHold, npcHold);
        }
        // Cleared only after the timers have used it, so the next tick's events start afresh.
        watch.acted = false;
        if (watch.gameOvers > 0) {
            // Zero marks a time not yet taken, so later frames keep the time of the whistle.
            if (report.gameTime == 0.f) report.gameTime = now;
            afterWhistle += step;
            if (afterWhistle >= 2.f) break;  // long enough to see a second whistle if any
        } else if (now >= options.maxGameTime) {
            // Reached only without a whistle, so the time limit can't cut the 2 s wait short.
            report.gameTime = now;
            break;
        }
    }
    report.finished = watch.gameOvers > 0;
    report.gameOvers = watch.gameOvers;
    report.playerWin = watch.playerWin;
    report.draw = watch.draw;
    report.player = Report(GlobalVariables::playerStats);
    report.npc = Report(GlobalVariables::npcStats);
    // PlayerStats has no field for the bonus, so the watcher's tally is added after Report.
    report.player.goldenBonus = watch.goldenBonus[0];
    report.npc.goldenBonus = watch.goldenBonus[1];
    // Worked out from the clock, not counted: 90 s in steps of 0.02 s gives about 4500. Time after
    // the whistle is included, unlike in gameTime.
    report.physicsSteps = static_cast<int>(engine.GetTime().GameTime() / 0.02f);
    if (auto* s = engine.Settings())
        report.difficultyStored = s->GetInt(Config::PP_NPC_Diffuculty, 0);
    // The bus holds plain pointers to watch, a local that is destroyed before the engine, so its
    // handlers must go first.
    e.OnGameOver.Unsubscribe(&watch, &Watcher::GameOver);
    e.OnLockControls.Unsubscribe(&watch, &Watcher::Lock);
    e.OnLockControlsDone.Unsubscribe(&watch, &Watcher::Unlock);
    e.OnSetScore.Unsubscribe(&watch, &Watcher::Score);
    e.OnShootStart.Unsubscribe(&watch, &Watcher::Shot);
    e.OnGoal.Unsubscribe(&watch, &Watcher::Goal);
    e.OnDunkStart.Unsubscribe(&watch, &Watcher::DunkStart);
    e.OnStealBall.Unsubscribe(&watch, &Watcher::Steal);
    return report;
}

namespace {
std::string SideText(const SideReport& s) {
    return fmt::format("2pt {}/{} 3pt {}/{} 5pt {}/{} dunks {} steals {}", s.goals[0], s.tries[0],
                       s.goals[1], s.tries[1], s.goals[2], s.tries[2], s.dunks, s.steals);
}

std::string SideJson(const SideReport& s) {
    return fmt::format(
        "{{\"score\":{},\"goals\":{{\"2\":{},\"3\":{},\"5\":{}}},\"tries\":{{\"2\":{},\"3\":{},"
        "\"5\":{}}},\"dunks\":{},\"steals\":{}}}",
        s.score, s.goals[0], s.goals[1], s.goals[2], s.tries[0], s.tries[1], s.tries[2], s.dunks,
        s.steals);
}
}  // namespace

std::string FormatMatch(int index, const MatchReport& r, bool json) {
    // SideJson returns complete objects, so they go in without quotes. Result gives only fixed
    // words, which need no escaping.
    if (json)
        return fmt::format(
            "{{\"match\":{},\"seed\":{},\"result\":\"{}\",\"player\":{},\"npc\":{},"
            "\"difficulty\":{{\"start\":{},\"stored\":{}}},\"gameTime\":{:.2f}}}",
            index, r.seed, r.Result(), SideJson(r.player), SideJson(r.npc), r.difficultyStart,
            r.difficultyStored, r.gameTime);
    return fmt::format(
        "match {:>3}  {:>3} : {:<3} {:<10} player {}  |  opponent {}  |  difficulty {} -> {}",
        index, r.player.score, r.npc.score, r.Result(), SideText(r.player), SideText(r.npc),
        r.difficultyStart, r.difficultyStored);
}

}  // namespace hr
