#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace hr::platform {

class SettingsStore;
class Engine;

// A platform service the frame loop drives (physics, animation, input, rendering, loading).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Systems that share a phase run in ascending order.
    virtual int Order() const { return 0; }
    virtual void Input(Engine&) {}
    // One fixed step of the service's world, after every OnPhysicsStep; reports follow it.
    virtual void PhysicsStep(Engine&, float) {}
    // Navigation agents (order 10) move, then animators (order 20) step.
    virtual void AnimationUpdate(Engine&, float) {}
    virtual void Render(Engine&) {}
    // Last in the frame: a scene load that is ready may activate here.
    virtual void SceneActivation(Engine&) {}
};

// Delayed calls of a component's own methods by name, in game time.
class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time) : time_(time) {}
    void Schedule(Component* owner, std::string name, float delay);
    void Cancel(const Component* owner, std::string_view name);
    void CancelAll(const Component* owner);
    bool IsPending(const Component* owner, std::string_view name) const;
    size_t Count() const { return pending_.size(); }
    void Run();

private:
    struct Pending {
        Component* owner;
        std::string name;
        double at;
        uint64_t seq;
    };
    const Time& time_;
    std::vector<Pending> pending_;
    uint64_t seq_ = 0;
};

struct EngineOptions {
    // Folder of the settings file and the log; no store when empty.
    std::filesystem::path dataDir;
    uint64_t seed = 0;
    bool seeded = false;
};

// The frame loop. One Tick runs, in this order:
//   1. input (systems)
//   2. OnFirstFrame of components that became active since the last frame
//   3. physics steps: game time accumulates delta x scale; per 0.02 s of it, OnPhysicsStep of
//      every component, then each system's PhysicsStep (the Bullet step with its trigger and
//      contact reports)
//   4. OnFrame
//   5. routines, then delayed calls
//   6. navigation agents move, then the animation update (animation events, state-exit relays)
//   7. OnAfterFrame
//   8. render
//   9. deferred destruction
//  10. scene change, then scene activation of a ready load
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game runs on: the one made last and still alive.
    static Engine* Current() { return current_; }

    Scene& GetScene() { return scene_; }
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    RoutineRunner& Routines() { return routines_; }
    DelayedCalls& Calls() { return calls_; }
    // Null when the engine was made without a data folder.
    SettingsStore* Settings() { return settings_.get(); }
    const std::filesystem::path& DataDir() const { return options_.dataDir; }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // A service every engine of this program starts with, for its whole life. The layers above
    // register theirs while the program starts (a static registrar beside the service).
    static void AtStart(void (*make)(Engine&));

    // The engine's own service of type T (physics world, animation, navigation), made on first
    // use with T(Engine&) and driven by the frame loop until the engine goes.
    template <class T>
    T& Service() {
        if (T* t = FindService<T>()) return *t;
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        ownedServices_.push_back(std::move(made));
        AddSystem(&ref);
        return ref;
    }
    template <class T>
    T* FindService() const {
        // Hooks ask every frame; an answer, none included, holds until another service is made.
        if (foundFor_ != ownedServices_.size()) {
            found_.clear();
            foundFor_ = ownedServices_.size();
        }
        for (auto& [type, service] : found_)
            if (type == &typeid(T)) return static_cast<T*>(service);
        T* hit = nullptr;
        for (auto& s : ownedServices_)
            if ((hit = dynamic_cast<T*>(s.get()))) break;
        found_.emplace_back(&typeid(T), hit);
        return hit;
    }

    void Tick(float realDelta);
    // Simulated time: frames of 1 / target frame rate, as fast as the machine goes.
    void RunFrames(int frames);

    // At the end of this frame: destroy every object that is not persistent, then build.
    void ChangeScene(std::string name, std::function<void(Scene&)> build);

    // True while a renderer draws the frames. What only shows (crowd motion, culling, particles)
    // rests while nothing is drawn; the match plays the same either way.
    bool Drawn() const { return drawn_; }
    void SetDrawn(bool drawn) { drawn_ = drawn; }

    void RequestQuit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

private:
    template <class F>
    void EachSystem(F&& f);

    static inline Engine* current_ = nullptr;
    EngineOptions options_;
    Time time_;
    RoutineRunner routines_{time_};
    DelayedCalls calls_{time_};
    std::unique_ptr<SettingsStore> settings_;
    mutable std::vector<std::pair<const std::type_info*, void*>> found_;
    mutable size_t foundFor_ = 0;
    std::vector<std::unique_ptr<EngineSystem>> ownedServices_;
    Scene scene_{*this};
    std::vector<EngineSystem*> systems_;

    std::optional<std::pair<std::string, std::function<void(Scene&)>>> pendingScene_;
    Engine* previous_ = nullptr;
    bool quit_ = false;
    bool drawn_ = false;
};

}  // namespace hr::platform
