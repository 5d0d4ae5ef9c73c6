#pragma once
#include <memory>
#include <vector>

#include "ai/DiffucultyScriptable.h"
#include "platform/core/Component.h"

namespace hr {

class CharacterTalentController;
class NPCController;

// Adapts the opponent to the player: a stored level between matches, nudges within one.
class DynamicDiffuculty : public platform::Component {
public:
    // The index into this list is the difficulty.
    std::vector<std::shared_ptr<const DiffucultyScriptable>>
        diffucultyScriptables;  // from the template, weakest first
    NPCController* nPCController = nullptr;
    CharacterTalentController* characterTalentController = nullptr;
    int startDiffuculty = 0;

    void OnFirstFrame() override;
    void OnActivate() override;

    // Loads the level of the current index, dropping the nudges made since the last load.
    void GetValues();
    // Moves the index with the player's lead.
    void SetDiffuculty();

    void Score(bool player);
    void StealBall(bool player);
    void CantStealBall(bool player);
    void GameOver(bool playerWin, bool draw);

private:
    int LastIndex() const { return static_cast<int>(diffucultyScriptables.size()) - 1; }
    void Store(int index);
    void StepDefenceSpread(float step);
    void StepAttackInterval(float step);
    void StepDefenceInterval(float step);
    void StepLooseBall(int step);
    void StepCantStealBall(int step);
};

}  // namespace hr
