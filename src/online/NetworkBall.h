#pragma once
#include "foundation/NetworkLinks.h"

namespace hr {

// The ball's networked counterpart: the master client's ball moves it, the client peer's
// passive ball follows it, and it takes the ball out of play on both peers.
class NetworkBall final : public NetworkBallLink {
public:
    void OnCreate() override;
    void Spawned() override;
    void FixedUpdateNetwork() override;
};

}  // namespace hr
