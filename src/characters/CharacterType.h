#pragma once
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/SceneObject.h"

namespace hr {

// One look of a character model: the objects shown together when it is chosen.
struct CharacterType {
    std::string name;
    std::vector<platform::SceneObject*> gameObjects;
    // The jersey as the interface shows it: a side's score box wears it.
    platform::Color kitColor{0.5f, 0.5f, 0.5f, 1.f};
};

}  // namespace hr
