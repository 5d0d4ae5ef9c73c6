/*
 * Follows a shot from the rule that decides whether it goes in, through the throw and the goal, to
 * the score and the slam dunk bar. Tests build a scene, attach a small hoop with GiveHoop and
 * record bus events in a journal, then call the character's methods directly or let the shooting
 * animation reach them. Chance is made repeatable by seeding the shared random generator just
 * before the call under test. Score tests also add a PlayerStatsController and step once before
 * setting totals, and they reset the global statistics when done.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "characters/GoalTriggerController.h"
#include "characters/HoopController.h"
#include "characters/MatchScene.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"
#include "foundation/PlayerStatsController.h"
#include "platform/core/Random.h"
#include "platform/input/Controls.h"

namespace hr {
namespace {

using platform::Vec3;
using test::MatchScene;

// What the bus said about shots and goals, in order.
struct ShotJournal {
    std::vector<std::pair<bool, int>> shots;
    // Points, position and player side of each goal event.
    std::vector<std::tuple<int, Vec3, bool>> goals;
    // The three point events go into one list, so their order relative to each other is kept.
    std::vector<int> pts;
    std::vector<float> sliders;  // the bar value of each slider event
    float sliderSpeed = 0.f;
    int shootStarts = 0;
    int trails = 0;

    void Shot(bool p, int point) { shots.push_back({p, point}); }
    void GoalAt(int point, Vec3 at, bool p) { goals.push_back({point, at, p}); }
    void Pts2(bool) { pts.push_back(2); }
    void Pts3(bool) { pts.push_back(3); }
    void Pts5(bool) { pts.push_back(5); }
    // The first argument is dropped. Values pile up in order, while the speed is that of the
    // latest event.
    void Slider(float, float value, float speed) {
        sliders.push_back(value);
        sliderSpeed = speed;
    }
    void ShootStart() { ++shootStarts; }
    void Trail() { ++trails; }

    // Call it once the scene is set up and before the action under test. The bus keeps this
    // object's address, so the journal has to stay where it is.
    void Listen() {
        auto& e = bus();
        e.OnPtsShoot.Subscribe(this, &ShotJournal::Shot);
        e.OnGoal.Subscribe(this, &ShotJournal::GoalAt);
        e.OnPts2.Subscribe(this, &ShotJournal::Pts2);
        e.OnPts3.Subscribe(this, &ShotJournal::Pts3);
        e.OnPts5.Subscribe(this, &ShotJournal::Pts5);
        e.OnSlamDunkSlider.Subscribe(this, &ShotJournal::Slider);
        e.OnShootStart.Subscribe(this, &ShotJournal::ShootStart);
        e.OnBallShootTrail.Subscribe(this, &ShotJournal::Trail);
    }
};

// Tests rely on the numbers: a shooter at z 2 is 6 away along the floor from this point at z 8.
const Vec3 kScorePoint{0.f, 3.05f, 8.f};

// A hoop of the shape the court gives: the score point with the score volume as first child.
HoopController* GiveHoop(MatchScene& s, CharacterManagerSC& c) {
    platform::Scene& scene = s.engine.GetScene();
    auto& hoop = scene.CreateObject("Hoop");
    auto& rim = scene.CreateObject("Rim", &hoop.GetTransform());
    rim.GetTransform().SetPosition(kScorePoint);
    // Has to be the rim's first child, because the volume is looked up as child 0 of the trigger.
    auto& score = scene.CreateObject("Score", &rim.GetTransform());
    score.AddComponent<GoalTriggerController>().characterManagerSC = &c;
    auto* h = &hoop.AddComponent<HoopController>();
    // The rim itself serves as the trigger here, so its position is the score point.
    h->trigger = &rim.GetTransform();
    c.myHoopController = h;
    return h;
}

// Whether the draws after this seed make a chance shot at skill 50 go in.
bool ChanceGoesIn(uint64_t seed) {
    // Reseeds the shared generator and uses up one draw, so a caller must seed again before
    // running the code it wants to compare.
    platform::Random::Seed(seed);
    return platform::Random::Value() <= 0.5f;
}

// What the rule asks for: Clear goes in whatever the draw, Normal misses whatever the draw, and
// Chance leaves it to one draw against the skill.
enum class Rule { Clear, Normal, Chance };

TEST(ShotRule, SkillFiftyPullsTheGoalRateTowardTheSkill) {
    struct Case {
        const char* name;
        // Goals as a percentage of tries with the current try included: 1 goal in 3 earlier shots
        // gives 1 of 4, or 25. The first shot has no rate and passes -1.
        int rate;
        // Counts the current shot. On tries 1 and 2 chance decides even at rates of 0 or 100, and
        // from the third on the rate matters: 49 is Clear, 50 and 59 are Chance, 60 is Normal.
        int tries;
        Rule want;
    } cases[] = {
        {"first shot", -1, 1, Rule::Chance},
        {"second shot after a goal", 100, 2, Rule::Chance},
        {"second shot after a miss", 0, 2, Rule::Chance},
        {"third shot after two misses", 0, 3, Rule::Clear},
        {"fourth shot after 1 of 3", 25, 4, Rule::Clear},
        {"just below the skill", 49, 5, Rule::Clear},
        {"sixth shot after 3 of 5", 50, 6, Rule::Chance},
        {"9 above the skill", 59, 10, Rule::Chance},
        {"fifth shot after 3 of 4", 60, 5, Rule::Normal},
        {"far above the skill", 100, 3, Rule::Normal},
    };
    MatchScene s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool sawIn = false, sawOut = false;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            // Works out the answer first, because for a chance case this consumes a draw. Seeding
            // again on the next line lets the tested call see the same number.
            bool want = c.want == Rule::Clear || (c.want == Rule::Chance && ChanceGoesIn(seed));
            platform::Random::Seed(seed);
            bool got = s.a->CalculateClearShot(50, c.rate, c.tries);
            EXPECT_EQ(got, want) << "seed " << seed;
            (got ? sawIn : sawOut) = true;
        }
        // Chance really is consulted: forty draws at 50 % give both outcomes.
        if (c.want == Rule::Chance) {
            EXPECT_TRUE(sawIn && sawOut);
        }
    }
}

// Through the throw: the counters the rule reads and the aim that follows from it.
TEST(Shot, ThrowCountsTheTryAndAimsByTheRule) {
    struct Case {
        const char* name;
        int point;
        // Goals and tries before this throw. With 3 of 4 the new try makes it 3 of 5, or 60, which
        // is Normal at skill 50. With 3 of 5 it makes 3 of 6, or 50, which is Chance. The fire
        // ball row has the Normal counts and still goes in.
        int goalsBefore;
        int triesBefore;
        bool fireBall;
        Rule want;
    } cases[] = {
        {"2 pts, 1 of 3", 2, 1, 3, false, Rule::Clear},
        {"3 pts, 3 of 4", 3, 3, 4, false, Rule::Normal},
        {"5 pts, 3 of 5", 5, 3, 5, false, Rule::Chance},
        {"2 pts, 0 of 2", 2, 0, 2, false, Rule::Clear},
        {"5 pts, 3 of 4, fire ball", 5, 3, 4, true, Rule::Clear},
    };
    // These have to include both a hit and a miss at skill 50, or the check after the loop fails.
    const uint64_t seeds[] = {3, 4, 5, 6, 7, 8};
    for (const Case& c : cases) {
        int ins = 0;
        for (uint64_t seed : seeds) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(seed);
            ShotJournal j;
            MatchScene s;
            j.Listen();
            CharacterManagerSC& me = *s.a;
            GiveHoop(s, me);
            me.mover->SetPosition({0.f, 0.f, 2.f});
            s.PlaceBall(MatchScene::InFrontOf(me));
            me.GrabBall();
            ASSERT_EQ(s.ball->owner, &me);
            // Assigned by hand after the grab. No step runs between here and the throw, so the
            // scene has no update in which to work out another value.
            me.point = c.point;
            // The same skill for the three distances, and equal to the 0.5 that ChanceGoesIn
            // compares with.
            me.twoPointPercentage = me.threePointPercentage = me.fivePointPercentage = 50;
            // Picks the counters that belong to the case's point value, so one body can set and
            // check the three kinds of shot.
            int* goals = c.point == 2   ? &me.clearShotCount2pts
                         : c.point == 3 ? &me.clearShotCount3pts
                                        : &me.clearShotCount5pts;
            int* tries = c.point == 2   ? &me.tryCount2pts
                         : c.point == 3 ? &me.tryCount3pts
                                        : &me.tryCount5pts;
            *goals = c.goalsBefore;
            *tries = c.triesBefore;
            s.ball->fireBall = c.fireBall;
            // Both flags are raised beforehand so that the throw clearing them can be seen.
            me.shooting = true;
            me.goal = true;

            bool in = c.want == Rule::Clear || (c.want == Rule::Chance && ChanceGoesIn(seed));
            ins += in ? 1 : 0;
            // The prediction holds as long as the rule's draw is the first one taken after this
            // seed. A random call placed ahead of it in the throw would shift the outcomes.
            platform::Random::Seed(seed);
            me.Shoot_M();

            // A fire ball goes in regardless of the rule, and its throw is not counted as a try.
            EXPECT_EQ(*tries, c.triesBefore + (c.fireBall ? 0 : 1));
            // Throwing leaves the goal counter alone. It rises in Goal, once the ball has gone in.
            EXPECT_EQ(*goals, c.goalsBefore);
            EXPECT_EQ(me.shootPoint, c.point);
            EXPECT_FALSE(me.shooting);
            EXPECT_FALSE(me.goal);
            EXPECT_EQ(s.ball->owner, nullptr);
            EXPECT_EQ(s.ball->whoisShooting, &me);
            EXPECT_TRUE(s.ball->ballInAir);
            EXPECT_FALSE(s.HeldShown());
            EXPECT_EQ(j.shots, (std::vector<std::pair<bool, int>>{{true, c.point}}));
            EXPECT_EQ(j.trails, 1);
            EXPECT_NEAR(s.ball->distance, 6.f, 1e-4f);
            // How far the aim lies from the score point. A hit stays within 0.2 sideways, while a
            // miss is at least 0.3 off, so the two ranges cannot overlap. The 1e-5 margins absorb
            // float rounding at the limits.
            Vec3 off = s.ball->endPos - kScorePoint;
            if (c.fireBall) {
                EXPECT_NEAR(glm::length(off), 0.f, 1e-5f);
            } else if (in) {
                EXPECT_LE(std::abs(off.x), 0.2f + 1e-5f);
                EXPECT_GE(off.y, -1e-5f);
                EXPECT_LE(off.y, 0.15f + 1e-5f);
                EXPECT_LE(std::abs(off.z), 0.15f + 1e-5f);
            } else {
                EXPECT_GE(std::abs(off.x), 0.3f - 1e-5f);
                EXPECT_LE(std::abs(off.x), 0.4f + 1e-5f);
                EXPECT_GE(off.y, 0.1f - 1e-5f);
                EXPECT_LE(off.y, 0.5f + 1e-5f);
                EXPECT_LE(std::abs(off.z), 0.35f + 1e-5f);
            }
        }
        // The seeds cover both outcomes of a chance shot.
        if (c.want == Rule::Chance) {
            EXPECT_GT(ins, 0);
            EXPECT_LT(ins, static_cast<int>(std::size(seeds)));
        }
    }
}

TEST(Shot, WithoutTheBallTheThrowDoesNothing) {
    ShotJournal j;
    MatchScene s;
    j.Listen();
    CharacterManagerSC& me = *s.a;
    GiveHoop(s, me);
    me.point = 2;
    me.shooting = true;
    me.Shoot_M();
    EXPECT_EQ(me.tryCount2pts, 0);
    // The flag stays up because the throw gives up before it changes anything, the try counter
    // included.
    EXPECT_TRUE(me.shooting);
    EXPECT_TRUE(j.shots.empty());
    EXPECT_EQ(s.ball->whoisShooting, nullptr);
}

// The request, the release point and the throw, driven by the shooting animation's events.
TEST(Shot, RequestRunsThroughTheAnimationToTheThrow) {
    ShotJournal j;
    MatchScene s;
    j.Listen();
    CharacterManagerSC& me = *s.a;
    HoopController* hoop = GiveHoop(s, me);
    // Found through the trigger in the order GiveHoop builds it.
    platform::SceneObject& volume = hoop->trigger->Child(0).Object();
    s.PlaceBall(MatchScene::InFrontOf(me));
    me.GrabBall();
    ASSERT_EQ(s.ball->owner, &me);
    me.point = 3;
    // Drops the locks and unlocks recorded during setup, so the exact list comparisons below see
    // this shot alone.
    s.journal = {};

    ASSERT_TRUE(me.CanShoot());
    me.ShootReady();
    EXPECT_TRUE(me.shootingStart);
    EXPECT_TRUE(me.shooting);
    // A second request is refused while the first one is under way.
    EXPECT_FALSE(me.CanShoot());
    EXPECT_EQ(s.journal.locks, std::vector<CharacterManagerSC*>{&me});

    // Waits for the release point in the animation. There the request phase ends and the controls
    // are unlocked, but shooting stays set until the ball is thrown.
    ASSERT_TRUE(s.StepUntil([&] { return j.shootStarts > 0; }, 200));
    EXPECT_EQ(s.State(me), "Shoot");
    EXPECT_FALSE(me.shootingStart);
    EXPECT_TRUE(me.shooting);
    // The score volume is switched off by the time the release point is reported.
    EXPECT_FALSE(volume.ActiveSelf());
    EXPECT_EQ(s.journal.unlocks, std::vector<CharacterManagerSC*>{&me});
    EXPECT_EQ(s.ball->owner, &me);  // still in the hand until the throw

    ASSERT_TRUE(s.StepUntil([&] { return !j.shots.empty(); }, 200));
    EXPECT_EQ(j.shots, (std::vector<std::pair<bool, int>>{{true, 3}}));
    EXPECT_EQ(me.tryCount3pts, 1);
    EXPECT_EQ(s.ball->whoisShooting, &me);
    EXPECT_FALSE(me.shooting);
}

TEST(Goal, OneGoalPerShot) {
    ShotJournal j;
    MatchScene s;
    j.Listen();
    CharacterManagerSC& me = *s.a;
    GiveHoop(s, me);
    s.PlaceBall(MatchScene::InFrontOf(me));
    me.GrabBall();
    me.point = 3;
    // A real throw is used so that the shooter, the ball in the air and shootPoint are set the way
    // play sets them.
    me.Shoot_M();
    ASSERT_EQ(s.ball->whoisShooting, &me);
    ASSERT_TRUE(s.ball->ballInAir);

    me.Goal();
    // The repeat must add nothing: the goal counter, the goal event and the points event below all
    // stay at one.
    me.Goal();
    EXPECT_EQ(me.clearShotCount3pts, 1);
    ASSERT_EQ(j.goals.size(), 1u);
    EXPECT_EQ(std::get<0>(j.goals[0]), 3);
    EXPECT_NEAR(glm::distance(std::get<1>(j.goals[0]), kScorePoint), 0.f, 1e-5f);
    EXPECT_TRUE(std::get<2>(j.goals[0]));
    EXPECT_EQ(j.pts, std::vector<int>{3});
    EXPECT_FALSE(s.ball->ballInAir);
    EXPECT_EQ(me.slamDunkPoint, 3.f);

    // The next shot that leaves the hand can score again.
    me.ShootRPC(2);
    me.shootPoint = 2;
    me.Goal();
    EXPECT_EQ(me.clearShotCount2pts, 1);
    EXPECT_EQ(j.goals.size(), 2u);
    EXPECT_EQ(j.pts, (std::vector<int>{3, 2}));
}

TEST(Goal, GoldenBallFlagAndNothingWhileDunking) {
    ShotJournal j;
    MatchScene s;
    j.Listen();
    CharacterManagerSC& me = *s.a;
    GiveHoop(s, me);
    me.shootPoint = 2;
    me.dunking = true;
    me.Goal();
    // During a dunk the call leaves a mark in this flag but announces and counts nothing.
    EXPECT_TRUE(me.goal);
    EXPECT_TRUE(j.goals.empty());
    EXPECT_EQ(me.clearShotCount2pts, 0);

    s.ball->goldenBall = false;
    // Works although dunking is still set. The golden argument is passed on to the ball, and the
    // points are announced without touching the slam dunk slider, unlike a goal that comes through
    // Goal.
    me.GoalRPC(5, 0, true);
    EXPECT_TRUE(s.ball->goldenBall);
    EXPECT_EQ(j.pts, std::vector<int>{5});
    EXPECT_TRUE(j.sliders.empty());
}

// What the score keeping told, in order: "set <points> <total> <player> <golden> <fire>" and
// "score <player>".
struct ScoreJournal {
    // Kept as text in one list, so the order between different kinds of event can be compared in
    // one go.
    std::vector<std::string> log;
    void Set(Vec3, std::array<int, 2> s, std::array<bool, 3> f) {
        // Booleans print as 1 or 0. A golden three by the player from a score of 7 reads "set 6 13
        // 1 1 0".
        log.push_back("set " + std::to_string(s[0]) + " " + std::to_string(s[1]) + " " +
                      std::to_string(f[0]) + " " + std::to_string(f[1]) + " " +
                      std::to_string(f[2]));
    }
    void Score(bool player) { log.push_back("score " + std::to_string(player)); }
    void Goal(int, Vec3, bool) { log.push_back("goal"); }
    void Dunk(Vec3, bool) { log.push_back("dunk"); }
    void Listen() {
        auto& e = bus();
        e.OnSetScore.Subscribe(this, &ScoreJournal::Set);
        e.OnScore.Subscribe(this, &ScoreJournal::Score);
        e.OnGoal.Subscribe(this, &ScoreJournal::Goal);
        e.OnDunk.Subscribe(this, &ScoreJournal::Dunk);
    }
};

TEST(ScoreKeeping, GoalsAndDunksAddTheirPointsGoldenBallsTwiceBeforeTheirEvent) {
    struct Case {
        const char* what;
        bool dunk;
        int point;
        bool player, golden, fire;
        // The points expected to be added. Golden doubles them, so 3 becomes 6 and a dunk's 2
        // becomes 4, while fire alone changes nothing.
        int points;
    } cases[] = {
        {"golden three", false, 3, true, true, false, 6},
        {"three", false, 3, true, false, false, 3},
        {"golden five by the NPC", false, 5, false, true, true, 10},
        {"two on fire", false, 2, false, false, true, 2},
        {"dunk", true, 2, true, false, false, 2},
        {"golden dunk", true, 2, false, true, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchScene s;
        s.engine.GetScene().CreateObject("Stats").AddComponent<PlayerStatsController>();
        s.Steps(1);  // the keeper opens the match with fresh statistics
        // Must come after the step, which would otherwise wipe these values. The two totals differ
        // so that points credited to the wrong side show up.
        GlobalVariables::playerStats.score = 7;
        GlobalVariables::npcStats.score = 4;
        ScoreJournal j;
        j.Listen();
        CharacterManagerSC& scorer = c.player ? *s.a : *s.b;
        GiveHoop(s, scorer);
        s.ball->goldenBall = c.golden;
        s.ball->fireBall = c.fire;
        if (c.dunk)
            scorer.DunkReleaseBallE();
        else
            scorer.GoalRPC(c.point, 0, c.golden);
        // For the golden five by the NPC this is 4 + 10 = 14, with the player's 7 left as it was.
        int total = (c.player ? 7 : 4) + c.points;
        EXPECT_EQ(GlobalVariables::playerStats.score, c.player ? total : 7);
        EXPECT_EQ(GlobalVariables::npcStats.score, c.player ? 4 : total);
        std::string set = "set " + std::to_string(c.points) + " " + std::to_string(total) + " " +
                          std::to_string(c.player) + " " + std::to_string(c.golden) + " " +
                          std::to_string(c.fire);
        // The score is updated and announced before the goal or dunk event, so listeners to that
        // event can read the new total.
        std::vector<std::string> expected{set, "score " + std::to_string(c.player),
                                          c.dunk ? "dunk" : "goal"};
        EXPECT_EQ(j.log, expected);
        // The statistics are global and outlive the scene, so they are cleared for whatever runs
        // next.
        GlobalVariables::playerStats = {};
        GlobalVariables::npcStats = {};
    }
}

TEST(ScoreKeeping, NoneInPracticeNorAfterTheFinalWhistle) {
    {
        SCOPED_TRACE("practice");
        MatchScene s({.opponent = false});
        // The score keeper is present, so the score staying at 0 comes from the missing opponent
        // and not from a missing component. The goal event is still raised.
        s.engine.GetScene().CreateObject("Stats").AddComponent<PlayerStatsController>();
        s.Steps(1);
        ScoreJournal j;
        j.Listen();
        GiveHoop(s, *s.a);
        s.a->GoalRPC(3, 0, false);
        EXPECT_EQ(GlobalVariables::playerStats.score, 0);
        EXPECT_EQ(j.log, std::vector<std::string>{"goal"});
    }
    {
        SCOPED_TRACE("after the whistle");
        MatchScene s;
        s.engine.GetScene().CreateObject("Stats").AddComponent<PlayerStatsController>();
        s.Steps(1);
        GiveHoop(s, *s.a);
        // Scores once before the whistle, to show that counting works in this scene and that the
        // end of the match is what stops it.
        s.a->GoalRPC(2, 0, false);
        EXPECT_EQ(GlobalVariables::playerStats.score, 2);
        bus().OnGameOver.Raise(true, false);
        s.a->GoalRPC(3, 0, false);  // a ball still rolling in
        s.a->DunkReleaseBallE();
        EXPECT_EQ(GlobalVariables::playerStats.score, 2);
        GlobalVariables::playerStats = {};
    }
}

TEST(SlamDunkPoints, EachGoalFillsTheBarUntilFull) {
    struct Case {
        const char* name;
        bool playerSide;
        float before;
        int shotValue;
        bool dunkingOn;
        float after;
        // Slider values expected, capped at a full bar of 3. From 0 a five-point goal stores 5 but
        // shows 3. A bar already at 3 or more takes no points and sends nothing, and the side that
        // is not the player's fills its bar silently.
        std::vector<float> sliders;
    } cases[] = {
        {"2 pts from empty", true, 0.f, 2, true, 2.f, {2.f}},
        {"3 pts from empty", true, 0.f, 3, true, 3.f, {3.f}},
        {"5 pts from empty", true, 0.f, 5, true, 5.f, {3.f}},
        {"2 pts onto 2", true, 2.f, 2, true, 4.f, {3.f}},
        {"3 pts onto 2", true, 2.f, 3, true, 5.f, {3.f}},
        {"full bar", true, 3.f, 2, true, 3.f, {}},
        {"over-full bar", true, 5.f, 3, true, 5.f, {}},
        {"dunking disabled", true, 0.f, 2, false, 0.f, {}},
        {"other side", false, 0.f, 2, true, 2.f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotJournal j;
        MatchScene s;
        j.Listen();
        CharacterManagerSC& me = c.playerSide ? *s.a : *s.b;
        GiveHoop(s, me);
        // Raised after the scene exists, so that its characters hear it, and before the goal that
        // depends on it.
        bus().OnDunkingActiveDeactive.Raise(c.dunkingOn);
        me.slamDunkPoint = c.before;
        me.shootPoint = c.shotValue;

        me.Goal();

        EXPECT_EQ(me.slamDunkPoint, c.after);
        EXPECT_EQ(j.sliders, c.sliders);
        if (!c.sliders.empty()) {
            EXPECT_EQ(j.sliderSpeed, Config::slamDunkSliderGoalSpeed);
        }
        EXPECT_EQ(j.goals.size(), 1u);  // the goal counts either way
    }
}

TEST(Shot, ReleaseWhileLockedRequestsNothing) {
    MatchScene s;
    GiveHoop(s, *s.a);
    auto* controller = s.a->mover->Object().Get<PlayerController>();
    // The release goes through the controller rather than a direct call, so the controller has to
    // be enabled for it to arrive.
    controller->SetEnabled(true);
    s.a->GrabBall();
    ASSERT_TRUE(s.a->CanShoot());
    auto& controls = s.engine.Service<platform::Controls>();

    // Locks this character alone. The release that follows must start no shot and must leave the
    // ball in hand.
    bus().OnLockControls.Raise(s.a);
    controls.ReleaseShot();
    s.Steps(3);
    EXPECT_FALSE(s.a->shootingStart);
    EXPECT_TRUE(s.a->IHaveBall());

    // The same release after the unlock does start a shot, which shows that the lock, and not the
    // setup, held back the first one.
    bus().OnLockControlsDone.Raise(s.a);
    controls.ReleaseShot();
    s.Steps(2);
    EXPECT_TRUE(s.a->shootingStart);
}

}  // namespace
}  // namespace hr
