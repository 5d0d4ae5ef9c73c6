#pragma once
#include "platform/core/Component.h"

namespace hr {

// The sound id its object's audio source is playing.
class AudioTag : public platform::Component {
public:
    int _id = -1;  // -1 while the source is idle
};

}  // namespace hr
