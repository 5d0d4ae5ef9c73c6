#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hr::platform {
class Controls;
}

namespace hr {

class CharacterManagerSC;

// Plays the player's side the way a person would: it only moves the stick and lets go of the
// shot, through the controls record, with a person's reaction time and patience.
class Autopilot : public platform::Component {
public:
    int skill = 50;      // 0..100
    uint64_t seed = 1;   // its own draws, so it leaves the game's sequence alone
    float reaction = 0;  // seconds between looks at the court; from the skill when 0
    float holdTime = 0;  // the longest it keeps the ball, blocked or not, before shooting; ditto

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    enum class Plan { Idle, ToBall, ToSpot, Defend };
    void Decide();
    platform::Vec3 ChooseSpot();
    float Draw();  // 0..1

    CharacterManagerSC* me_ = nullptr;
    platform::Controls* controls_ = nullptr;  // the engine's, kept for its life
    Plan plan_ = Plan::Idle;
    platform::Vec3 target_{0.f};
    bool haveSpot_ = false;
    float sinceLook_ = 0.f;
    float atSpot_ = 0.f;
    float holding_ = 0.f;
    uint64_t state_ = 0;
};

}  // namespace hr
