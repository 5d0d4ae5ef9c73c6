/*
 * Supplies the common stage for the power-up tests. PowerUpScene builds a match with the shipped
 * power-ups and connects a PowerUpJournal to the event bus; a test then lays, takes or holds
 * things through the helpers, steps the engine and reads the journal for what was announced and
 * when. The helpers only arrange the situation, and their effects mostly follow in the next step.
 * Statistics are global, so they are cleared at both ends of a scene's life.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/MatchScene.h"
#include "foundation/Config.h"
#include "foundation/PlayerStatsController.h"
#include "platform/core/Random.h"
#include "powerups/PowerUps.h"
#include "powerups/RocketLaunchController.h"
#include "presentation/Effects.h"

namespace hr::test {

// What the power-ups said on the bus, in order.
struct PowerUpJournal {
    // Holds just these five kinds of event, in one sequence, so that their order relative to each
    // other can be checked; the other events go to their own lists.
    std::vector<std::string> order;  // "spawn", "remove", "use", "stopped", "launch"
    std::vector<std::pair<platform::Vec3, PowerUpType>> spawns;
    std::vector<std::pair<PowerUpType, bool>> uses;
    std::vector<platform::Transform*> launches, explosions;
    std::vector<std::pair<ParticleEffects, platform::Vec3>> shown;
    std::vector<std::pair<ParticleEffects, platform::Transform*>> trails;
    std::vector<ParticleEffects> trailEnds, ends;
    std::vector<std::pair<int, float>> sounds;
    std::vector<std::array<int, 2>> scores;
    std::vector<std::array<bool, 3>> scoreFlags;
    int removes = 0, stopped = 0, cheers = 0;
    // Must be set before the first spawn or removal arrives, because both handlers read the clock
    // through it. The scene sets it before it subscribes.
    const platform::Time* time = nullptr;
    // Run parallel to the events: spawnTimes[i] belongs to spawns[i], and removeTimes has one
    // entry for each count in removes. Times are in game time.
    std::vector<float> spawnTimes, removeTimes;

    void Spawn(platform::Vec3 p, PowerUpType t) {
        order.push_back("spawn");
        spawns.push_back({p, t});
        spawnTimes.push_back(time->GameTime());
    }
    void Remove() {
        order.push_back("remove");
        ++removes;
        removeTimes.push_back(time->GameTime());
    }
    void Use(PowerUpType t, bool p) {
        order.push_back("use");
        uses.push_back({t, p});
    }
    void Stopped() {
        order.push_back("stopped");
        ++stopped;
    }
    void Launch(platform::Transform* t) {
        order.push_back("launch");
        launches.push_back(t);
    }
    void Exploded(platform::Transform* t) { explosions.push_back(t); }
    void Show(ParticleEffects e, platform::Vec3 p) { shown.push_back({e, p}); }
    void Trail(ParticleEffects e, platform::Transform* t) { trails.push_back({e, t}); }
    void TrailEnd(ParticleEffects e) { trailEnds.push_back(e); }
    void End(ParticleEffects e) { ends.push_back(e); }
    void Sound(int id, float delay) { sounds.push_back({id, delay}); }
    void Cheer() { ++cheers; }
    void Score(platform::Vec3, std::array<int, 2> s, std::array<bool, 3> f) {
        scores.push_back(s);
        scoreFlags.push_back(f);
    }

    // Matches the sound by its id alone; the delay it was asked for does not matter.
    bool Played(int id) const {
        for (auto& [i, d] : sounds)
            if (i == id) return true;
        return false;
    }
    bool Showed(ParticleEffects e) const {
        for (auto& [p, at] : shown)
            if (p == e) return true;
        return false;
    }
};

// The shipped court, two shipped characters that nothing steers, the balls, the shipped
// "PowerUps" copy set up as a match sets it up, and a journal of the bus.
class PowerUpScene {
public:
    explicit PowerUpScene(SceneOptions o = {.court = true, .opponent = true}) : s(o) {
        // The statistics are global and outlive a scene, so an earlier test's counts must not leak
        // in.
        GlobalVariables::playerStats = {};
        GlobalVariables::npcStats = {};
        // A fixed seed makes the random choices of spawn point and type repeat from run to run.
        platform::Random::Seed(5);
        platform::Scene& scene = s.engine.GetScene();
        root = &platform::Resources::Instantiate(scene, "PowerUps");
        powerUps = root->Get<PowerUps>();
        rocket = powerUps->rocketLaunchController;
        // Runs before the journal subscribes, so whatever the set-up raises is not recorded and
        // the lists start empty.
        powerUps->Setup();
        j.time = &s.engine.GetTime();
        auto& e = bus();
        e.OnPowerUpSpawn.Subscribe(&j, &PowerUpJournal::Spawn);
        e.OnPowerUpRemove.Subscribe(&j, &PowerUpJournal::Remove);
        e.OnPowerUpUse.Subscribe(&j, &PowerUpJournal::Use);
        e.OnStopPowerUpStopped.Subscribe(&j, &PowerUpJournal::Stopped);
        e.OnRocketLaunch.Subscribe(&j, &PowerUpJournal::Launch);
        e.OnPowerUpExplode.Subscribe(&j, &PowerUpJournal::Exploded);
        e.OnParticleShow.Subscribe(&j, &PowerUpJournal::Show);
        e.OnParticleTrail.Subscribe(&j, &PowerUpJournal::Trail);
        e.OnParticleTrailEnd.Subscribe(&j, &PowerUpJournal::TrailEnd);
        e.OnParticleEnd.Subscribe(&j, &PowerUpJournal::End);
        e.OnPlaySFX.Subscribe(&j, &PowerUpJournal::Sound);
        e.OnAudienceHappy.Subscribe(&j, &PowerUpJournal::Cheer);
        e.OnSetScore.Subscribe(&j, &PowerUpJournal::Score);
    }
    ~PowerUpScene() {
        GlobalVariables::playerStats = {};
        GlobalVariables::npcStats = {};
    }

    // The match's score keeping and goal effects (they end a power-up at a goal).
    void AddEffects() {
        s.engine.GetScene().CreateObject("Stats").AddComponent<PlayerStatsController>();
        s.engine.GetScene().CreateObject("Effects").AddComponent<Effects>();
    }
    // Gives the position in the set-up list, which SpawnPowerUpE() takes in place of a type. A
    // missing type is recorded as a failure and 0 is returned, so callers can go on indexing;
    // ASSERT macros would not compile here because the function returns a value.
    int IndexOf(PowerUpType t) const {
        for (size_t i = 0; i < powerUps->powerUpSetups.size(); ++i)
            if (powerUps->powerUpSetups[i].powerUpType == t) return static_cast<int>(i);
        ADD_FAILURE() << "no set-up for power-up " << static_cast<int>(t);
        return 0;
    }
    // Lays the power-up at a spawn point, as a spawn decision would.
    void Lay(PowerUpType t, int spawnPoint = 2) { powerUps->SpawnPowerUpE(spawnPoint, IndexOf(t)); }
    platform::SceneObject* Shown(PowerUpType t) const {
        return powerUps->powerUpSetups[IndexOf(t)].powerUpObect;
    }
    // Where a character's feet go to step on what lies at the power-ups object.
    void StepOn(CharacterManagerSC& c) { Put(c, powerUps->Position()); }
    void Put(CharacterManagerSC& c, platform::Vec3 at) {
        // The remembered previous position moves along with the character, so no distance is left
        // between the two after the jump.
        c.mover->SetPosition(at);
        c.previusPos = at;
    }
    void Hold(CharacterManagerSC& c) {
        // The ball is put within reach first, then grabbed. The check at the end makes sure that
        // the character really became the owner.
        s.PlaceBall(MatchScene::InFrontOf(c));
        c.GrabBall();
        ASSERT_EQ(s.ball->owner, &c);
    }
    // Lays t away from both, then walks taker onto it; the pick-up follows the next step.
    void Take(CharacterManagerSC& taker, PowerUpType t, int spawnPoint = 2) {
        Lay(t, spawnPoint);
        StepOn(taker);
        // Moving the character does not take anything by itself; this one step does. A failed
        // check leaves only this helper, not the calling test.
        s.Steps(1);
        ASSERT_EQ(powerUps->currentSpawnedPowerUp, PowerUpType::none) << "not taken";
    }
    // The same clock as the journal's time stamps, so the two can be subtracted.
    float Now() const { return s.engine.GetTime().GameTime(); }

    PowerUpJournal j;  // outlives the bus that calls it
    MatchScene s;
    // These three point into the scene that s owns and are valid as long as s is.
    platform::SceneObject* root = nullptr;
    PowerUps* powerUps = nullptr;
    RocketLaunchController* rocket = nullptr;
};

}  // namespace hr::test
