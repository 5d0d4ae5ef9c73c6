#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/Controller.h"
#include "platform/core/Component.h"

namespace hr::platform {

class Animator;

// Game code hung on a state by name ("enterRelays", "exitRelays" of a controller state). Each
// animator makes its own instance per state and name the first time one is needed.
class StateRelay {
public:
    virtual ~StateRelay() = default;
    virtual void OnStateEnter(Animator&) {}
    virtual void OnStateExit(Animator&) {}
};

// Process-wide names of relays. The game registers them at start-up, possibly after controllers
// loaded, so a name is only looked up when a state first needs it.
class StateRelays {
public:
    using Factory = std::function<std::unique_ptr<StateRelay>()>;
    // A second registration under a name replaces the first for relays made from then on.
    static void Register(std::string name, Factory factory);
    static void Unregister(std::string_view name);
    static bool IsRegistered(std::string_view name);
    // Null when nothing is registered under name.
    static std::unique_ptr<StateRelay> Make(std::string_view name);
};

// Plays a controller on this object: parameters, states, transitions with cross-fades, clip
// events sent as messages to this object's components, and the blended pose written to the
// child transforms named by the clips' bone paths. The animation service steps it each frame.
class Animator : public Component {
public:
    // Set before activation, or through SetController. Loaded assets outlive every animator.
    const Controller* controller = nullptr;
    // 0 freezes the animator: no time passes, no event fires, no transition starts or ends.
    float speed = 1.f;
    static constexpr float kMaxSpeed = 100.f;  // refused beyond on load, for speeds and states
    // A look only (a fan in the crowd): it rests while nothing is drawn.
    bool onlyShows = false;

    Animator() = default;
    // A copy starts over: same controller and speed, default parameters, default state.
    Animator(const Animator& other);

    // Starts over in the default state with default parameters; the same controller is a no-op.
    void SetController(const Controller* c);

    // Unknown names and wrong types are logged once per animator and ignored.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    // Also reads whether a trigger is set.
    bool GetBool(std::string_view name) const;

    // The state being played; during a cross-fade, the one being left until the fade ends.
    // Only an any-state transition cuts into a fade: the pose so far then fades out as it stands.
    std::string_view CurrentStateName() const;
    // The state a cross-fade goes to; empty outside one.
    std::string_view NextStateName() const;
    // Of the current state, counting whole passes: 1.5 is halfway through the second.
    float NormalizedTime() const;
    bool IsInTransition() const { return fading_ && active_ == controller; }

    // Looks the bone paths up again, e.g. after the character's children changed.
    void Rebind();

    // One update of dt seconds of game time; the animation service calls it. While nothing is
    // drawn, bones that hold only meshes (no other component, no empty marker object, no look-at
    // bone) are neither sampled nor written: nothing the game reads depends on them.
    void Step(float dt, bool drawn = true);

    // The bones this animator writes, in the controller's order (for pose post-processing).
    size_t BoneCount() const { return boneRefs_.size(); }
    Transform* Bone(size_t i) const { return boneRefs_[i].Get(); }
    const ControllerBone& BoneChannels(size_t i) const { return active_->bones[i]; }
    // Changes whenever the bone list is rebuilt.
    uint64_t BindingVersion() const { return bindingVersion_; }
    // The bone was left as it was by the last step (nothing drawn, it holds only meshes).
    bool BoneRests(size_t i) const { return resting_ && rests_[i]; }

    void OnActivate() override;
    void OnDeactivate() override;

private:
    struct Value {
        float f = 0.f;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        double time = 0.0;  // normalized, counting passes
        bool fresh = true;  // nothing advanced yet: an event at 0 is still ahead
    };
    struct BonePose {
        Quat rotation = IdentityQuat();
        Vec3 position{0.f};
    };
    // Motions a and b of a state, and the weight of b.
    struct Blend {
        size_t a = 0;
        size_t b = 0;
        float wb = 0.f;
    };
    struct RelaySlot {
        std::unique_ptr<StateRelay> relay;
        bool logged = false;
    };

    bool Prepare();
    void Init();
    const Parameter* Lookup(std::string_view name, const char* use, bool (*fits)(ParameterType),
                            int* index) const;
    Value* Writable(std::string_view name, const char* use, bool (*fits)(ParameterType));
    const Value* Readable(std::string_view name, const char* use, bool (*fits)(ParameterType),
                          Value& scratch) const;
    void LogOnce(const std::string& key, const std::string& line) const;
    bool Alive(uint64_t epoch) const;

    Blend Weights(const State& s) const;
    bool Advance(Playing& p, double dt, uint64_t epoch);
    bool FireEvents(const Clip& clip, double from, double to, uint64_t epoch);
    bool TryTransitions(uint64_t epoch);
    bool ConditionsHold(const Transition& t) const;
    bool StartTransition(const Transition& t, uint64_t epoch);
    bool FinishFade(uint64_t epoch);
    bool CallRelays(int state, bool enter, uint64_t epoch);

    void SampleMotion(const Motion& m, double normalized, std::vector<BonePose>& out) const;
    void EvaluateState(const Playing& p, std::vector<BonePose>& out,
                       std::vector<BonePose>& scratch) const;
    // Current state, or what an interrupted fade left, faded into the next state.
    void BlendedPose(std::vector<BonePose>& out);
    void WritePose();
    void FindRestingBones();

    const Controller* active_ = nullptr;  // what the running state below belongs to
    uint64_t epoch_ = 0;                  // bumps on every restart, to stop a stale update
    std::vector<Value> values_;
    Playing current_;
    Playing next_;
    bool fading_ = false;
    bool frozenSource_ = false;  // the fade starts from frozen_, not from current_
    double fadeElapsed_ = 0.0;
    double fadeDuration_ = 0.0;
    bool entered_ = false;  // the default state's enter relays ran
    bool bound_ = false;
    uint64_t bindingVersion_ = 0;
    std::vector<Ref<Transform>> boneRefs_;
    std::vector<uint8_t> rests_;  // per bone: only meshes hang from it
    uint64_t restsFoundAt_ = ~uint64_t{0};
    bool resting_ = false;  // this step leaves the rests_ bones alone
    std::vector<BonePose> rest_;
    std::vector<BonePose> pose_;
    std::vector<BonePose> scratchA_;
    std::vector<BonePose> scratchB_;
    std::vector<BonePose> frozen_;
    std::map<std::pair<int, std::string>, RelaySlot> relays_;
    // Relays dropped by a restart from inside one of their own calls, freed at the next update.
    std::vector<std::unique_ptr<StateRelay>> retired_;
    int callbackDepth_ = 0;
    mutable std::set<std::string, std::less<>> logged_;
};

}  // namespace hr::platform
