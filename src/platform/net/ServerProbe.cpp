/*
 * Opens a short-lived connection to the configured server, says hello and remembers whether a
 * matching welcome came back. Start creates the transport; Input then polls it until a welcome, a
 * disconnect or the time limit ends the wait and the transport is destroyed. The answer is static,
 * so it outlives the probe that got it.
 */
#include "platform/net/ServerProbe.h"

#include <fmt/format.h>

#include "platform/core/DebugLog.h"
#include "platform/net/Reachability.h"
#include "platform/net/ServerAddress.h"
#include "platform/net/Transport.h"

namespace hr::platform::net {

ServerProbe::ServerProbe(Engine&) {}
ServerProbe::~ServerProbe() = default;

void ServerProbe::Start(float timeoutSeconds) {
    if (transport_ || !Reachability::IsReachable()) return;
    const HostPort& server = ServerAddress::Get();
    std::string error;
    transport_ = Transport::Connect(server.host, server.port, TransportOptions{}, error);
    if (!transport_) DebugLog(fmt::format("server {}:{}: {}", server.host, server.port, error));
    left_ = timeoutSeconds;
}

void ServerProbe::Input(Engine& engine) {
    if (!transport_) return;
    left_ -= engine.GetTime().UnscaledDeltaTime();
    // At most 16 events are handled per call, so a busy connection cannot hold up the frame.
    for (int i = 0; i < 16; ++i) {
        NetEvent e = transport_->Poll(0);
        if (e.kind == NetEvent::Kind::None) break;
        if (e.kind == NetEvent::Kind::Connected) {
            transport_->Send(transport_->ServerPeer(),
                             Make(MsgId::Hello, {Value(unsigned{kProtocolVersion})}));
        } else if (e.kind == NetEvent::Kind::Disconnected) {
            left_ = 0.f;
            break;
        } else {
            Message m;
            if (Decode(e.bytes, m).ok() && m.id == MsgId::Welcome &&
                m.Int("protocolVersion") == kProtocolVersion) {
                answered_ = true;
                left_ = 0.f;
                break;
            }
        }
    }
    if (left_ > 0.f) return;
    // After a Disconnected event ServerPeer() is 0 and there is nobody to tell. Otherwise Flush
    // has to send the goodbye before reset destroys the host.
    if (PeerId p = transport_->ServerPeer()) transport_->Disconnect(p, 1);
    transport_->Flush();
    transport_.reset();
}

}  // namespace hr::platform::net
