#pragma once
#include <memory>
#include <string>
#include <vector>

#include "flow/PlayoffsScriptable.h"
#include "platform/core/Color.h"
#include "ui/PlayoffsHub.h"

namespace hr::platform {
class Image;
class SceneObject;
class Text;
}  // namespace hr::platform

namespace hr {

class UIAvatarController;

// One slot of the table.
struct PlayOffsTeam {
    UIAvatarController* uIAvatarController = nullptr;
    platform::Image* frame = nullptr;
    platform::Text* score = nullptr;       // none on the champion's slot
    platform::Text* name = nullptr;        // who stands there: "YOU" or the look's name
    platform::SceneObject* dim = nullptr;  // over the slot once its match is lost
};

// The playoffs table: the bracket's rules applied to the match just played, and the seven
// slots, the next-match button and the result drawn from the bracket.
class PlayOffsController : public Playoffs {
public:
    std::shared_ptr<PlayoffsScriptable> playoffsScriptable;  // from the template
    std::vector<PlayOffsTeam> playOffsTeams;                 // from the template, in slot order
    // Empty slot, filled slot, the player's slot (from the template).
    std::vector<platform::Color> colors;
    std::vector<std::string> lookNames;  // each look's name as a slot shows it (from the template)
    platform::SceneObject* matchBtn = nullptr;   // from the template
    platform::SceneObject* winText = nullptr;    // from the template
    platform::SceneObject* loseText = nullptr;   // from the template
    platform::Text* gotoPracticeText = nullptr;  // from the template
    bool win = false;

    void CreatePlayoffs() override;
    void SetMatchScore() override;
    void SetOtherMatchScore(int t1, int t2, int w);
    void FillTable() override;
    void SetGroup(int startInd, int endInd, bool fillScore);
    // Dims the loser of the pair in slots a and b once its winner stands in slot w.
    void DimLoser(int a, int b, int w);

    // The slot's live picture shows the look, or goes (which stops its camera).
    static void ShowLook(PlayOffsTeam& team, int characterInd);
    static void HideLook(PlayOffsTeam& team);
};

}  // namespace hr
