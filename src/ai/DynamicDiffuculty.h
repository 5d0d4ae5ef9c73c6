#pragma once
#include <algorithm>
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
    // The difficulty counts from firstLevel in this list: a new player's level is 0, and the
    // levels before it, below 0, are reached only by losing.
    std::vector<std::shared_ptr<const DiffucultyScriptable>>
        diffucultyScriptables;  // from the template, weakest first
    int firstLevel = 0;         // from the template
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
    int Lowest() const;
    int Highest() const;
    int Bounded(int difficulty) const { return std::clamp(difficulty, Lowest(), Highest()); }
    void Store(int index);
    void StepDefenceSpread(float step);
    void StepAttackInterval(float step);
    void StepDefenceInterval(float step);
    void StepLooseBall(int step);
    void StepCantStealBall(int step);
};

}  // namespace hr
