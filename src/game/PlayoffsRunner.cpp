/*
 * Plays a knockout bracket round by round through PlayMatch and renders its state and outcome as
 * text or JSON. The player's model is loaded first, because the count of its looks goes into
 * creating the bracket. The bracket is one shared object that moves on while a match runs; the
 * loop notices this by comparing ind before and after, and keeps a copy at each stage. The
 * formatters work from those copies and the collected look names, so they need no running engine.
 */
#include "game/PlayoffsRunner.h"

#include <fmt/format.h>

#include "characters/CharacterManagerSC.h"
#include "characters/CharacterTypeController.h"
#include "foundation/GlobalVariables.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace hr {

namespace {

// The looks a character can wear, as the player's model lists them.
std::vector<std::string> LookNames(const PlayoffsOptions& options) {
    // This engine lives only for the lookup, so the names are copied into strings before it and
    // the instantiated player go away.
    platform::EngineOptions eo;
    eo.dataDir = options.dataDir;
    eo.seed = options.seed;
    eo.seeded = true;
    platform::Engine engine(eo);
    engine.Service<platform::AudioDevice>().DisableOutput();
    auto& player = platform::Resources::Instantiate(engine.GetScene(), "Player");
    std::vector<std::string> names;
    if (auto* looks = player.FindInChildren<CharacterTypeController>(true))
        for (const CharacterType& t : looks->characterTypes) names.push_back(t.name);
    // These globals outlast the engine above, so match state is reset before the bracket's own
    // matches begin.
    GlobalVariables::ResetMatch();
    return names;
}

// Which slots the table draws at a round, and which with their scores.
bool Drawn(int slot, int ind) {
    // Slots 0-3 are drawn from the start, 4-5 from ind 1 and slot 6 from ind 2.
    return slot < 4 || (slot < 6 && ind >= 1) || ind >= 2;
}
// Scores lag one stage behind the names: at ind 1 slots 4 and 5 are drawn but only 0-3 carry a
// score. Slot 6, the champion, has none at any stage.
bool Scored(int slot, int ind) {
    return slot < 6 && ((slot < 4 && ind >= 1) || ind >= 2);
}

}  // namespace

PlayoffsRun PlayPlayoffs(const PlayoffsOptions& options) {
    PlayoffsRun run;
    run.lookNames = LookNames(options);
    auto bracket = PlayoffsScriptable::Shared();
    // Seeding again here keeps random numbers used while loading the player from shifting the
    // sequence the bracket starts with.
    platform::Random::Seed(options.seed);
    CreateBracket(*bracket, run.playerLook, static_cast<int>(run.lookNames.size()));
    run.brackets.push_back(*bracket);
    for (int round = 0; round < 2; ++round) {
        int opponent = NextOpponent(*bracket);
        // A negative index means the player has no one left to meet, which ends the run without
        // another match.
        if (opponent < 0) break;
        int before = bracket->ind;
        MatchOptions mo;
        // Each round gets its own seed, so 7 gives 7 for the first match and 8 for the second.
        mo.seed = options.seed + static_cast<uint64_t>(round);
        mo.skill = options.skill;
        mo.dataDir = options.dataDir;
        // Capturing by reference works because run and opponent outlive the PlayMatch call, and mo
        // ends with this iteration.
        mo.beforeLoad = [&] {
            GlobalVariables::playOffMatch = true;
            GlobalVariables::playerCharacterInd = run.playerLook;
            GlobalVariables::npcCharacterInd = opponent;
        };
        run.matches.push_back(PlayMatch(mo));
        // The match's own end screen moved the bracket on; without it the run stops here.
        if (bracket->ind == before) break;
        // A copy is needed, since the next match changes the shared bracket in place.
        run.brackets.push_back(*bracket);
    }
    GlobalVariables::playOffMatch = false;
    const PlayoffsScriptable& last = run.brackets.back();
    run.complete = last.ind == 2;
    // Slot 6 is read only once ind is 2; the short-circuit keeps an undecided champion from
    // counting.
    run.won = run.complete && last.playoffsTables[6].characterInd == run.playerLook;
    return run;
}

std::string FormatBracket(const PlayoffsScriptable& b, const PlayoffsRun& run, bool json) {
    // A look outside the list is shown by number, so index 9 of 5 names becomes "#9".
    auto name = [&](int look) {
        auto i = static_cast<size_t>(look);
        return look >= 0 && i < run.lookNames.size() ? run.lookNames[i] : fmt::format("#{}", look);
    };
    if (b.playoffsTables.size() < PlayoffsScriptable::kSlots)
        return json ? "{\"bracket\":null}" : "bracket: none";
    auto slot = [&](int i) { return b.playoffsTables[static_cast<size_t>(i)]; };
    if (json) {
        std::string slots;
        for (int i = 0; i < PlayoffsScriptable::kSlots; ++i) {
            if (i) slots += ",";
            if (!Drawn(i, b.ind)) {
                // Undrawn slots stay as null, so a position in the array always equals the slot
                // number.
                slots += "null";
                continue;
            }
            slots += fmt::format("{{\"look\":\"{}\",\"player\":{}", name(slot(i).characterInd),
                                 slot(i).characterInd == run.playerLook);
            if (Scored(i, b.ind)) slots += fmt::format(",\"score\":{}", slot(i).score);
            slots += "}";
        }
        return fmt::format("{{\"bracket\":{{\"ind\":{},\"slots\":[{}]}}}}", b.ind, slots);
    }
    auto who = [&](int i) {
        std::string n = name(slot(i).characterInd);
        return slot(i).characterInd == run.playerLook ? n + " (you)" : n;
    };
    auto pair = [&](int a, int c) {
        // Testing the first slot is enough: 0 and 1, 2 and 3, 4 and 5 pass each drawing and
        // scoring limit together.
        if (!Drawn(a, b.ind)) return std::string("-");
        if (!Scored(a, b.ind)) return fmt::format("{} v {}", who(a), who(c));
        return fmt::format("{} {} : {} {}", who(a), slot(a).score, slot(c).score, who(c));
    };
    return fmt::format(
        "bracket {}  semi-final A: {}  |  semi-final B: {}  |  final: {}  |  champion: {}", b.ind,
        pair(0, 1), pair(2, 3), pair(4, 5), Drawn(6, b.ind) ? who(6) : std::string("-"));
}

std::string FormatPlayoffsEnd(const PlayoffsRun& run, bool json) {
    // The order of the tests matters: once the run is complete and not won, a single match means
    // the semi-final was lost and two mean the final was.
    const char* end = !run.complete            ? "unfinished"
                      : run.won                ? "champion"
                      : run.matches.size() < 2 ? "out in the semi-final"
                                               : "lost the final";
    if (json)
        return fmt::format("{{\"summary\":{{\"playoffs\":\"{}\",\"matches\":{}}}}}", end,
                           run.matches.size());
    return fmt::format("playoffs: {} after {} match{}", end, run.matches.size(),
                       run.matches.size() == 1 ? "" : "es");
}

}  // namespace hr
