#include "ai/NPCController.h"

#include "characters/CharacterManagerSC.h"
#include "characters/PositionLimitController.h"
#include "foundation/Config.h"
#include "foundation/GlobalVariables.h"

namespace hr {

void NPCController::OnCreate() {
    characterManagerSC = FindInChildren<CharacterManagerSC>(true);
    GlobalVariables::npcManager = characterManagerSC;
    positionLimit = Object().Get<PositionLimitController>();
    agent = FindInChildren<platform::NavAgent>(true);
    if (agent) {
        // The agent walks on its own; the body follows it.
        agent->GetTransform().SetParent(nullptr, true);
        agent->acceleration = static_cast<float>(Config::agentAcceleration);
    }
}

void NPCController::OnFirstFrame() {
    // Its decisions come with the opponent's behaviour; for now it takes its place on court.
    if (characterManagerSC) characterManagerSC->Setup(false);
}

}  // namespace hr
