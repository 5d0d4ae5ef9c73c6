#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace hr::platform {

class Time;
class Component;

enum class WaitKind { None, GameTime, RealTime, NextFrame, Until, Child };

// A resumable routine owned by a component: a C++20 coroutine that awaits Wait(s),
// WaitRealtime(s), NextFrame(), WaitUntil(f) or another Routine.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double deadline = 0.0;
        uint64_t suspendedFrame = 0;
        std::function<bool()> condition;
        Handle child;   // the nested routine this one awaits
        Handle parent;  // the routine awaiting this one
        const Time* time = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    // Awaiting a routine runs it nested; the awaiting routine goes on when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    NestedAwaiter operator co_await() & noexcept { return {h_}; }
    NestedAwaiter operator co_await() && noexcept { return {h_}; }

private:
    Handle h_;
};

struct WaitAwaiter {
    WaitKind kind;
    float seconds = 0.f;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Steps every running routine once per frame, after the frame's work.
class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time) : time_(time) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine up to its first wait before returning.
    RoutineHandle Start(Component* owner, Routine r);
    void Stop(RoutineHandle h);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle h) const;
    size_t Count() const;
    void Step();

private:
    struct Entry {
        uint64_t id;
        Component* owner;
        Routine::Handle top;
        bool stopped = false;
        bool running = false;
    };
    bool Ready(const Routine::promise_type& p) const;
    void Finish(Entry& e);

    const Time& time_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace hr::platform
