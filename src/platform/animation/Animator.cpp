/*
 * Plays a controller's states on the bones found below the animator's transform. Step runs a
 * frame: it advances the playing states, fires their events, ends a fade that is due, takes at
 * most one transition and writes the blended pose. `controller` is the one asked for and active_
 * the one the play state belongs to; Init brings them together. Relays and event handlers run in
 * the middle of a step and may change the controller or disable the animator, so the functions
 * that call out return false when the step's epoch is over, and their callers must then stop at
 * once.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/animation/AnimationIK.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"

namespace hr::platform {

namespace {

// Frame deltas are floats: a step that lands a hair short of an event, an exit time or the end
// of a fade still counts as reaching it, so they fall on the frame one expects.
constexpr double kEps = 1e-5;

// A function-local map, so relays can be registered from static initialisers in other files,
// whichever runs first.
std::map<std::string, StateRelays::Factory, std::less<>>& Registry() {
    static std::map<std::string, StateRelays::Factory, std::less<>> registry;
    return registry;
}

// These predicates are handed to Lookup as plain function pointers, to say which types an accessor
// accepts.
bool IsFloat(ParameterType t) {
    return t == ParameterType::Float;
}
bool IsInt(ParameterType t) {
    return t == ParameterType::Int;
}
bool IsBool(ParameterType t) {
    return t == ParameterType::Bool;
}
bool IsTrigger(ParameterType t) {
    return t == ParameterType::Trigger;
}
bool IsBoolOrTrigger(ParameterType t) {
    return t == ParameterType::Bool || t == ParameterType::Trigger;
}

std::string Quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out.append(s);
    out += '"';
    return out;
}

}  // namespace

// Registering a name again replaces its factory. Relays already made by an animator stay as they
// are.
void StateRelays::Register(std::string name, Factory factory) {
    Registry()[std::move(name)] = std::move(factory);
}

void StateRelays::Unregister(std::string_view name) {
    auto& r = Registry();
    if (auto it = r.find(name); it != r.end()) r.erase(it);
}

bool StateRelays::IsRegistered(std::string_view name) {
    return Registry().find(name) != Registry().end();
}

// An empty factory counts as no relay, since calling an empty std::function would throw.
std::unique_ptr<StateRelay> StateRelays::Make(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    if (it == r.end() || !it->second) return nullptr;
    return it->second();
}

// Copies the settings alone. The play state, bone references and relays belong to the original, so
// the copy starts its controller afresh.
Animator::Animator(const Animator& other)
    : Component(other),
      controller(other.controller),
      speed(other.speed),
      onlyShows(other.onlyShows) {}

// Setting the controller that is already running changes nothing, so the current state plays on.
// Null stops playback and clears the play state.
void Animator::SetController(const Controller* c) {
    if (c == controller && c == active_) return;
    controller = c;
    Prepare();
}

// Called before runtime state is used, so that a change of `controller` takes effect there. False
// means there is nothing to play.
bool Animator::Prepare() {
    if (controller != active_) Init();
    return active_ != nullptr;
}

void Animator::Init() {
    active_ = controller;
    // Ends the epoch of a step that may be under way: Alive turns false for it, and it stops
    // without touching the new state.
    ++epoch_;
    values_.clear();
    current_ = {};
    next_ = {};
    fading_ = false;
    frozenSource_ = false;
    fadeElapsed_ = fadeDuration_ = 0.0;
    entered_ = false;
    bound_ = false;
    boneRefs_.clear();
    ++bindingVersion_;
    logged_.clear();
    // During a callback, one of these relays may be the object whose code is running. They are set
    // aside instead of destroyed, and Step frees them once no callback is active.
    if (callbackDepth_ > 0) {
        for (auto& [key, slot] : relays_)
            if (slot.relay) retired_.push_back(std::move(slot.relay));
    }
    relays_.clear();
    if (!active_) return;
    // values_ runs parallel to the controller's parameters, so an index found by name fits both.
    for (const Parameter& p : active_->parameters) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        values_.push_back(v);
    }
    current_.state = active_->defaultState;
}

// Looks up the bones by path and records their present pose as the rest pose, so calling this in
// the middle of a motion makes that pose the new rest. A bone that is not found keeps a null
// reference and is skipped when poses are written.
void Animator::Rebind() {
    if (!Prepare()) return;
    bound_ = true;
    ++bindingVersion_;
    const auto& bones = active_->bones;
    boneRefs_.assign(bones.size(), nullptr);
    rest_.assign(bones.size(), BonePose{});
    for (size_t i = 0; i < bones.size(); ++i) {
        Transform* t = GetTransform().Find(bones[i].path);
        if (!t) continue;
        boneRefs_[i] = t;
        rest_[i] = {t->LocalRotation(), t->LocalPosition()};
    }
    // Serves as a count that matches no real state of the hierarchy, so the next undrawn step
    // works out the resting bones anew.
    restsFoundAt_ = ~uint64_t{0};
    rests_.assign(bones.size(), 0);
}

namespace {
// Only drawn: meshes all the way down.
bool OnlyMeshes(const Transform& t) {
    const auto& comps = t.Object().Components();
    if (comps.empty()) return false;  // an empty object is a marker something may follow
    for (const auto& c : comps)
        if (!c->OnlyShows()) return false;
    for (const Transform* child : t.Children())
        if (!OnlyMeshes(*child)) return false;
    return true;
}
}  // namespace

// Finds the bones that need no posing on undrawn frames. If an elbow holds just a mesh, it rests,
// and so does a shoulder that holds just the elbow. Put a component that does more than show under
// the elbow, and both have to move.
void Animator::FindRestingBones() {
    restsFoundAt_ = Transform::HierarchyEdits();
    std::vector<const Transform*> bones(boneRefs_.size(), nullptr);
    for (size_t i = 0; i < boneRefs_.size(); ++i) bones[i] = boneRefs_[i].Get();
    const Transform* looked = nullptr;
    if (auto* look = Get<LookAtIK>(); look && !look->bonePath.empty())
        looked = GetTransform().Find(look->bonePath);
    // A bone rests when it is a bare joint that holds meshes and resting bones only; one with
    // nothing under it may be what a component follows, so it keeps moving.
    std::vector<int> state(bones.size(), -1);  // -1 unknown, 0 moves, 1 rests
    // Answers are remembered in `state`, so a bone reached from several levels is worked out once.
    // The recursion goes down to children and so comes to an end.
    std::function<bool(size_t)> rests = [&](size_t i) -> bool {
        if (state[i] >= 0) return state[i] == 1;
        const Transform* b = bones[i];
        bool r = b && b != looked && b->Object().Components().empty() && b->ChildCount() > 0;
        for (size_t k = 0; r && k < b->ChildCount(); ++k) {
            const Transform* child = &b->Child(k);
            auto it = std::find(bones.begin(), bones.end(), child);
            r = it != bones.end() ? rests(static_cast<size_t>(it - bones.begin()))
                                  : OnlyMeshes(*child);
        }
        state[i] = r ? 1 : 0;
        return r;
    };
    rests_.assign(bones.size(), 0);
    for (size_t i = 0; i < bones.size(); ++i) rests_[i] = rests(i) ? 1 : 0;
}

void Animator::OnActivate() {
    GetEngine().Service<AnimationSystem>().Add(this);
    Prepare();
}

// FindService may give null, and then there is no list to leave.
void Animator::OnDeactivate() {
    if (auto* s = GetEngine().FindService<AnimationSystem>()) s->Remove(this);
}

// The key, not the text, decides what counts as a repeat. Init clears the keys, so a new
// controller can report its problems again.
void Animator::LogOnce(const std::string& key, const std::string& line) const {
    if (!logged_.insert(key).second) return;
    DebugLog("Animator on " + Object().name + ": " + line);
}

// Finds a parameter in the requested controller and checks its type. `index` is written on success
// alone. Failures are logged once and give null, so a wrong name does not stop the game.
const Parameter* Animator::Lookup(std::string_view name, const char* use,
                                  bool (*fits)(ParameterType), int* index) const {
    if (!controller) {
        LogOnce("p:" + std::string(name), "no controller for parameter " + Quoted(name));
        return nullptr;
    }
    int i = controller->FindParameter(name);
    if (i < 0) {
        LogOnce("p:" + std::string(name),
                "no parameter " + Quoted(name) + " in controller " + Quoted(controller->name));
        return nullptr;
    }
    const Parameter& p = controller->parameters[i];
    if (!fits(p.type)) {
        LogOnce("t:" + std::string(name) + ":" + use, "parameter " + Quoted(name) + " is a " +
                                                          std::string(ToString(p.type)) +
                                                          ", not a " + use);
        return nullptr;
    }
    *index = i;
    return &p;
}

Animator::Value* Animator::Writable(std::string_view name, const char* use,
                                    bool (*fits)(ParameterType)) {
    // Must come before the lookup: the index comes from `controller`, and values_ has to belong to
    // the same one.
    Prepare();
    int i = -1;
    if (!Lookup(name, use, fits, &i)) return nullptr;
    return &values_[i];
}

// A const read cannot start the controller, so before the start it fills `scratch` with the
// defaults. The result may point to `scratch` and must not outlive it.
const Animator::Value* Animator::Readable(std::string_view name, const char* use,
                                          bool (*fits)(ParameterType), Value& scratch) const {
    int i = -1;
    const Parameter* p = Lookup(name, use, fits, &i);
    if (!p) return nullptr;
    if (active_ == controller) return &values_[i];
    // Not started on this controller yet: what it would start with.
    scratch.f = p->defaultFloat;
    scratch.i = p->defaultInt;
    scratch.b = p->defaultBool;
    return &scratch;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Writable(name, "float", IsFloat)) v->f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Writable(name, "int", IsInt)) v->i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Writable(name, "bool", IsBool)) v->b = value;
}
// Stays set until a transition that has it as a condition is taken, or until ResetTrigger.
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Writable(name, "trigger", IsTrigger)) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Writable(name, "trigger", IsTrigger)) v->b = false;
}

float Animator::GetFloat(std::string_view name) const {
    Value scratch;
    const Value* v = Readable(name, "float", IsFloat, scratch);
    return v ? v->f : 0.f;
}
int Animator::GetInteger(std::string_view name) const {
    Value scratch;
    const Value* v = Readable(name, "int", IsInt, scratch);
    return v ? v->i : 0;
}
// Reads triggers as well as bools, whereas SetBool accepts bools alone.
bool Animator::GetBool(std::string_view name) const {
    Value scratch;
    const Value* v = Readable(name, "bool", IsBoolOrTrigger, scratch);
    return v && v->b;
}

// During a fade this is still the state being left, unless the fade was cut short. Before the
// controller has started, it is the default state.
std::string_view Animator::CurrentStateName() const {
    if (!controller) return {};
    if (active_ != controller) return controller->states[controller->defaultState].name;
    return active_->states[current_.state].name;
}

std::string_view Animator::NextStateName() const {
    if (!IsInTransition()) return {};
    return active_->states[next_.state].name;
}

// Whole passes are counted and not wrapped: 2.25 is a quarter of the way into the third pass.
float Animator::NormalizedTime() const {
    if (!controller || active_ != controller) return 0.f;
    return static_cast<float>(current_.time);
}

bool Animator::Alive(uint64_t epoch) const {
    return epoch == epoch_ && !IsDestroyed() && IsActiveAndEnabled();
}

// Picks the two neighbouring motions around the parameter and the share of the second. With
// thresholds 0, 2 and 6, a value of 3 gives motions 1 and 2 with wb = (3 - 2) / (6 - 2) = 0.25.
// Values beyond either end hold the outer motion.
Animator::Blend Animator::Weights(const State& s) const {
    Blend w;
    if (s.motions.size() < 2 || s.blendParameter < 0) return w;
    float v = values_[s.blendParameter].f;
    size_t last = s.motions.size() - 1;
    if (!(v > s.motions.front().threshold)) return w;  // NaN holds the first motion too
    if (v >= s.motions[last].threshold) {
        w.a = w.b = last;
        return w;
    }
    // The value is below the last threshold here, so the search stops within the list.
    size_t hi = 1;
    while (v >= s.motions[hi].threshold) ++hi;
    w.a = hi - 1;
    w.b = hi;
    float t0 = s.motions[w.a].threshold;
    w.wb = (v - t0) / (s.motions[w.b].threshold - t0);
    return w;
}

bool Animator::Advance(Playing& p, double dt, uint64_t epoch) {
    const State& s = active_->states[p.state];
    Blend w = Weights(s);
    // Both motions share one normalized time, so their lengths are mixed too: 1 s and 2 s with wb
    // = 0.25 give 1.25 s, and a step of 0.125 s at speed 1 advances by 0.1.
    double length = (1.0 - w.wb) * s.motions[w.a].clip->length + w.wb * s.motions[w.b].clip->length;
    // A state just entered starts slightly before zero, because an event at time 0 would otherwise
    // fail the strict test in FireEvents and be missed.
    double from = p.fresh ? -2.0 * kEps : p.time;
    p.time += dt * s.speed / length;
    p.fresh = false;
    // Only the heavier motion of a blend speaks, so a footstep is not heard twice.
    const Motion& voice = s.motions[w.wb > 0.5f ? w.b : w.a];
    return FireEvents(*voice.clip, from, p.time, epoch);
}

namespace {
constexpr int64_t kMaxPassesPerStep = 64;
}

bool Animator::FireEvents(const Clip& clip, double from, double to, uint64_t epoch) {
    if (clip.events.empty() || to <= from) return true;
    // Open at the start and closed at the end, with the same shift on both, so neighbouring steps
    // share a boundary and an event fires in one of them. An event at 0.5 fires in the step that
    // ends at 0.499995 and not again in the next.
    auto crossed = [&](double at) { return from + kEps < at && at <= to + kEps; };
    // callbackDepth_ tells Init and Step that a handler is running. The result says whether the
    // step may go on.
    auto fire = [&](const ClipEvent& e) {
        ++callbackDepth_;
        bool heard = Object().SendMessage(e.function, e.value);
        --callbackDepth_;
        if (!heard && Alive(epoch))
            LogOnce("e:" + e.function, "nothing handles animation event " + Quoted(e.function) +
                                           " of clip " + Quoted(clip.name));
        return Alive(epoch);
    };
    if (!clip.loop) {
        for (const ClipEvent& e : clip.events)
            if (crossed(e.time / static_cast<double>(clip.length)) && !fire(e)) return false;
        return true;
    }
    if (!(to < 1e15)) return true;  // beyond, a pass number would not fit its integer
    // The search starts a pass early because an event at the very end of pass n lies at n + 1.
    // From 1.9 to 2.1 it covers passes 0 to 2 and so finds the end event of pass 1, at 2.0.
    auto lastPass = static_cast<int64_t>(std::floor(to + kEps));
    // A step never spans more than a few loops of a real clip; past that only the last ones
    // speak, so a tiny clip at a high speed cannot stall the frame.
    auto firstPass = std::max(static_cast<int64_t>(std::max(0.0, std::floor(from + kEps - 1.0))),
                              lastPass - kMaxPassesPerStep);
    for (int64_t pass = firstPass; pass <= lastPass; ++pass)
        for (const ClipEvent& e : clip.events)
            if (crossed(static_cast<double>(pass) + e.time / static_cast<double>(clip.length)) &&
                !fire(e))
                return false;
    return true;
}

// All conditions have to hold; with none the answer is true, which leaves the exit time to decide.
// Greater and less are strict, so a value equal to the threshold meets neither.
bool Animator::ConditionsHold(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        const Value& v = values_[c.parameter];
        bool isInt = active_->parameters[c.parameter].type == ParameterType::Int;
        float number = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v.b;
                break;
            case ConditionMode::IfNot:
                ok = !v.b;
                break;
            case ConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case ConditionMode::Less:
                ok = number < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case ConditionMode::NotEqual:
                ok = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Looks at the transitions from "any" first and then at those of the current state, each in list
// order, and starts the first that fits. True means the step may go on, not that a transition was
// taken.
bool Animator::TryTransitions(uint64_t epoch) {
    const auto& list = active_->transitions;
    // Only an any-state transition cuts into a fade; the state being faded to counts as self.
    int self = fading_ ? next_.state : current_.state;
    for (bool anyState : {true, false}) {
        if (!anyState && fading_) break;
        for (const Transition& t : list) {
            if (anyState != (t.from == Controller::kAnyState)) continue;
            if (!anyState && t.from != current_.state) continue;
            if (anyState && t.to == self && !t.canTransitionToSelf) continue;
            if (t.exitTime && current_.time + kEps < *t.exitTime) continue;
            if (!ConditionsHold(t)) continue;
            return StartTransition(t, epoch);
        }
    }
    return true;
}

bool Animator::StartTransition(const Transition& t, uint64_t epoch) {
    // Uses up the triggers this transition asked for. It happens before the relays are called, so
    // a relay that sets one of them again keeps it set.
    for (const Condition& c : t.conditions)
        if (active_->parameters[c.parameter].type == ParameterType::Trigger)
            values_[c.parameter].b = false;
    if (fading_) {
        // Cut short: the pose so far holds still and fades out, the state being faded to is
        // the one being left now, and the state it came from is left already.
        BlendedPose(pose_);
        // Taken before the states shift below, because BlendedPose reads both. If a fade from A to
        // B is cut short by C, this holds the mix of A and B, B becomes current, C becomes next
        // and A's exit relays run.
        frozen_ = pose_;
        int left = current_.state;
        current_ = next_;
        frozenSource_ = true;
        next_ = {t.to, 0.0, true};
        fadeElapsed_ = 0.0;
        fadeDuration_ = t.duration;
        if (!CallRelays(left, false, epoch)) return false;
    } else {
        next_ = {t.to, 0.0, true};
        fading_ = true;
        frozenSource_ = false;
        fadeElapsed_ = 0.0;
        fadeDuration_ = t.duration;
    }
    // The new state's enter relays run before the exit relays of the state it fades from, which
    // wait for FinishFade, even when the duration is zero.
    if (!CallRelays(t.to, true, epoch)) return false;
    if (fadeElapsed_ + kEps >= fadeDuration_) return FinishFade(epoch);
    return true;
}

bool Animator::FinishFade(uint64_t epoch) {
    int left = current_.state;
    // Keeps the time the new state has gained during the fade, so it does not start over. All
    // fields are settled before the exit relays run, so they see the new state as current.
    current_ = next_;
    next_ = {};
    fading_ = false;
    frozenSource_ = false;
    return CallRelays(left, false, epoch);
}

bool Animator::CallRelays(int state, bool enter, uint64_t epoch) {
    const State& s = active_->states[state];
    for (const std::string& name : enter ? s.enterRelays : s.exitRelays) {
        // The slot is kept per state and name, so one relay object gets both enter and exit and
        // can remember things between them. Two states that use the same name get separate
        // objects.
        RelaySlot& slot = relays_[{state, name}];
        if (!slot.relay) slot.relay = StateRelays::Make(name);
        // Tried again on each call, so a relay registered later is picked up, while the message
        // appears once per slot.
        if (!slot.relay) {
            if (!slot.logged)
                DebugLog("Animator on " + Object().name + ": no state relay " + Quoted(name) +
                         " registered (state " + Quoted(s.name) + ")");
            slot.logged = true;
            continue;
        }
        // The relay may change the controller, which empties relays_. The object itself lives on
        // in retired_, but `slot` no longer refers to anything, so nothing after the call uses it.
        StateRelay* relay = slot.relay.get();
        ++callbackDepth_;
        if (enter)
            relay->OnStateEnter(*this);
        else
            relay->OnStateExit(*this);
        --callbackDepth_;
        if (!Alive(epoch)) return false;
    }
    return true;
}

void Animator::SampleMotion(const Motion& m, double normalized, std::vector<BonePose>& out) const {
    // Starting from the rest pose gives a defined value to bones and channels this clip has no
    // keys for.
    out = rest_;
    float t = m.clip->ClipTime(normalized);
    const auto& tracks = m.clip->bones;
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (resting_ && rests_[m.trackBones[i]]) continue;
        BonePose& b = out[m.trackBones[i]];
        if (!tracks[i].rotation.empty()) b.rotation = Clip::SampleRotation(tracks[i].rotation, t);
        if (!tracks[i].position.empty()) b.position = Clip::SamplePosition(tracks[i].position, t);
    }
}

namespace {
// A weight of 0 keeps `a` and 1 gives `b`. Both poses must have the same number of bones; a null
// `skip` mixes all of them.
template <class Pose>
void MixInto(std::vector<Pose>& a, const std::vector<Pose>& b, float w, const uint8_t* skip) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (skip && skip[i]) continue;
        a[i].rotation = glm::slerp(a[i].rotation, b[i].rotation, w);
        a[i].position = glm::mix(a[i].position, b[i].position, w);
    }
}
}  // namespace

// `out` and `scratch` must be different vectors, since the second motion is sampled into `scratch`
// while `out` still holds the first.
void Animator::EvaluateState(const Playing& p, std::vector<BonePose>& out,
                             std::vector<BonePose>& scratch) const {
    const State& s = active_->states[p.state];
    Blend w = Weights(s);
    SampleMotion(s.motions[w.a], p.time, out);
    if (w.wb > 0.f) {
        SampleMotion(s.motions[w.b], p.time, scratch);
        MixInto(out, scratch, w.wb, resting_ ? rests_.data() : nullptr);
    }
}

// scratchA_ is free again once the source pose is finished, so the target's evaluation can borrow
// it.
void Animator::BlendedPose(std::vector<BonePose>& out) {
    if (frozenSource_)
        out = frozen_;
    else
        EvaluateState(current_, out, scratchA_);
    if (fading_) {
        EvaluateState(next_, scratchB_, scratchA_);
        // The weight grows linearly: 0.1 s into a fade of 0.4 s it is 0.25. A duration of zero
        // counts as finished and avoids the division.
        double w = fadeDuration_ > 0.0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0) : 1.0;
        MixInto(out, scratchB_, static_cast<float>(w), resting_ ? rests_.data() : nullptr);
    }
}

void Animator::WritePose() {
    if (boneRefs_.empty()) return;
    BlendedPose(pose_);
    const auto& bones = active_->bones;
    for (size_t i = 0; i < boneRefs_.size(); ++i) {
        Transform* t = boneRefs_[i].Get();
        if (!t) continue;
        if (resting_ && rests_[i]) continue;
        const BonePose& p = pose_[i];
        // Writes just the channels that some clip of the controller animates, so the others stay
        // free for other code to set.
        if (bones[i].rotates && bones[i].moves)
            t->SetLocalPositionAndRotation(p.position, p.rotation);
        else if (bones[i].rotates)
            t->SetLocalRotation(p.rotation);
        else if (bones[i].moves)
            t->SetLocalPosition(p.position);
    }
}

void Animator::Step(float dt, bool drawn) {
    if (!Prepare()) return;
    if (callbackDepth_ > 0) return;  // a handler stepping its own animator would recurse
    retired_.clear();
    if (!bound_) Rebind();
    // Resting bones matter on undrawn frames alone, and are worked out again after the hierarchy
    // has been edited. Drawn frames pose every bone.
    if (!drawn && restsFoundAt_ != Transform::HierarchyEdits()) FindRestingBones();
    resting_ = !drawn;
    double d = static_cast<double>(dt) * static_cast<double>(speed);
    // With a time step that is zero, negative or not finite, no time passes and no callback runs,
    // but the pose is still written.
    if (d > 0.0 && std::isfinite(d)) {
        uint64_t epoch = epoch_;
        if (!entered_) {
            entered_ = true;
            if (!CallRelays(current_.state, true, epoch)) return;
        }
        // A frozen source is a still pose, so the state behind it neither advances nor fires
        // events until the fade ends.
        if (!frozenSource_ && !Advance(current_, d, epoch)) return;
        if (fading_) {
            if (!Advance(next_, d, epoch)) return;
            fadeElapsed_ += d;
            if (fadeElapsed_ + kEps >= fadeDuration_ && !FinishFade(epoch)) return;
        }
        // Comes after the advance, so exit times are compared with this frame's time. A state
        // entered here is posed at its start and begins to advance in the next step.
        if (!TryTransitions(epoch)) return;
    }
    WritePose();
}

}  // namespace hr::platform
