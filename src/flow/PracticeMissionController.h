#pragma once
#include <memory>
#include <string>
#include <vector>

#include "flow/MissionObj.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "ui/PracticeHub.h"

namespace hr::platform {
class Text;
}  // namespace hr::platform

namespace hr {

class GameUIController;

// An index drawn from a list of count entries, never the last one unless it is the only one.
int DrawAllButLast(int count);

// The line a sub-mission's first label shows: its text, and the count so far when it needs more
// than one success ("Score - 1/3").
std::string MissionFirstLine(const std::string& text, int repeat, int repeatCount);

// Runs the practice court's missions in the speech bubble: the tutorial until it has been
// completed once, then random ones, each a row of sub-missions that count one game event.
class PracticeMissionController : public PracticeMissions {
public:
    GameUIController* gameUIController = nullptr;                   // from the template
    platform::SceneObject* missionSpeechBubble = nullptr;           // from the template
    std::vector<platform::Text*> missiontextsUI;                    // from the template
    std::shared_ptr<const MissionObj> tutorialMission;              // from the template
    std::vector<std::shared_ptr<const MissionObj>> randomMissions;  // from the template
    // Said when a basket scores from another zone than the one asked for: its lines with
    // "{scored}" for what it was worth and "{zone}" for the zone that counts.
    std::shared_ptr<const TextsObj> wrongZoneTextObj;  // from the template
    Mission currentMission;
    int subMissionIndex = 0;
    int subMissionRepeat = 0;

    void RemapReferences(const platform::CloneMap& map) override;
    void OnCreate() override;
    void OnDeactivate() override;

    void Setup();
    void ShowMission() override;
    void SetMission();
    void SetMissionText();
    void SetFeedBackText(const std::string& txt);

    void GrabBall(bool player);
    void Shoot();
    void Goal(int point, platform::Vec3 pos, bool player);
    void Pts2(bool Player);
    void Pts3(bool Player);
    void Pts5(bool Player);
    void SlamDunk(platform::Vec3 pos, bool player);
    // A basket in a zone mission: one from another zone is told why it did not count.
    void ZoneGoal(int point, platform::Vec3 pos, bool player);
    platform::Routine CheckMissionComplete();

    // The sub-mission running now; null before the first mission.
    const SubMission* CurrentSubMission() const;

private:
    void Count();
    void SubscribeHandler(MisionEventEnum e);
    void UnsubscribeHandlers();
    void HideLines();
    void ShowLines(const std::vector<std::string>& lines);
    platform::Routine SayWrongZone(int scored, int zone);
    // The player's bar to full, as a goal that fills it would show it.
    void FillSlamDunkBar();
    // Bumped whenever a sub-mission finishes, so feedback still waiting for an earlier success
    // does not write over what came after it.
    int finished_ = 0;
};

}  // namespace hr
