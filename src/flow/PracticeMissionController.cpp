/*
 * Drives the practice missions as a loop between bus events and routines. ShowMission picks a
 * mission, and SetMission puts up the current sub-mission's text and subscribes to its event. A
 * counted event starts CheckMissionComplete, which shows feedback or moves on to the next
 * sub-mission, and after the last one hands over to the game UI. Routines can overlap, since a new
 * event may arrive while feedback is still waiting, so the feedback routines compare finished_
 * with the value they began with before they bring the mission's text back.
 */
#include "flow/PracticeMissionController.h"

#include <fmt/format.h>

#include "characters/CharacterManagerSC.h"
#include "foundation/Config.h"
#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "foundation/Sfx.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "ui/GameUIController.h"

namespace hr {

using C = PracticeMissionController;

// Range leaves out its upper bound, so three entries give 0 or 1. An empty list also gives 0, so
// callers check for entries before they index.
int DrawAllButLast(int count) {
    return count <= 1 ? 0 : platform::Random::Range(0, count - 1);
}

std::string MissionFirstLine(const std::string& text, int repeat, int repeatCount) {
    if (repeatCount <= 1) return text;
    return fmt::format("{} - {}/{}", text, repeat, repeatCount);
}

namespace {
// Returns a reference, so the empty case needs a string that outlives the call.
const std::string& DrawText(const TextsObj& t) {
    static const std::string none;
    if (t.texts.empty()) return none;
    return t
        .texts[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(t.texts.size())))];
}
}  // namespace

void C::RemapReferences(const platform::CloneMap& map) {
    gameUIController = map.Map(gameUIController);
    missionSpeechBubble = map.Map(missionSpeechBubble);
    // Taken by reference so that the mapped label is written back into the list.
    for (platform::Text*& t : missiontextsUI) t = map.Map(t);
}

void C::OnCreate() {
    if (missionSpeechBubble) missionSpeechBubble->SetActive(false);
}

void C::OnDeactivate() {
    // Routines stop by themselves; the one handler was subscribed by hand, so it goes by hand.
    UnsubscribeHandlers();
    HideLines();  // no stale line when the practice screen comes back
}

void C::Setup() {
    subMissionIndex = 0;
    subMissionRepeat = 0;
    if (missionSpeechBubble) missionSpeechBubble->SetActive(false);
}

// The stored key's presence, not its value, ends the tutorial phase; with no settings or no random
// missions the tutorial runs again. Without a usable mission nothing is subscribed and the bubble
// stays hidden.
void C::ShowMission() {
    // Every mission starts at its first sub-mission, and one left running stops counting.
    StopAllRoutines();
    UnsubscribeHandlers();
    ++finished_;
    Setup();
    platform::SettingsStore* s = GetEngine().Settings();
    std::shared_ptr<const MissionObj> chosen = tutorialMission;
    if (s && s->HasKey(Config::PP_tutorialDone) && !randomMissions.empty())
        chosen = randomMissions[static_cast<size_t>(
            DrawAllButLast(static_cast<int>(randomMissions.size())))];
    if (!chosen || chosen->mission.subMissionObjs.empty()) return;
    currentMission = chosen->mission;
    SetMission();
}

// Null covers an index outside the list, as with the empty list before the first mission, and an
// empty entry within it.
const SubMission* C::CurrentSubMission() const {
    const auto& list = currentMission.subMissionObjs;
    if (subMissionIndex < 0 || subMissionIndex >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(subMissionIndex)]
               ? &list[static_cast<size_t>(subMissionIndex)]->subMission
               : nullptr;
}

void C::SetMission() {
    const SubMission* sub = CurrentSubMission();
    if (!sub) return;
    SetMissionText();
    // Raised for each sub-mission, with either value, so a ban on dunking does not carry over into
    // the next one.
    bus().OnDunkingActiveDeactive.Raise(!sub->disableDunking);
    if (sub->fillSlamDunkBar) FillSlamDunkBar();
    SubscribeHandler(sub->_event.eventEnum);
    PlaySfx(Sfx::MissionText);
}

void C::FillSlamDunkBar() {
    CharacterManagerSC* player = GlobalVariables::playerManager.Get();
    if (!player) return;
    player->slamDunkPoint = static_cast<float>(Config::slamDunkPoint);
    bus().OnSlamDunkSlider.Raise(0.f, static_cast<float>(Config::slamDunkPoint),
                                 Config::slamDunkSliderGoalSpeed);
}

void C::HideLines() {
    if (missionSpeechBubble) missionSpeechBubble->SetActive(false);
    for (platform::Text* t : missiontextsUI) t->Object().SetActive(false);
}

void C::SetMissionText() {
    const SubMission* sub = CurrentSubMission();
    if (!sub) return;
    HideLines();
    // Stops at the shorter of the two lists: three texts on two labels show the first two. Labels
    // left over stay hidden from HideLines.
    for (size_t j = 0; j < sub->missionTexts.size() && j < missiontextsUI.size(); ++j) {
        missiontextsUI[j]->text =
            j == 0 ? MissionFirstLine(sub->missionTexts[0], subMissionRepeat, sub->repeatCount)
                   : sub->missionTexts[j];
        missiontextsUI[j]->Object().SetActive(true);
    }
    if (missionSpeechBubble) missionSpeechBubble->SetActive(true);
    PlaySfx(Sfx::MissionText);
}

void C::SetFeedBackText(const std::string& txt) {
    ShowLines({txt});
}

void C::ShowLines(const std::vector<std::string>& lines) {
    HideLines();
    for (size_t j = 0; j < lines.size() && j < missiontextsUI.size(); ++j) {
        missiontextsUI[j]->text = lines[j];
        missiontextsUI[j]->Object().SetActive(true);
    }
    if (missionSpeechBubble) missionSpeechBubble->SetActive(true);
    PlaySfx(Sfx::MissionText);
}

// One handler per event kind; only the running sub-mission's is subscribed.
void C::SubscribeHandler(MisionEventEnum e) {
    auto& b = bus();
    // The bus keeps duplicate subscriptions, so subscribing twice would count one event twice;
    // UnsubscribeHandlers has to run between two calls. In the zone kinds the OnPts event does the
    // counting, while ZoneGoal only explains a miss of the zone.
    switch (e) {
        case MisionEventEnum::grabBall:
            b.OnGrabBall.Subscribe(this, &C::GrabBall);
            break;
        case MisionEventEnum::shoot:
            b.OnBallShootTrail.Subscribe(this, &C::Shoot);
            break;
        case MisionEventEnum::score:
            b.OnGoal.Subscribe(this, &C::Goal);
            break;
        case MisionEventEnum::pts2:
            b.OnPts2.Subscribe(this, &C::Pts2);
            b.OnGoal.Subscribe(this, &C::ZoneGoal);
            break;
        case MisionEventEnum::pts3:
            b.OnPts3.Subscribe(this, &C::Pts3);
            b.OnGoal.Subscribe(this, &C::ZoneGoal);
            break;
        case MisionEventEnum::pts5:
            b.OnPts5.Subscribe(this, &C::Pts5);
            b.OnGoal.Subscribe(this, &C::ZoneGoal);
            break;
        case MisionEventEnum::slamDunk:
            b.OnDunk.Subscribe(this, &C::SlamDunk);
            break;
    }
}

void C::UnsubscribeHandlers() {
    // Removing a pair that is not subscribed does nothing, so the whole set can go without knowing
    // which kind was running.
    auto& b = bus();
    b.OnGrabBall.Unsubscribe(this, &C::GrabBall);
    b.OnBallShootTrail.Unsubscribe(this, &C::Shoot);
    b.OnGoal.Unsubscribe(this, &C::Goal);
    b.OnGoal.Unsubscribe(this, &C::ZoneGoal);
    b.OnPts2.Unsubscribe(this, &C::Pts2);
    b.OnPts3.Unsubscribe(this, &C::Pts3);
    b.OnPts5.Unsubscribe(this, &C::Pts5);
    b.OnDunk.Unsubscribe(this, &C::SlamDunk);
}

void C::Count() {
    // A raise works on a snapshot of its handlers, so one can still be called after OnDeactivate
    // has unsubscribed it; the check drops that event.
    if (Object().IsActiveInHierarchy()) StartRoutine(CheckMissionComplete());
}
void C::GrabBall(bool) {
    Count();
}
void C::Shoot() {
    Count();
}
void C::Goal(int, platform::Vec3, bool) {
    Count();
}
void C::Pts2(bool) {
    Count();
}
void C::Pts3(bool) {
    Count();
}
void C::Pts5(bool) {
    Count();
}
void C::SlamDunk(platform::Vec3, bool) {
    Count();
}

void C::ZoneGoal(int point, platform::Vec3, bool player) {
    const SubMission* sub = CurrentSubMission();
    if (!sub || !player || !Object().IsActiveInHierarchy()) return;
    // Only the three zone kinds subscribe this handler, so what is neither pts2 nor pts3 is pts5.
    // With pts2 asked for, a basket worth 3 gets the message and one worth 2 passes silently.
    int zone = sub->_event.eventEnum == MisionEventEnum::pts2   ? 2
               : sub->_event.eventEnum == MisionEventEnum::pts3 ? 3
                                                                : 5;
    if (point != zone && wrongZoneTextObj) StartRoutine(SayWrongZone(point, zone));
}

platform::Routine C::SayWrongZone(int scored, int zone) {
    const int serial = finished_;
    std::vector<std::string> lines;
    // Each line is copied because the text object is shared and const. The inner loop replaces
    // every occurrence and ends because a number never contains a key: scored 3 in zone 2 turns
    // "{scored}, not {zone}" into "3, not 2".
    for (std::string line : wrongZoneTextObj->texts) {
        for (auto [key, value] : {std::pair<std::string_view, int>{"{scored}", scored},
                                  std::pair<std::string_view, int>{"{zone}", zone}})
            for (size_t at; (at = line.find(key)) != std::string::npos;)
                line.replace(at, key.size(), std::to_string(value));
        lines.push_back(std::move(line));
    }
    ShowLines(lines);
    co_await Wait(wrongZoneTextObj->duration);
    // Unless the mission moved on meanwhile, its own words come back.
    if (serial == finished_) SetMissionText();
}

platform::Routine C::CheckMissionComplete() {
    // The pointer stays valid across the waits below, because ShowMission stops the routines
    // before it replaces currentMission.
    const SubMission* sub = CurrentSubMission();
    if (!sub) co_return;
    ++subMissionRepeat;
    // With a repeatCount of 3 the first two successes give feedback and the third falls through; a
    // count of 1 or less completes at once.
    if (subMissionRepeat < sub->repeatCount) {
        int serial = finished_;
        HideLines();
        co_await Wait(0.5f);
        if (serial != finished_) co_return;
        const TextsObj* feedback = sub->feedbackTextObj.get();
        if (feedback) SetFeedBackText(DrawText(*feedback));
        co_await Wait(feedback ? feedback->duration : 0.f);
        if (serial == finished_) SetMissionText();
        co_return;
    }
    // Unsubscribed before the first wait, so events during the closing words do not count;
    // SetMission subscribes again for the next sub-mission.
    UnsubscribeHandlers();
    ++finished_;
    subMissionRepeat = 0;
    HideLines();
    co_await Wait(0.5f);
    const TextsObj* done = sub->missionDoneTextObj.get();
    if (done) SetFeedBackText(DrawText(*done));
    co_await Wait(done ? done->duration : 0.f);
    // With three sub-missions, indices 0 and 1 move on and index 2 completes the mission.
    if (subMissionIndex < static_cast<int>(currentMission.subMissionObjs.size()) - 1) {
        ++subMissionIndex;
        SetMission();
        co_return;
    }
    const TextsObj* completed = currentMission.missionCompletedTextObj.get();
    if (completed && !completed->texts.empty())
        SetFeedBackText(completed->texts[static_cast<size_t>(
            DrawAllButLast(static_cast<int>(completed->texts.size())))]);
    // Stored before the last wait, so leaving the screen during the closing text does not bring
    // the tutorial back.
    platform::SettingsStore* s = GetEngine().Settings();
    if (s && !s->HasKey(Config::PP_tutorialDone)) s->SetInt(Config::PP_tutorialDone, 1);
    co_await Wait(completed ? completed->duration : 0.f);
    HideLines();
    if (gameUIController) gameUIController->PracticeLetsMatchUI();
}

}  // namespace hr
