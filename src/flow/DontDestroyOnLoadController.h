#pragma once
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hr {

// Its object outlives every later scene change.
class DontDestroyOnLoadController : public platform::Component {
public:
    void OnCreate() override { GetScene().MarkPersistent(Object()); }
};

}  // namespace hr
