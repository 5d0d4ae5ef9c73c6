#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SubscriptionList.h"

namespace hr::platform {

class SceneObject;
class Scene;
class Engine;
class Time;
class Transform;
class Collider;
struct Contact;
class CloneMap;

// Base of every behaviour. The engine calls the hooks in the order written in Engine.h.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnFirstFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDeactivate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerLeave(Collider&) {}
    virtual void OnContact(const Contact&) {}
    // After an Instantiate copy: point references into the copied tree at the copies. The
    // reference fields of the registered field list are already done; this is for the rest.
    virtual void RemapReferences(const CloneMap&) {}
    // Nothing of the game reads it: it is only drawn (a mesh). Animators leave bones that hold
    // nothing else unwritten while nothing is drawn.
    virtual bool OnlyShows() const { return false; }

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    Engine& GetEngine() const;
    const Time& GetTime() const;
    const LifeToken& Token() const { return token_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return active_; }
    bool IsDestroyed() const { return destroyed_; }
    // The component's class overrides OnTriggerEnter, OnTriggerStay or OnTriggerLeave.
    bool HearsTriggers() const { return (hooks_ & kHearsTriggers) != 0; }

    template <class T>
    T* Get() const;
    template <class T>
    T* FindInChildren(bool includeInactive = false) const;
    template <class T>
    T* FindInParents() const;

    // Routines stop when the object is deactivated or the component destroyed, not when the
    // component is only disabled. An inactive object cannot start one.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle h) const;
    static WaitAwaiter Wait(float seconds) { return {WaitKind::GameTime, seconds, {}}; }
    static WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::RealTime, seconds, {}}; }
    static WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.f, {}}; }
    static WaitAwaiter WaitUntil(std::function<bool()> f) {
        return {WaitKind::Until, 0.f, std::move(f)};
    }

    // Delayed calls run in game time, also while the object is inactive; destruction cancels them.
    void RegisterCall(std::string name, std::function<void()> fn);
    void CallLater(std::string_view name, float delay);
    void CancelCall(std::string_view name);
    void CancelAllCalls();
    bool IsCallPending(std::string_view name) const;
    void Invoke(std::string_view name);

    // Messages by name with an int, sent to every component of an object (animation events).
    void RegisterMessage(std::string name, std::function<void(int)> fn);
    bool HandleMessage(std::string_view name, int value);

    // Bits of the hooks a class overrides (one per Hook, then kHearsTriggers), known from its
    // type alone, so the scene never calls an empty hook.
    static constexpr uint8_t kHearsTriggers = 1u << 3;
    template <class T>
    static constexpr uint8_t HooksOf() {
        using Plain = void (Component::*)();
        using OnCollider = void (Component::*)(Collider&);
        uint8_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), Plain>) m |= 1u << 0;
        if constexpr (!std::is_same_v<decltype(&T::OnFrame), Plain>) m |= 1u << 1;
        if constexpr (!std::is_same_v<decltype(&T::OnAfterFrame), Plain>) m |= 1u << 2;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), OnCollider> ||
                      !std::is_same_v<decltype(&T::OnTriggerStay), OnCollider> ||
                      !std::is_same_v<decltype(&T::OnTriggerLeave), OnCollider>)
            m |= kHearsTriggers;
        return m;
    }

protected:
    // Copies what a template gives; never the engine's bookkeeping.
    Component(const Component& other) : hooks_(other.hooks_), enabled_(other.enabled_) {}

    // Event subscriptions made in OnActivate; undone by themselves on deactivation.
    SubscriptionList subscriptions;

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;

    // OnDeactivate, then the subscriptions it leaves.
    void EndActive() {
        OnDeactivate();
        subscriptions.Clear();
    }

    SceneObject* object_ = nullptr;
    LifeToken token_ = std::make_shared<const int>(0);
    std::unique_ptr<Component> (*cloneFn_)(const Component&) = nullptr;
    std::vector<std::pair<std::string, std::function<void()>>> calls_;
    std::vector<std::pair<std::string, std::function<void(int)>>> messages_;
    uint64_t order_ = 0;  // creation order: the order hooks run in
    uint8_t hooks_ = 0;   // HooksOf its class
    bool enabled_ = true;
    bool created_ = false;  // OnCreate ran
    bool active_ = false;   // between OnActivate and OnDeactivate
    bool started_ = false;  // OnFirstFrame ran
    bool startQueued_ = false;
    bool destroyed_ = false;
};

}  // namespace hr::platform

// Component look-ups are defined in SceneObject.h, which needs this class complete.
#include "platform/core/SceneObject.h"
