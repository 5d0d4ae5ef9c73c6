#pragma once
#include <memory>

#include "platform/core/Engine.h"

namespace hr::platform::net {

class Transport;

// Asks the configured server, once at launch, whether it is there: a hello that gets its
// welcome within the time. The online controls open on that answer.
class ServerProbe : public EngineSystem {
public:
    explicit ServerProbe(Engine& engine);
    ~ServerProbe() override;
    void Input(Engine& engine) override;

    void Start(float timeoutSeconds = 3.f);
    bool Waiting() const { return transport_ != nullptr; }
    // Some probe of this run was answered.
    static bool Answered() { return answered_; }
    static void Forget() { answered_ = false; }

private:
    std::unique_ptr<Transport> transport_;
    float left_ = 0.f;
    static inline bool answered_ = false;
};

}  // namespace hr::platform::net
