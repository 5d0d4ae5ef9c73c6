/*
 * Gives a component its access to the object, scene and engine, and its ways to run code later or
 * by name. Everything outside is reached through object_, so the getters need it to be set.
 * Routines and delayed calls are kept by the engine with this component as their owner, while
 * named calls and messages are stored in lists on the component itself.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"

namespace hr::platform {

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}
Scene& Component::GetScene() const {
    return object_->GetScene();
}
Engine& Component::GetEngine() const {
    return object_->GetScene().GetEngine();
}
const Time& Component::GetTime() const {
    return GetEngine().GetTime();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is kept even when nothing can be activated or deactivated now.
    if (!object_ || destroyed_ || !object_->IsActiveInHierarchy()) return;
    if (enabled)
        GetScene().CreateAndActivate(*this);
    else if (active_) {
        // Cleared before the hook, so code run from OnDeactivate already finds the component
        // inactive.
        active_ = false;
        OnDeactivate();
    }
}

RoutineHandle Component::StartRoutine(Routine r) {
    // Tests the object, not enabled_: a disabled component on an active object can still start a
    // routine. A refusal returns an empty handle.
    if (!object_ || destroyed_ || !object_->IsActiveInHierarchy()) {
        DebugLog("Routine not started: " + (object_ ? object_->name : std::string("?")) +
                 " is inactive");
        return {};
    }
    return GetEngine().Routines().Start(this, std::move(r));
}

void Component::StopRoutine(RoutineHandle h) {
    GetEngine().Routines().Stop(h);
}
void Component::StopAllRoutines() {
    GetEngine().Routines().StopAll(this);
}
bool Component::IsRoutineRunning(RoutineHandle h) const {
    return GetEngine().Routines().IsRunning(h);
}

void Component::RegisterCall(std::string name, std::function<void()> fn) {
    for (auto& [n, f] : calls_)
        if (n == name) {
            // Registering a name again replaces its function, so each name appears once in the
            // list.
            f = std::move(fn);
            return;
        }
    calls_.emplace_back(std::move(name), std::move(fn));
}

void Component::Invoke(std::string_view name) {
    for (auto& [n, f] : calls_)
        if (n == name) {
            auto fn = f;  // the call may register again
            fn();
            return;
        }
    DebugLog("No call named " + std::string(name) + " on " + object_->name);
}

void Component::RegisterMessage(std::string name, std::function<void(int)> fn) {
    for (auto& [n, f] : messages_)
        if (n == name) {
            f = std::move(fn);
            return;
        }
    messages_.emplace_back(std::move(name), std::move(fn));
}

bool Component::HandleMessage(std::string_view name, int value) {
    for (auto& [n, f] : messages_)
        if (n == name) {
            // Runs a copy, because the handler may register messages and so replace itself or move
            // the list's storage while running.
            auto fn = f;
            fn(value);
            return true;
        }
    // An unknown message is left for the caller to judge, whereas Invoke logs an unknown call.
    return false;
}

void Component::CallLater(std::string_view name, float delay) {
    if (destroyed_) return;
    GetEngine().Calls().Schedule(this, std::string(name), delay);
}

void Component::CancelCall(std::string_view name) {
    GetEngine().Calls().Cancel(this, name);
}
void Component::CancelAllCalls() {
    GetEngine().Calls().CancelAll(this);
}
bool Component::IsCallPending(std::string_view name) const {
    return GetEngine().Calls().IsPending(this, name);
}

}  // namespace hr::platform
