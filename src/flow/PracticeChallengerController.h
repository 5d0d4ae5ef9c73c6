#pragma once
#include <memory>
#include <vector>

#include "flow/MissionObj.h"
#include "platform/core/Routine.h"
#include "ui/PracticeHub.h"

namespace hr::platform {
class Animator;
class Text;
}  // namespace hr::platform

namespace hr {

class UIAvatarController;

// The rival who pops up beside the practice court once the tutorial is done, says a line and
// leaves, each time with a new look. The look is the opponent's, so accepting plays against it.
class PracticeChallengerController : public PracticeChallenger {
public:
    // The challenger's picture: shown, it takes the opponent's look (from the template).
    UIAvatarController* uIAvatarController = nullptr;
    platform::SceneObject* speechBubble = nullptr;                 // from the template
    std::vector<platform::Text*> speechTexts;                      // from the template
    std::shared_ptr<const ChallengerTextsObj> challengerTextsObj;  // from the template
    platform::Animator* animator = nullptr;  // from the template; may be left out

    void RemapReferences(const platform::CloneMap& map) override;
    void OnActivate() override;

    void Set();
    platform::Routine Challenge();

private:
    bool Shown() const;
};

}  // namespace hr
