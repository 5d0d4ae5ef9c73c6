#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"

namespace hr {

// One row of the end-of-match statistics: the player's value and the opponent's.
class StatsLineController : public platform::Component {
public:
    platform::Text* playerValueText = nullptr;  // from the scene
    platform::Text* npcValueText = nullptr;     // from the scene
};

// One power-up tile of the end-of-match statistics: its icon and how often it was used.
class StatsPowerUpController : public platform::Component {
public:
    platform::Image* powerUpIcon = nullptr;  // from the scene
    platform::Text* countText = nullptr;     // from the scene
};

}  // namespace hr
