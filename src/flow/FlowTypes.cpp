/*
 * Binds the names used in the game's data to C++ members, so that missions, speeches, brackets and
 * the flow components can be filled from it. RegisterFlowTypes is the entry point, and nothing is
 * registered until it is called. Plain fields are listed by name and member. Ranges on a mission's
 * numbers sit in that field's own decoder, while rules about the whole record sit in the check
 * passed after the field list and report through FailAt.
 */
#include "characters/HoopController.h"
#include "flow/CourtSetupController.h"
#include "flow/DontDestroyOnLoadController.h"
#include "flow/GamePlayManager.h"
#include "flow/MarkettingUI.h"
#include "flow/MissionObj.h"
#include "flow/PlayOffsController.h"
#include "flow/PlayTimeController.h"
#include "flow/PlayoffChallenger.h"
#include "flow/PlayoffsScriptable.h"
#include "flow/PracticeChallengerController.h"
#include "flow/PracticeManager.h"
#include "flow/PracticeMissionController.h"
#include "flow/SDKManager.h"
#include "flow/SetupSceneController.h"
#include "flow/SplashSceneController.h"
#include "flow/TimeScaler.h"
#include "platform/animation/Animator.h"
#include "platform/assets/DataAssets.h"
#include "platform/assets/Reflect.h"
#include "platform/ui/Widgets.h"
#include "ui/GameUIController.h"
#include "ui/UIAvatarController.h"

namespace hr {

using platform::ComponentRegistry;
using platform::DataAssets;
using platform::DecodeContext;
using platform::FieldList;
using platform::Json;

namespace {

// Fails at the named field of the record being checked.
[[noreturn]] void FailAt(DecodeContext& c, const std::string& field, const std::string& what) {
    // The scope needs a name: an unnamed temporary would be destroyed at the end of its own
    // statement, before Fail runs, and the failure would no longer point at the field.
    DecodeContext::Scope s(c, field);
    c.Fail(what);
}

// The prefix in at includes its closing dot. A TextsObj asset passes an empty prefix and fails at
// texts; a challenger's third speech passes textObjs[2]. and fails at textObjs[2].texts.
void CheckTexts(const TextsObj& t, DecodeContext& c, const std::string& at) {
    if (t.texts.empty()) FailAt(c, at + "texts", "expected at least one line");
}

void RegisterMissionTypes() {
    // The strings are the spellings used in data, separate from the enum's fixed numbers. A new
    // event needs an entry here as well as in the enum before data can name it.
    platform::RegisterEnum<MisionEventEnum>({{"grabBall", MisionEventEnum::grabBall},
                                             {"shoot", MisionEventEnum::shoot},
                                             {"score", MisionEventEnum::score},
                                             {"pts2", MisionEventEnum::pts2},
                                             {"pts3", MisionEventEnum::pts3},
                                             {"pts5", MisionEventEnum::pts5},
                                             {"slamDunk", MisionEventEnum::slamDunk}});
    DataAssets::Register<TextsObj>(
        "TextsObj",
        FieldList<TextsObj>()
            .Add("texts", &TextsObj::texts)
            .Custom("duration",
                    [](TextsObj& t, const Json& j, DecodeContext& c) {
                        platform::Decode(j, t.duration, c);
                        // Written as a negated range so that NaN is refused too: both comparisons
                        // are false for it, while testing for below 0 or above 30 would let it
                        // through. 0 and 30 themselves pass.
                        if (!(t.duration >= 0.f && t.duration <= 30.f))
                            c.Fail(fmt::format("expected 0 to 30 seconds, got {:g}", t.duration));
                    }),
        [](const TextsObj& t, DecodeContext& c) { CheckTexts(t, c, ""); });
    // The quoted name is what the data is matched against, here and in the lists below. Renaming a
    // C++ member leaves data valid, but changing the string means changing the data with it.
    platform::RegisterStruct<SubMissionEvent>(
        FieldList<SubMissionEvent>().Add("eventEnum", &SubMissionEvent::eventEnum));
    platform::RegisterStruct<SubMission>(
        FieldList<SubMission>()
            .Add("missionTexts", &SubMission::missionTexts)
            .Custom("repeatCount",
                    [](SubMission& m, const Json& j, DecodeContext& c) {
                        platform::Decode(j, m.repeatCount, c);
                        // A step ends on a success, so it needs at least one: 0 and negatives are
                        // refused, 1 and 99 pass, 100 fails.
                        if (m.repeatCount < 1 || m.repeatCount > 99)
                            c.Fail(fmt::format("expected 1 to 99, got {}", m.repeatCount));
                    })
            .Add("feedbackTextObj", &SubMission::feedbackTextObj)
            .Add("missionDoneTextObj", &SubMission::missionDoneTextObj)
            .Add("disableDunking", &SubMission::disableDunking)
            .Add("fillSlamDunkBar", &SubMission::fillSlamDunkBar)
            .Add("_event", &SubMission::_event));
    DataAssets::Register<SubMissionObj>(
        "SubMissionObj", FieldList<SubMissionObj>().Add("subMission", &SubMissionObj::subMission),
        [](const SubMissionObj& o, DecodeContext& c) {
            // These rules compare fields or need a reference to be there, which one field's
            // decoder cannot judge. The first broken rule ends the check, since FailAt does not
            // return.
            const SubMission& m = o.subMission;
            if (m.missionTexts.empty())
                FailAt(c, "subMission.missionTexts", "expected at least one line");
            // Feedback follows a success that leaves the step unfinished. With repeatCount 3 that
            // is the first and the second, so the texts are required; with 1 the only success
            // finishes the step and they may be left out.
            if (m.repeatCount > 1 && !m.feedbackTextObj)
                FailAt(c, "subMission.feedbackTextObj",
                       "a sub-mission of more than one success needs its feedback texts");
            if (!m.missionDoneTextObj)
                FailAt(c, "subMission.missionDoneTextObj", "expected the texts shown when done");
        });
    platform::RegisterStruct<Mission>(
        FieldList<Mission>()
            .Add("subMissionObjs", &Mission::subMissionObjs)
            .Add("missionCompletedTextObj", &Mission::missionCompletedTextObj));
    DataAssets::Register<MissionObj>(
        "MissionObj", FieldList<MissionObj>().Add("mission", &MissionObj::mission),
        [](const MissionObj& o, DecodeContext& c) {
            // Only the list and the closing texts are checked here; the rules inside a step belong
            // to the SubMissionObj check above.
            if (o.mission.subMissionObjs.empty())
                FailAt(c, "mission.subMissionObjs", "expected at least one sub-mission");
            if (!o.mission.missionCompletedTextObj)
                FailAt(c, "mission.missionCompletedTextObj",
                       "expected the texts shown when the mission is complete");
        });
    DataAssets::Register<ChallengerTextsObj>(
        "ChallengerTextsObj",
        FieldList<ChallengerTextsObj>().Add("textObjs", &ChallengerTextsObj::textObjs),
        [](const ChallengerTextsObj& o, DecodeContext& c) {
            // The speeches are TextsObj values held in place, so their lines are checked here one
            // by one with the index in the path. The empty list needs its own test, as the loop
            // would pass it.
            if (o.textObjs.empty()) FailAt(c, "textObjs", "expected at least one speech");
            for (size_t i = 0; i < o.textObjs.size(); ++i)
                CheckTexts(o.textObjs[i], c, fmt::format("textObjs[{}].", i));
        });
}

// Both limits are inclusive: look 63 and score 999 pass, 64 and 1000 fail. Looks are not compared
// with the names available; PlayOffsController shows an empty name for a look beyond its
// lookNames.
constexpr int kMaxLook = 63, kMaxScore = 999;  // what a bracket slot can hold

void RegisterPlayoffsTypes() {
    platform::RegisterStruct<PlayoffsTable>(FieldList<PlayoffsTable>()
                                                .Add("characterInd", &PlayoffsTable::characterInd)
                                                .Add("score", &PlayoffsTable::score));
    DataAssets::Register<PlayoffsScriptable>(
        "PlayoffsScriptable",
        FieldList<PlayoffsScriptable>()
            .Add("playoffsTables", &PlayoffsScriptable::playoffsTables)
            .Add("ind", &PlayoffsScriptable::ind),
        [](const PlayoffsScriptable& b, DecodeContext& c) {
            // A shipped bracket is a blank one; a run draws its own.
            if (!b.playoffsTables.empty() && b.playoffsTables.size() != PlayoffsScriptable::kSlots)
                FailAt(c, "playoffsTables",
                       fmt::format("expected none or {} slots, got {}", PlayoffsScriptable::kSlots,
                                   b.playoffsTables.size()));
            // The three values are the stages PlayOffsController::FillTable draws: 0 shows the
            // first four slots, 1 adds the winners in slots 4 and 5, 2 adds the champion in slot
            // 6. Its switch returns early on other values, leaving the table blank.
            if (b.ind < 0 || b.ind > 2)
                FailAt(c, "ind", fmt::format("expected 0 to 2, got {}", b.ind));
            // Looks and scores as a table can show them.
            for (size_t i = 0; i < b.playoffsTables.size(); ++i) {
                const PlayoffsTable& t = b.playoffsTables[i];
                // A negative look would turn into a huge index when the table casts it to size_t
                // to find the name.
                if (t.characterInd < 0 || t.characterInd > kMaxLook)
                    FailAt(c, fmt::format("playoffsTables[{}].characterInd", i),
                           fmt::format("expected 0 to {}, got {}", kMaxLook, t.characterInd));
                if (t.score < 0 || t.score > kMaxScore)
                    FailAt(c, fmt::format("playoffsTables[{}].score", i),
                           fmt::format("expected 0 to {}, got {}", kMaxScore, t.score));
            }
        });
    // Describes one element of the playOffsTeams list registered below. The drawing code tests
    // each of these pointers before using it, so a slot may lack a part, as the champion's lacks a
    // score.
    platform::RegisterStruct<PlayOffsTeam>(
        FieldList<PlayOffsTeam>()
            .Add("uIAvatarController", &PlayOffsTeam::uIAvatarController)
            .Add("frame", &PlayOffsTeam::frame)
            .Add("score", &PlayOffsTeam::score)
            .Add("name", &PlayOffsTeam::name)
            .Add("dim", &PlayOffsTeam::dim));
    auto& reg = ComponentRegistry::Global();
    using O = PlayOffsController;
    // There is no entry for win because it is the state of a run, set by the controller's own
    // methods. The order of colors matters, as frames pick theirs by position: empty, filled, the
    // player's.
    reg.Register<O>("PlayOffsController", FieldList<O>()
                                              .Add("playoffsScriptable", &O::playoffsScriptable)
                                              .Add("playOffsTeams", &O::playOffsTeams)
                                              .Add("colors", &O::colors)
                                              .Add("lookNames", &O::lookNames)
                                              .Add("matchBtn", &O::matchBtn)
                                              .Add("winText", &O::winText)
                                              .Add("loseText", &O::loseText)
                                              .Add("gotoPracticeText", &O::gotoPracticeText));
    reg.Register<PlayoffChallenger>(
        "PlayoffChallenger",
        FieldList<PlayoffChallenger>().Add("playoffsBtn", &PlayoffChallenger::playoffsBtn));
}

}  // namespace

void RegisterFlowTypes() {
    RegisterMissionTypes();
    RegisterPlayoffsTypes();
    auto& reg = ComponentRegistry::Global();
    using M = PracticeMissionController;
    reg.Register<M>("PracticeMissionController",
                    FieldList<M>()
                        .Add("gameUIController", &M::gameUIController)
                        .Add("missionSpeechBubble", &M::missionSpeechBubble)
                        .Add("missiontextsUI", &M::missiontextsUI)
                        .Add("tutorialMission", &M::tutorialMission)
                        .Add("randomMissions", &M::randomMissions)
                        .Add("wrongZoneTextObj", &M::wrongZoneTextObj));
    // The template supplies only the knob. The members left out start from their C++ defaults:
    // court 0, music on, both volumes 1.
    reg.Register<MarkettingUI>("MarkettingUI", FieldList<MarkettingUI>().Add(
                                                   "myJoystickHat", &MarkettingUI::myJoystickHat));
    using P = PracticeChallengerController;
    reg.Register<P>("PracticeChallengerController",
                    FieldList<P>()
                        .Add("uIAvatarController", &P::uIAvatarController)
                        .Add("speechBubble", &P::speechBubble)
                        .Add("speechTexts", &P::speechTexts)
                        .Add("challengerTextsObj", &P::challengerTextsObj)
                        .Add("animator", &P::animator));
    reg.Register<SplashSceneController>(
        "SplashSceneController",
        FieldList<SplashSceneController>()
            .Add("progressText", &SplashSceneController::progressText)
            .Add("progressBar", &SplashSceneController::progressBar)
            .Add("blackCanvasGrp", &SplashSceneController::blackCanvasGrp));
    reg.Register<SetupSceneController>("SetupSceneController",
                                       FieldList<SetupSceneController>()
                                           .Add("progressText", &SetupSceneController::progressText)
                                           .Add("progressBar", &SetupSceneController::progressBar));
    // This and the next five are registered by name alone, with no fields to read from data. A
    // member that should be set from a template needs a FieldList here.
    reg.Register<TimeScaler>("TimeScaler");
    reg.Register<DontDestroyOnLoadController>("DontDestroyOnLoadController");
    reg.Register<SDKManager>("SDKManager");
    reg.Register<PracticeManager>("PracticeManager");
    reg.Register<GamePlayManager>("GamePlayManager");
    reg.Register<PlayTimeController>("PlayTimeController");

    using C = CourtSetupController;
    // The hoops, zones and spots are inherited from CourtLayout yet named through C like the rest.
    // cameraMain is absent because Setup looks it up in the scene. The order of courts in the data
    // is the order that ChangeCourt's index counts in.
    ComponentRegistry::Global().Register<C>(
        "CourtSetupController",
        FieldList<C>()
            .Add("playerHoopController", &C::playerHoopController)
            .Add("npcHoopController", &C::npcHoopController)
            .Add("playerPoint2Collider", &C::playerPoint2Collider)
            .Add("npcPoint2Collider", &C::npcPoint2Collider)
            .Add("playerPoint5Collider", &C::playerPoint5Collider)
            .Add("npcPoint5Collider", &C::npcPoint5Collider)
            .Add("playerCornerPosTransform", &C::playerCornerPosTransform)
            .Add("npcCornerPosTransform", &C::npcCornerPosTransform)
            .Add("playerSantraPosTransform", &C::playerSantraPosTransform)
            .Add("npcSantraPosTransform", &C::npcSantraPosTransform)
            .Add("playerEndMatchPosTransform", &C::playerEndMatchPosTransform)
            .Add("npcEndMatchPosTransform", &C::npcEndMatchPosTransform)
            .Add("pointTexts", &C::pointTexts)
            .Add("courts", &C::courts)
            .Add("inlfa", &C::inlfa)
            .Add("npcShotPosesHolder23pts", &C::npcShotPosesHolder23pts)
            .Add("npcShotPosesHolder35pts", &C::npcShotPosesHolder35pts)
            .Add("powerUpSpawnPointsHolder", &C::powerUpSpawnPointsHolder));
}

}  // namespace hr
