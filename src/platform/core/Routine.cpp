/*
 * Runs coroutines that sleep by leaving their wait in their promise. Start resumes a routine at
 * once up to its first wait; after that, each Step finds the innermost routine of every entry,
 * asks Ready whether its wait is over and resumes it. A nested routine that ends hands control
 * straight back to its parent. The runner owns the outermost frames only: a nested one belongs to
 * the Routine object being awaited.
 */
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace hr::platform {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (Handle parent = h.promise().parent) return parent;
    // With no parent, control returns to whoever called resume(); the frame stays suspended at its
    // end, so done() can be read before Finish destroys it.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    auto& p = parent.promise();
    p.kind = WaitKind::Child;
    p.child = child;
    child.promise().parent = parent;
    // The clock passes down from parent to child, because Start sets it on the outermost routine
    // only and waits need it for their deadlines.
    child.promise().time = p.time;
    return child;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.kind = kind;
    // Drops the link to a nested routine that has ended, whose frame may already be gone.
    p.child = {};
    p.condition = std::move(condition);
    if (p.time) {
        p.suspendedFrame = p.time->FrameCount();
        // A wait of 0.5 s begun at game time 2.0 gets the deadline 2.5.
        if (kind == WaitKind::GameTime) p.deadline = p.time->GameTimeExact() + seconds;
        if (kind == WaitKind::RealTime) p.deadline = p.time->RealTimeExact() + seconds;
    }
}

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_)
        if (e.top) e.top.destroy();
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine r) {
    Routine::Handle h = r.Release();
    // An empty routine gives a handle with id 0, which matches no entry as ids start at 1.
    if (!h) return {};
    h.promise().time = &time_;
    uint64_t id = nextId_++;
    entries_.push_back({id, owner, h});
    // The vector may grow while the routine runs: find the entry again by id afterwards.
    ++depth_;
    // While this is set, a Stop from inside the routine only marks the entry, since a coroutine
    // must be suspended when it is destroyed.
    entries_.back().running = true;
    h.resume();
    --depth_;
    for (auto& e : entries_)
        if (e.id == id) {
            e.running = false;
            if (e.top.done() || e.stopped) Finish(e);
            break;
        }
    // A Start made from within a routine skips this: erasing would shift the entries that an outer
    // Step reaches by index.
    if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.top; });
    return {id};
}

void RoutineRunner::Finish(Entry& e) {
    if (e.top) e.top.destroy();
    e.top = {};
}

void RoutineRunner::Stop(RoutineHandle h) {
    for (auto& e : entries_)
        if (e.id == h.id && e.top) {
            e.stopped = true;
            if (!e.running) Finish(e);
        }
}

void RoutineRunner::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner && e.top) {
            e.stopped = true;
            if (!e.running) Finish(e);
        }
}

bool RoutineRunner::IsRunning(RoutineHandle h) const {
    // A stopped routine counts as not running even while it is still executing its last part.
    for (auto& e : entries_)
        if (e.id == h.id) return e.top && !e.stopped;
    return false;
}

size_t RoutineRunner::Count() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const Entry& e) { return e.top && !e.stopped; });
}

bool RoutineRunner::Ready(const Routine::promise_type& p) const {
    // So Wait(0) begun in frame 7 resumes in frame 8 at the earliest.
    if (time_.FrameCount() <= p.suspendedFrame) return false;  // never twice in one frame
    switch (p.kind) {
        case WaitKind::GameTime:
            return time_.GameTimeExact() >= p.deadline - 1e-9;
        case WaitKind::RealTime:
            return time_.RealTimeExact() >= p.deadline - 1e-9;
        case WaitKind::Until:
            return !p.condition || p.condition();
        case WaitKind::Child:
            return false;
        case WaitKind::NextFrame:
        case WaitKind::None:
            return true;
    }
    return true;
}

void RoutineRunner::Step() {
    ++depth_;
    // Routines started during this pass ran their first part already; they wait for the next.
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        if (!entries_[i].top || entries_[i].stopped) continue;
        // If A awaits B and B awaits C, C is the one resumed, yet the entry still holds A, whose
        // done() tells when the whole chain has ended.
        Routine::Handle h = entries_[i].top;
        while (h.promise().kind == WaitKind::Child && h.promise().child) h = h.promise().child;
        if (!Ready(h.promise())) continue;
        entries_[i].running = true;
        h.resume();
        // The vector may have grown: index i still names the same entry (only appends happen).
        Entry& e = entries_[i];
        e.running = false;
        if (e.top.done() || e.stopped) Finish(e);
    }
    --depth_;
    if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.top; });
}

}  // namespace hr::platform
