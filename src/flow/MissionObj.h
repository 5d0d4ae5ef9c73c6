#pragma once
#include <memory>
#include <string>
#include <vector>

namespace hr {

// The game event a sub-mission counts. The numbers are fixed: never renumber them.
enum class MisionEventEnum : int {
    grabBall = 0,
    shoot = 1,
    score = 2,
    pts2 = 3,
    pts3 = 4,
    pts5 = 5,
    slamDunk = 6,
};

// Lines shown together, and how long they stay.
struct TextsObj {
    std::vector<std::string> texts;
    float duration = 0.f;
};

struct SubMissionEvent {
    MisionEventEnum eventEnum = MisionEventEnum::grabBall;
};

struct SubMission {
    std::vector<std::string> missionTexts;  // one per bubble line
    int repeatCount = 1;
    std::shared_ptr<const TextsObj> feedbackTextObj;     // after a success that does not finish it
    std::shared_ptr<const TextsObj> missionDoneTextObj;  // when it is finished
    bool disableDunking = false;
    // The step begins with the player's slam-dunk bar full, for a step that teaches the dunk
    // and says the bar is full.
    bool fillSlamDunkBar = false;
    SubMissionEvent _event;
};

struct SubMissionObj {
    SubMission subMission;
};

struct Mission {
    std::vector<std::shared_ptr<const SubMissionObj>> subMissionObjs;  // run in order
    std::shared_ptr<const TextsObj> missionCompletedTextObj;
};

struct MissionObj {
    Mission mission;
};

// The challenger's speeches, written out in place: each entry's texts are the bubble's lines.
struct ChallengerTextsObj {
    std::vector<TextsObj> textObjs;
};

}  // namespace hr
