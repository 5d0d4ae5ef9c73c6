#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace hr {

// Objects fired together.
struct PGroups {
    std::vector<platform::SceneObject*> group;
};

// The confetti of the match end, fired row after row; when the last row is out, the
// end-of-match screen is asked for.
class EndGameParticles : public platform::Component {
public:
    platform::SceneObject* particlesHolder = nullptr;  // from the scene
    std::vector<PGroups> sideConfetties;               // from the scene, in firing order

    void OnCreate() override;
    void OnActivate() override;

    // Only a match has confetti.
    void Setup();
    void HideAll();
    void GameOver(bool playerWin, bool draw);
    platform::Routine ShowMustGoOn();
};

class EndGameParticlesController : public platform::Component {
public:
    void OnFirstFrame() override;
};

}  // namespace hr
