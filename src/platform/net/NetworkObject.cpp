/*
 * Answers authority questions by comparing an object's stored player ids with the runner's local
 * player, and lets behaviours reach the same answers, input and remote calls through their
 * NetworkObject. Without that object or its runner, queries and sends give false or null.
 */
#include "platform/net/NetworkObject.h"

#include "platform/net/NetworkRunner.h"

namespace hr::platform::net {

bool NetworkObject::HasStateAuthority() const {
    // Without the kNoPlayer test, an object nobody owns would count as local whenever
    // LocalPlayer() is kNoPlayer too.
    return runner_ && stateAuthority_ != kNoPlayer && stateAuthority_ == runner_->LocalPlayer();
}

bool NetworkObject::HasInputAuthority() const {
    return runner_ && inputAuthority_ != kNoPlayer && inputAuthority_ == runner_->LocalPlayer();
}

NetworkRunner* NetworkBehaviour::Runner() const {
    NetworkObject* n = Net();
    return n ? n->Runner() : nullptr;
}

bool NetworkBehaviour::HasStateAuthority() const {
    NetworkObject* n = Net();
    return n && n->HasStateAuthority();
}

bool NetworkBehaviour::HasInputAuthority() const {
    NetworkObject* n = Net();
    return n && n->HasInputAuthority();
}

bool NetworkBehaviour::GetInput(InputRecord& out) const {
    NetworkObject* n = Net();
    return n && n->Runner() && n->Runner()->GetInputFor(*n, out);
}

bool NetworkBehaviour::Rpc(MsgId id, std::vector<Value> argsAfterObject) {
    NetworkObject* n = Net();
    if (!n || !n->Runner()) return false;
    std::vector<Value> values;
    values.reserve(argsAfterObject.size() + 1);
    // The object's id goes first: arguments {a, b} on object 7 are sent as {7, a, b}.
    values.emplace_back(unsigned{n->Id()});
    for (auto& v : argsAfterObject) values.push_back(std::move(v));
    return n->Runner()->SendRpc(*this, Make(id, std::move(values)));
}

void NetworkBehaviour::OnRpc(MsgId id, std::function<void(const Message&)> handler) {
    rpcs_.emplace_back(id, std::move(handler));
}

bool NetworkBehaviour::DeliverRpc(const Message& message) {
    // The first handler registered for an id wins; a later one for the same id is not reached.
    for (auto& [id, handler] : rpcs_)
        if (id == message.id) {
            handler(message);
            return true;
        }
    return false;
}

}  // namespace hr::platform::net
