#include "platform/core/SceneObject.h"
#include "presentation/Effects.h"

namespace hr {

// Music is on exactly where it belongs: the game music and the crowd in a match, the menu
// music everywhere else.
void Effects::Music(bool match) {
    if (gameMusic) gameMusic->SetActive(match);
    if (crowd) crowd->SetActive(match);
    if (menuMusic) menuMusic->SetActive(!match);
}

void Effects::RaisePitch() {}

}  // namespace hr
