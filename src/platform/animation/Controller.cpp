/*
 * Gives the enum values their text names and resolves parameter and state names to indices by
 * linear search, where the first match wins.
 */
#include "platform/animation/Controller.h"

namespace hr::platform {

std::string_view ToString(ParameterType type) {
    switch (type) {
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "int";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the enumerators, such as one cast from a bad integer.
    return "?";
}

std::string_view ToString(ConditionMode mode) {
    switch (mode) {
        case ConditionMode::If:
            return "if";
        case ConditionMode::IfNot:
            return "ifNot";
        case ConditionMode::Greater:
            return "greater";
        case ConditionMode::Less:
            return "less";
        case ConditionMode::Equals:
            return "equals";
        case ConditionMode::NotEqual:
            return "notEqual";
    }
    return "?";
}

int Controller::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int Controller::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    // The same number as kAnyState, so a failed lookup must be caught before the result is used as
    // a transition's from.
    return -1;
}

}  // namespace hr::platform
