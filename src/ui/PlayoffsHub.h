#pragma once
#include "platform/core/Component.h"

namespace hr {

// The playoffs table as the interface sees it; its controller belongs to the match flow, a
// layer above, and derives from this.
class Playoffs : public platform::Component {
public:
    virtual void CreatePlayoffs() = 0;
    virtual void SetMatchScore() = 0;
    virtual void FillTable() = 0;
};

}  // namespace hr
