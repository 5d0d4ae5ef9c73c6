#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Clip.h"

namespace hr::platform {

enum class ParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

std::string_view ToString(ParameterType type);
std::string_view ToString(ConditionMode mode);

struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct Condition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;
};

// One clip of a state, with the controller bone each of the clip's tracks drives.
struct Motion {
    const Clip* clip = nullptr;
    float threshold = 0.f;
    std::vector<int> trackBones;
};

struct State {
    std::string name;
    std::vector<Motion> motions;  // one clip, or a 1-D blend in increasing threshold
    int blendParameter = -1;      // a float parameter when the state blends
    float speed = 1.f;
    std::vector<std::string> enterRelays;
    std::vector<std::string> exitRelays;
};

struct Transition {
    int from = -1;  // kAnyState, or a state
    int to = -1;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;  // normalized time of the state being left
    float duration = 0.1f;          // cross-fade, seconds
    bool canTransitionToSelf = false;
};

// A bone that some clip of the controller animates, and which channels of it.
struct ControllerBone {
    std::string path;
    bool rotates = false;
    bool moves = false;
};

class Controller {
public:
    static constexpr int kAnyState = -1;

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;  // in file order
    int defaultState = 0;
    std::vector<ControllerBone> bones;

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
};

}  // namespace hr::platform
