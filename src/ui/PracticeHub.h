#pragma once
#include "platform/core/Component.h"

namespace hr {

// The practice court's missions and challenger as the interface sees them. Their controllers
// belong to the match flow, a layer above, and derive from these.
class PracticeMissions : public platform::Component {
public:
    virtual void ShowMission() = 0;
};

// Hiding its object stops the challenger at once; showing it again starts a fresh cycle.
class PracticeChallenger : public platform::Component {};

}  // namespace hr
