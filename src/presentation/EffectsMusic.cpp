#include "foundation/Config.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "presentation/Effects.h"

namespace hr {

// Music is on exactly where it belongs: the game music and the crowd in a match, the menu
// music everywhere else. Each source plays when its object comes on.
void Effects::Music(bool match) {
    if (gameMusic) gameMusic->Object().SetActive(match);
    if (crowd) crowd->Object().SetActive(match);
    if (menuMusic) menuMusic->Object().SetActive(!match);
}

void Effects::RaisePitch() {
    for (platform::AudioSource* s : {gameMusic, menuMusic, crowd})
        if (s) s->pitch *= Config::audioPitch;
}

}  // namespace hr
