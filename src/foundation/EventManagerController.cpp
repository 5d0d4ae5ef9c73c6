#include "foundation/EventManagerController.h"

#include "platform/core/Scene.h"

namespace hr {

std::vector<EventBus*> EventBus::live_;

namespace {
// Every engine of a program that uses the bus starts with one.
const bool kBusAtStart =
    (platform::Engine::AtStart([](platform::Engine& e) { e.Service<EventBus>(); }), true);
}  // namespace

EventBus::EventBus(platform::Engine&) {
    live_.push_back(this);
}

EventBus::~EventBus() {
    std::erase(live_, this);
}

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
