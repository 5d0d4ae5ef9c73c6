#pragma once
#include "foundation/NetworkLinks.h"
#include "platform/core/Ref.h"

namespace hr {

class PowerUps;

// Carries the master client's power-up decisions to both peers. The client peer sees the court
// from the other side, so who took it and who held the ball are swapped there.
class NetworkPowerUps final : public NetworkPowerUpsLink {
public:
    platform::Ref<PowerUps> powerUps;

    void OnCreate() override;
};

}  // namespace hr
