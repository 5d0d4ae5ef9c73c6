#pragma once
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"

namespace hr {

// One look of a character model: the objects shown together when it is chosen.
struct CharacterType {
    std::string name;
    std::vector<platform::SceneObject*> gameObjects;
};

}  // namespace hr
