#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace hr {

// Shows the one ball look picked for the match; every place that draws a ball carries one.
class BasketballMeshController : public platform::Component {
public:
    std::vector<platform::SceneObject*> balls;  // from the template

    void SetTheBall();
};

}  // namespace hr
