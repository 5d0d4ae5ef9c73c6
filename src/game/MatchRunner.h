#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/ShotZones.h"

namespace hr::platform {
class Engine;
}

namespace hr {

// Whole matches against the computer opponent, with the autopilot on the player's side, run on
// simulated time: for the command line, the scenario tests and the benchmark.
struct MatchOptions {
    uint64_t seed = 1;
    int skill = 50;
    std::filesystem::path dataDir;     // the settings store: the difficulty carries over in it
    float maxGameTime = 400.f;         // a match that has not ended by then is reported unfinished
    std::function<void()> everyFrame;  // a probe for tests, after each frame
    // Sets what the match starts from on top of the launch state: a playoff match's flag and looks.
    std::function<void()> beforeLoad;
    // No autopilot: the player's side never moves nor shoots, as a person who put the phone down.
    bool standStill = false;
    // Called once the match's engine exists, before the scene loads (a renderer for a picture).
    std::function<void(platform::Engine&)> onEngine;
    int maxFrames = 0;  // above 0: the run stops after this many frames, whistle or not
};

struct SideReport {
    int score = 0;
    int tries[kShotZones.size()] = {};  // per shot zone, in table order
    int goals[kShotZones.size()] = {};
    int dunks = 0;
    int steals = 0;
    int goldenBonus = 0;  // points added by golden balls doubling a goal or dunk
    // What the credited goals and dunks add up to.
    int Credited() const {
        int points = 2 * dunks + goldenBonus;
        for (size_t i = 0; i < kShotZones.size(); ++i) points += kShotZones[i].points * goals[i];
        return points;
    }
};

struct MatchReport {
    uint64_t seed = 0;
    bool finished = false;  // OnGameOver came
    int gameOvers = 0;
    bool playerWin = false;
    bool draw = false;
    SideReport player, npc;
    int difficultyStart = 0;
    int difficultyStored = 0;
    float gameTime = 0.f;  // at the final whistle, or when given up
    int frames = 0;
    // What must always hold, measured over the match.
    float longestBallOut = 0.f;          // game seconds the ball was out of play in one go
    float longestLooseBall = 0.f;        // game seconds the ball lay or rolled free, untaken
    float longestLockWhileInPlay = 0.f;  // game seconds a character stayed locked, ball in play
    // The same for locks a power-up caused (frozen, struck or blasted), which last longer.
    float longestPowerUpLock = 0.f;
    // Game seconds of running play without a shot, a dunk, a goal or a steal: a side that stalls.
    float longestWithoutAction = 0.f;
    float longestNpcHold = 0.f;  // game seconds the opponent kept the ball in one go
    int physicsSteps = 0;

    const char* Result() const;
};

MatchReport PlayMatch(const MatchOptions& options);

// One line: text for people, or a JSON object.
std::string FormatMatch(int index, const MatchReport& r, bool json);

}  // namespace hr
