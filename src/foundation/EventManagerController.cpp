#include "foundation/EventManagerController.h"

#include "platform/core/Scene.h"

namespace hr {

void EventManagerController::OnCreate() {
    if (_instance && _instance.Get() != this) {
        GetScene().Destroy(*this);
        return;
    }
    _instance = this;
}

void EventManagerController::OnDestroy() {
    if (_instance.Get() == this) _instance = nullptr;
}

}  // namespace hr
