/*
 * Drives the game one frame at a time: Tick moves the clock, then hands control in turn to the
 * systems, the scene's hooks, the routines and the delayed calls. Systems stay sorted by Order()
 * and are reached through EachSystem, which lets the list change during a pass. A scene change is
 * only noted when asked for and carried out after the render.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/DebugLog.h"
#include "platform/core/Random.h"
#include "platform/storage/SettingsStore.h"

namespace hr::platform {

// The same name may be queued twice for one owner; both calls then run, and one Cancel removes
// both.
void DelayedCalls::Schedule(Component* owner, std::string name, float delay) {
    pending_.push_back({owner, std::move(name), time_.GameTimeExact() + delay, seq_++});
}

void DelayedCalls::Cancel(const Component* owner, std::string_view name) {
    std::erase_if(pending_, [&](const Pending& p) { return p.owner == owner && p.name == name; });
}

void DelayedCalls::CancelAll(const Component* owner) {
    std::erase_if(pending_, [&](const Pending& p) { return p.owner == owner; });
}

bool DelayedCalls::IsPending(const Component* owner, std::string_view name) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const Pending& p) { return p.owner == owner && p.name == name; });
}

void DelayedCalls::Run() {
    // Due calls run in the order they fall due; a call made by one of them waits for the next pass.
    uint64_t passStart = seq_;
    // The small margin lets a call run on the frame it falls due even if summed deltas round just
    // below its time.
    double now = time_.GameTimeExact() + 1e-9;
    for (;;) {
        auto due = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (it->at <= now && it->seq < passStart &&
                (due == pending_.end() || it->at < due->at ||
                 (it->at == due->at && it->seq < due->seq)))
                due = it;
        if (due == pending_.end()) return;
        Component* owner = due->owner;
        std::string name = std::move(due->name);
        // The entry goes before the call, since the call may schedule or cancel others and so move
        // or shrink the vector; the search then starts afresh.
        pending_.erase(due);
        if (!owner->IsDestroyed()) owner->Invoke(name);
    }
}

namespace {
std::vector<void (*)(Engine&)>& StartServices() {
    // A function-local static is built on first use, so registrars in other source files can add
    // to it whatever the order of static initialisation.
    static std::vector<void (*)(Engine&)> makers;
    return makers;
}
}  // namespace

void Engine::AtStart(void (*make)(Engine&)) {
    StartServices().push_back(make);
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    previous_ = current_;
    current_ = this;
    if (options_.seeded) Random::Seed(options_.seed);
    if (!options_.dataDir.empty()) {
        debuglog::OpenFile(options_.dataDir / "hooprumble.log");
        settings_ = std::make_unique<SettingsStore>(options_.dataDir / "settings.json");
    }
    for (auto make : StartServices()) make(*this);
}

Engine::~Engine() {
    // Objects go first, while Current() still gives this engine and its routines, calls and
    // services still exist for their teardown.
    scene_.DestroyAll();
    if (current_ == this) current_ = previous_;
    if (!options_.dataDir.empty()) debuglog::CloseFile();
}

void Engine::AddSystem(EngineSystem* system) {
    auto later = [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); };
    // Inserting after equals keeps systems of one order in the order they were added: a new 10 put
    // into 10, 20 lands between them.
    systems_.insert(std::upper_bound(systems_.begin(), systems_.end(), system, later), system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

template <class F>
void Engine::EachSystem(F&& f) {
    // A pass may add a service (a scene build asks for one) or drop one: it walks a copy, and
    // one added meanwhile starts with the next pass.
    std::vector<EngineSystem*> pass = systems_;
    for (EngineSystem* s : pass)
        if (std::find(systems_.begin(), systems_.end(), s) != systems_.end()) f(*s);
}

void Engine::Tick(float realDelta) {
    time_.BeginFrame(realDelta);
    EachSystem([&](EngineSystem& s) { s.Input(*this); });
    scene_.RunFirstFrames();
    constexpr double step = Time::kFixedDeltaTime;
    // Leftover time carries over to later frames: with a step of 0.02, an accumulator at 0.05
    // gives two steps and keeps 0.01, while a short frame may give none.
    while (time_.fixedAccumulator_ >= step - 1e-9) {
        time_.fixedAccumulator_ -= step;
        time_.inPhysicsStep_ = true;
        ++time_.physicsSteps_;
        scene_.CallHook(Hook::PhysicsStep);
        EachSystem([&](EngineSystem& s) { s.PhysicsStep(*this, Time::kFixedDeltaTime); });
        time_.inPhysicsStep_ = false;
    }
    scene_.CallHook(Hook::Frame);
    routines_.Step();
    calls_.Run();
    EachSystem([&](EngineSystem& s) { s.AnimationUpdate(*this, time_.DeltaTime()); });
    scene_.CallHook(Hook::AfterFrame);
    EachSystem([&](EngineSystem& s) { s.Render(*this); });
    scene_.FlushDestroyed();
    if (pendingScene_) {
        auto [name, build] = std::move(*pendingScene_);
        // Emptied before the build runs, so a ChangeScene made by the build is kept for the end of
        // the next frame.
        pendingScene_.reset();
        scene_.Change(name);
        if (build) build(scene_);
    }
    EachSystem([&](EngineSystem& s) { s.SceneActivation(*this); });
}

void Engine::RunFrames(int frames) {
    // A target of 50 gives 0.02 s per frame; zero or less counts as 1, which avoids dividing by
    // zero.
    float dt = 1.f / static_cast<float>(std::max(time_.targetFrameRate, 1));
    for (int i = 0; i < frames && !quit_; ++i) Tick(dt);
}

void Engine::ChangeScene(std::string name, std::function<void(Scene&)> build) {
    // Replaces a request still waiting, so the last one made in a frame wins.
    pendingScene_.emplace(std::move(name), std::move(build));
}

}  // namespace hr::platform
