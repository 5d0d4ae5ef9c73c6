#pragma once
#include "platform/core/Component.h"

namespace hr {

class BasketballMeshController;

// The look-only ball a character shows in its hands; it glides into a new holder.
class HoldingBall : public platform::Component {
public:
    BasketballMeshController* meshController = nullptr;  // from the template

    void OnCreate() override;
    void OnPhysicsStep() override;
};

}  // namespace hr
