#pragma once
#include <string>

#include "foundation/Config.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace hr {

// The match clock: counts the match down in game time, stands still while play is
// interrupted, and ends the match once the time is up and the ball has come down.
class PlayTimeController : public platform::Component {
public:
    // The match's length in seconds; an online room may agree on a shorter one.
    int playTime = Config::playTime;

    void OnCreate() override;
    void OnFirstFrame() override;

    // The texts the clock shows, as the HUD prints them.
    static std::string FormatTime(float timer);

private:
    platform::Routine PlayTime();
    platform::Routine StompStomp();
    void Cues();

    // Each cue sounds once per match, even when a pause holds the clock inside its window.
    bool tenSecondsCued_ = false;
    bool aboutOverCued_ = false;
    bool lastSecondCued_ = false;
};

}  // namespace hr
