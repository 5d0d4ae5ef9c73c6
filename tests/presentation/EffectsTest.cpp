/*
 * Raises game events on the bus and checks what the Effects component does in answer. Its requests
 * to the rest of the game come back over the same bus and are written down by Journal, while slow
 * motion is read from the engine's time scale and music from which audio objects are active.
 * EffectsScene puts these together and can be built as a match or without an opponent, which
 * changes what Effects asks for. ScaleTrace ticks the engine in real time and records the scale.
 * The random choices are tested both where a counter forces them and as rates over thousands of
 * events.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ball/BallController.h"
#include "characters/CharacterManagerSC.h"
#include "flow/Assembly.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "presentation/Effects.h"

namespace hr {
namespace {

using platform::Vec2;
using platform::Vec3;

// The effects object as the match scene has it, with the controller that sets its music.
constexpr const char* kEffectsScene = R"({"objects": [
  {"name": "Effects", "components": [
    {"type": "Effects", "gameMusic": "Effects/GameMusic", "menuMusic": "Effects/MenuMusic",
     "crowd": "Effects/Crowd", "timeChangeCurve": "TimeChange"}
  ], "children": [
    {"name": "GameMusic", "active": false, "components": [{"type": "AudioSource", "pitch": 0.8}]},
    {"name": "MenuMusic", "active": false, "components": [{"type": "AudioSource", "pitch": 0.8}]},
    {"name": "Crowd", "active": false, "components": [{"type": "AudioSource", "pitch": 0.8}]}
  ]},
  {"name": "EffectsController", "components": [{"type": "EffectsController"}]}
]})";

// Joins the numbers with spaces in the stream's default format, which drops trailing zeros: 19 and
// 0.1 become "19 0.1" and a true flag becomes "1". The expected logs below depend on this form.
std::string Text(std::initializer_list<float> values) {
    std::ostringstream o;
    bool first = true;
    for (float v : values) {
        o << (first ? "" : " ") << v;
        first = false;
    }
    return o.str();
}

// What the effects asked of the rest of the game, in order.
struct Journal {
    std::vector<std::string> log;
    // Sounds and close-ups are kept as numbers besides the text log, so tests can compare them
    // exactly without parsing.
    std::vector<std::pair<int, float>> sounds;
    std::vector<std::pair<bool, float>> santraCams;  // player, delay
    Vec2 santraDuration{0.f};

    void Sfx(int id, float delay) {
        sounds.push_back({id, delay});
        log.push_back("sfx " + Text({float(id), delay}));
    }
    void Particle(ParticleEffects e, Vec3 p) {
        log.push_back("particle " + Text({float(e), p.x, p.y, p.z}));
    }
    void Trail(ParticleEffects e, platform::Transform*) {
        log.push_back("trail " + Text({float(e)}));
    }
    void TrailEnd(ParticleEffects e) { log.push_back("trail end " + Text({float(e)})); }
    void Shake(float i, float t) { log.push_back("shake " + Text({i, t})); }
    void Look(Vec3 p, bool player) {
        log.push_back("look " + Text({p.x, p.y, p.z, float(player)}));
    }
    void Cheer() { log.push_back("cheer"); }
    void SetScore(Vec3 p, std::array<int, 2> s, std::array<bool, 3> f) {
        log.push_back("set score " + Text({p.x, p.y, p.z, float(s[0]), float(s[1]), float(f[0]),
                                           float(f[1]), float(f[2])}));
    }
    void Score(bool player) { log.push_back("score " + Text({float(player)})); }
    void StopPowerUp(float t) { log.push_back("stop power-up " + Text({t})); }
    void DunkCam(bool left) { log.push_back("dunk cam " + Text({float(left)})); }
    void SantraCam(bool player, float delay, Vec2 duration) {
        santraCams.push_back({player, delay});
        santraDuration = duration;
        log.push_back("santra cam");
    }
    // Assigning a fresh value empties the records but leaves the object at its address, so the bus
    // subscriptions made with this pointer keep working.
    void Clear() { *this = {}; }

    void Listen() {
        auto& e = bus();
        // The handlers just record. The order of the log is the order in which events were raised,
        // because entries are appended as the handlers run.
        e.OnPlaySFX.Subscribe(this, &Journal::Sfx);
        e.OnParticleShow.Subscribe(this, &Journal::Particle);
        e.OnParticleTrail.Subscribe(this, &Journal::Trail);
        e.OnParticleTrailEnd.Subscribe(this, &Journal::TrailEnd);
        e.OnCamShake.Subscribe(this, &Journal::Shake);
        e.OnCamGoalEffect.Subscribe(this, &Journal::Look);
        e.OnAudienceHappy.Subscribe(this, &Journal::Cheer);
        e.OnSetScore.Subscribe(this, &Journal::SetScore);
        e.OnScore.Subscribe(this, &Journal::Score);
        e.OnStopPowerUpUse.Subscribe(this, &Journal::StopPowerUp);
        e.OnCamDunkEffect.Subscribe(this, &Journal::DunkCam);
        e.OnCamSantraEffect.Subscribe(this, &Journal::SantraCam);
    }
};

// The shipped effects object, the shipped ball and, in a match, an opponent character.
class EffectsScene {
public:
    explicit EffectsScene(bool match) : engine(Options()) {
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        // Statistics and the opponent pointer are global, so they are cleared before building and
        // again in the destructor; a pointer left behind would refer to a character of a destroyed
        // engine.
        GlobalVariables::playerStats = {};
        GlobalVariables::npcStats = {};
        platform::Scene& s = engine.GetScene();
        s.CreateObject("EventManager").AddComponent<EventManagerController>();
        GlobalVariables::npcManager = nullptr;
        // The opponent manager is the one thing that sets a match apart from practice or the menus
        // here. It is assigned before the effects are built, so they find the right mode from
        // their first frame.
        if (match)
            GlobalVariables::npcManager = &s.CreateObject("Npc").AddComponent<CharacterManagerSC>();
        assembly::CreateBalls(s);
        ball = GlobalVariables::ballController.Get();
        ball->GetTransform().SetPosition(kBallAt);
        platform::SceneAsset::Parse(kEffectsScene, "EffectsTest.json", "EffectsTest")->Build(s);
        effects = s.Find<Effects>(true);
        engine.GetTime().SetTimeScale(Config::timeScale);  // what the match runs at
        // Listening starts before the first tick, and the clear after it throws away whatever
        // start-up asked for. A test's log thus begins with its own events.
        journal.Listen();
        engine.Tick(0.02f);  // first frames: the controller sets the music
        journal.Clear();
    }
    ~EffectsScene() {
        GlobalVariables::npcManager = nullptr;
        GlobalVariables::playerStats = {};
        GlobalVariables::npcStats = {};
    }
    static platform::EngineOptions Options() {
        platform::EngineOptions o;
        o.seed = 5;
        o.seeded = true;
        return o;
    }
    // A missing source counts as silent, so a reference that was not resolved shows up as a wrong
    // music state instead of a crash.
    bool Active(platform::AudioSource* s) const { return s && s->Object().ActiveSelf(); }
    // (game music, menu music, crowd)
    std::array<bool, 3> Music() const {
        return {Active(effects->gameMusic), Active(effects->menuMusic), Active(effects->crowd)};
    }

    static constexpr Vec3 kBallAt{0.5f, 1.f, -2.f};

    Journal journal;  // outlives the bus that calls it
    platform::Engine engine;
    BallController* ball = nullptr;
    Effects* effects = nullptr;
};

using Sounds = std::vector<std::pair<int, float>>;

// Pairs are sound id and delay, listed in the order of the requests and not in the order they will
// be heard: a shot asks for 6 after 0.1 s and 17 after 0.2 s before it asks for 13 at once.
TEST(Effects, EventsAskForTheirSoundsInOrder) {
    EffectsScene s(true);
    const Vec3 pos{1.f, 3.f, 6.f};
    struct Case {
        const char* event;
        std::function<void()> raise;
        Sounds sounds;
    } cases[] = {
        {"OnShootStart", [] { bus().OnShootStart.Raise(); }, {{6, 0.1f}, {17, 0.2f}, {13, 0.f}}},
        {"OnBallActive", [] { bus().OnBallActive.Raise(); }, {{6, 0.f}, {18, 0.f}}},
        {"OnStealBall", [] { bus().OnStealBall.Raise(true); }, {{8, 0.3f}, {9, 0.f}, {14, 0.1f}}},
        {"OnCantStealBall", [] { bus().OnCantStealBall.Raise(false); }, {{16, 0.f}, {15, 0.1f}}},
        {"OnDunk",
         [&] { bus().OnDunk.Raise(pos, true); },
         {{7, 0.f}, {10, 0.2f}, {20, 0.5f}, {19, 0.f}, {4, 0.1f}}},
        {"OnDunktoGround",
         [] { bus().OnDunktoGround.Raise(false); },
         {{3, 0.f}, {17, 0.1f}, {22, 0.3f}}},
        {"OnDunkDone", [] { bus().OnDunkDone.Raise(); }, {{11, 0.f}, {8, 0.f}}},
        {"OnGoal",
         [&] { bus().OnGoal.Raise(3, pos, false); },
         {{10, 0.f}, {7, 0.3f}, {11, 0.9f}, {12, 0.4f}}},
        {"OnBallHitToHoop", [&] { bus().OnBallHitToHoop.Raise(pos); }, {{3, 0.f}}},
        {"OnSqueaky", [] { bus().OnSqueaky.Raise(); }, {{5, 0.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        s.journal.Clear();
        c.raise();
        EXPECT_EQ(s.journal.sounds, c.sounds);
    }
}

// Without an opponent a goal keeps its particle, shake and camera look but loses its sounds and
// the cheer, while a dunk still asks for 19 and 4. The look points at the floor under the event,
// so (1, 3, 6) becomes (1, 0, 6). A dunk raised with true looks with 0 and one raised with false
// looks with 1, while the goal raised with true looks with 1.
TEST(Effects, OutsideAMatchScoresShowButSoundNoScoreAndKeepNone) {
    const Vec3 pos{1.f, 3.f, 6.f};
    using Log = std::vector<std::string>;
    struct Case {
        const char* what;
        bool match;
        std::function<void()> raise;
        Log log;
    } cases[] = {
        {"practice goal",
         false,
         [&] { bus().OnGoal.Raise(2, pos, true); },
         {"particle 0 1 3 6", "shake 0.2 0.5", "look 1 0 6 1", "stop power-up 0"}},
        {"practice dunk",
         false,
         [&] { bus().OnDunk.Raise(pos, true); },
         {"sfx 19 0", "sfx 4 0.1", "particle 7 1 3 6", "trail end 10", "shake 0.3 0.5",
          "look 1 0 6 0"}},
        {"match goal",
         true,
         [&] { bus().OnGoal.Raise(2, pos, true); },
         {"sfx 10 0", "sfx 7 0.3", "sfx 11 0.9", "sfx 12 0.4", "particle 0 1 3 6", "cheer",
          "shake 0.2 0.5", "look 1 0 6 1", "stop power-up 0"}},
        {"match dunk",
         true,
         [&] { bus().OnDunk.Raise(pos, false); },
         {"sfx 7 0", "sfx 10 0.2", "sfx 20 0.5", "sfx 19 0", "sfx 4 0.1", "particle 7 1 3 6",
          "trail end 10", "cheer", "shake 0.3 0.5", "look 1 0 6 1"}},
        {"practice dunk landing", false, [] { bus().OnDunkDone.Raise(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case also resets the scores, so the zero checks below speak for
        // this case's event alone.
        EffectsScene s(c.match);
        c.raise();
        EXPECT_EQ(s.journal.log, c.log);
        if (!c.match) {
            EXPECT_EQ(GlobalVariables::playerStats.score, 0);
            EXPECT_EQ(GlobalVariables::npcStats.score, 0);
        }
    }
}

// Ticks of real time while the game clock runs at whatever the effects set.
struct ScaleTrace {
    std::vector<float> scales;  // after each tick
    float tick = 1.f / 128.f;   // exact in binary, so waits end on the tick that reaches them
    void Run(EffectsScene& s, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            s.engine.Tick(tick);
            // The scale is read after the tick, so the tick on which a wait ends already carries
            // the new value.
            scales.push_back(s.engine.GetTime().TimeScale());
        }
    }
    // The values the scale held, each once, in order.
    std::vector<float> Steps() const {
        std::vector<float> out;
        for (float v : scales)
            if (out.empty() || out.back() != v) out.push_back(v);
        return out;
    }
    // Counts ticks below the match speed; multiplied by the tick length this gives the real
    // seconds spent in slow motion.
    int Slowed() const {
        return static_cast<int>(std::count_if(scales.begin(), scales.end(),
                                              [](float v) { return v < Config::timeScale; }));
    }
};

TEST(Effects, DunkSlowMotionRunsInRealTimeAndRestoresTheMatchSpeed) {
    EffectsScene s(true);
    // With the counter at 3 the effect is certain and no lucky draw is needed. The handler sets
    // the counter back to 0 during the raise, before any tick.
    s.effects->notShowingDunkSlowMotionEffect = 3;  // three player dunks without it
    bus().OnDunkStart.Raise(&s.ball->GetTransform(), true, false);
    EXPECT_EQ(s.effects->notShowingDunkSlowMotionEffect, 0);
    ScaleTrace trace;
    trace.Run(s, 160);  // 1.25 s of real time

    // 0.1 s of delay, then ten values for 0.07 s each, then the match speed again.
    std::vector<float> curve;
    // Adding 0.1f ten times gives slightly more than 1 in float, so the loop stops after ten
    // values. Computing i * 0.1f would reach exactly 1 and add an eleventh. The steps are later
    // compared for exact equality, so the sum must not be replaced by a formula that rounds
    // differently.
    for (float t = 0.f; t <= 1.f; t += 0.1f)
        curve.push_back(Config::timeScale - s.effects->timeChangeCurve->Evaluate(t));
    ASSERT_EQ(curve.size(), 10u);
    std::vector<float> want{Config::timeScale};
    for (float v : curve) {
        EXPECT_LT(v, Config::timeScale);
        // Steps merges equal neighbours, so the expected list has to merge them too, or a flat
        // part of the curve would make the two differ in length.
        if (want.back() != v) want.push_back(v);  // a flat stretch reads as one value
    }
    want.push_back(Config::timeScale);
    EXPECT_EQ(trace.Steps(), want);
    // Waits end on whole ticks, so durations come out slightly off: 0.07 s is 8.96 ticks and takes
    // 9. The tolerance of 0.02 s is about two and a half ticks.
    EXPECT_NEAR(trace.Slowed() * trace.tick, Config::dunlSlowMotionTime, 0.02f);
    int before = static_cast<int>(std::find_if(trace.scales.begin(), trace.scales.end(),
                                               [](float v) { return v < Config::timeScale; }) -
                                  trace.scales.begin());
    EXPECT_NEAR(before * trace.tick, Config::dunkSlowMotionDelayTime, 0.02f);
    EXPECT_EQ(s.engine.GetTime().TimeScale(), Config::timeScale);
}

TEST(Effects, DunkSlowMotionAfterThreeSkipsAlwaysAndNeverForTheOpponent) {
    EffectsScene s(true);
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Each seed gives a different draw, so twelve forced effects in a row show that the
        // counter decides and not the generator.
        platform::Random::Seed(seed);
        s.effects->notShowingDunkSlowMotionEffect = 3;
        bus().OnDunkStart.Raise(&s.ball->GetTransform(), true, true);
        EXPECT_EQ(s.effects->notShowingDunkSlowMotionEffect, 0);
        ScaleTrace trace;
        // The 160 ticks cover the delay and the whole effect, which leaves the scale restored and
        // no slow motion running when the next seed starts.
        trace.Run(s, 160);
        EXPECT_GT(trace.Slowed(), 0);
        EXPECT_EQ(s.engine.GetTime().TimeScale(), Config::timeScale);
    }
    // The opponent's dunks: no draw, no count, no slow motion.
    s.effects->notShowingDunkSlowMotionEffect = 3;
    // The count is taken once the player's effects have finished, so an unchanged number
    // afterwards means that the opponent's dunks started no routine, not even one still waiting.
    size_t routines = s.engine.Routines().Count();
    ScaleTrace trace;
    for (int i = 0; i < 30; ++i) {
        bus().OnDunkStart.Raise(&s.ball->GetTransform(), false, i % 2 == 0);
        // Thirty rounds of 5 ticks make about 1.17 s, well beyond the delay of 0.1 s, so a slow
        // motion started by an early dunk would have shown in the trace.
        trace.Run(s, 5);
    }
    EXPECT_EQ(trace.Slowed(), 0);
    EXPECT_EQ(s.engine.Routines().Count(), routines);
    EXPECT_EQ(s.effects->notShowingDunkSlowMotionEffect, 3);

    // Over many player dunks: about one in three, helped by the rule after three skips.
    s.effects->notShowingDunkSlowMotionEffect = 0;
    int shown = 0, skipped = 0, longestSkip = 0;
    const int dunks = 3000;
    for (int i = 0; i < dunks; ++i) {
        size_t running = s.engine.Routines().Count();
        bus().OnDunkStart.Raise(&s.ball->GetTransform(), true, false);
        // No tick runs in this loop, so started routines stay in the list and a higher count means
        // that this dunk got the effect.
        if (s.engine.Routines().Count() > running) {
            ++shown;
            skipped = 0;
        } else {
            longestSkip = std::max(longestSkip, ++skipped);
        }
    }
    EXPECT_LE(longestSkip, 3);
    EXPECT_EQ(longestSkip, 3);                              // the forcing rule was needed
    // With a chance of 1/3 and the fourth dunk forced, a run up to the next effect averages 1 +
    // 2/3 + 4/9 + 8/27 = 65/27 dunks, which makes the rate 27/65, about 0.415.
    EXPECT_NEAR(shown / double(dunks), 27.0 / 65.0, 0.04);  // 1/3 per draw plus the forced ones
}

TEST(Effects, SantraCloseUpAfterThreeSkipsAlwaysAndAboutHalfTheTime) {
    EffectsScene s(true);
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        platform::Random::Seed(seed);
        s.journal.Clear();
        s.effects->notShowingSantraCamEffect = 3;
        bus().OnSantra.Raise(0.7f, seed % 2 == 0, false);
        ASSERT_EQ(s.journal.santraCams.size(), 1u);
        // The player flag and the delay pass through unchanged to the camera; alternating the flag
        // by seed shows that neither side is fixed.
        EXPECT_EQ(s.journal.santraCams[0], std::make_pair(seed % 2 == 0, 0.7f));
        EXPECT_EQ(s.journal.santraDuration, Config::santraCamEffectStopTime);
        EXPECT_EQ(s.effects->notShowingSantraCamEffect, 0);
    }
    s.journal.Clear();
    int skipped = 0, longestSkip = 0;
    const int sequences = 4000;
    for (int i = 0; i < sequences; ++i) {
        size_t before = s.journal.santraCams.size();
        // Both sides are mixed on purpose: one counter serves them together, so the longest run of
        // skips is 3 across the whole sequence and not per side.
        bus().OnSantra.Raise(0.1f, i % 3 != 0, false);
        if (s.journal.santraCams.size() > before)
            skipped = 0;
        else
            longestSkip = std::max(longestSkip, ++skipped);
    }
    double shown = s.journal.santraCams.size() / double(sequences);
    EXPECT_EQ(longestSkip, 3);
    // The same sum with a chance of 1/2 gives 1 + 1/2 + 1/4 + 1/8 = 15/8 events for each close-up,
    // so the rate is 8/15, about 0.533.
    EXPECT_NEAR(shown, 8.0 / 15.0, 0.04);  // a half per draw plus the forced fourth
}

TEST(Effects, MusicFollowsTheMatchAndMenuMusicTakesOverAtGameOver) {
    for (bool match : {false, true}) {
        SCOPED_TRACE(match ? "match" : "menus");
        EffectsScene s(match);
        EXPECT_EQ(s.Music(), (std::array<bool, 3>{match, !match, match}));
        if (!match) continue;
        // The match ends while the scorer's close-up is on.
        s.effects->notShowingSantraCamEffect = 3;
        bus().OnSantra.Raise(0.1f, true, false);
        ASSERT_EQ(s.journal.santraCams.size(), 1u);
        s.engine.Tick(0.02f);
        s.journal.Clear();
        bus().OnGameOver.Raise(false, false);
        EXPECT_EQ(s.Music(), (std::array<bool, 3>{false, true, true}));  // the crowd plays on
        ASSERT_EQ(s.journal.santraCams.size(), 1u);
        // The game over is raised with two false arguments, yet the new close-up is for the
        // player: it matches the scorer of the earlier one. It starts without delay and uses the
        // longer-lived game-over setting for its duration in place of the ordinary one.
        EXPECT_EQ(s.journal.santraCams[0], std::make_pair(true, 0.f));
        EXPECT_EQ(s.journal.santraDuration, Config::santraCamEffectGameOverStopTime);
    }
}

}  // namespace
}  // namespace hr
