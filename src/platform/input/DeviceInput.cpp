#include "platform/input/DeviceInput.h"

#include "platform/input/Controls.h"
#include "platform/ui/UiSystem.h"

namespace hr::platform {

namespace {

constexpr float kPadDeadZone = 0.18f;

}  // namespace

DeviceInput::DeviceInput(Engine& engine) : engine_(engine) {
    // Made now, never from inside the frame loop, which must not gain systems as it runs.
    engine.Service<Controls>();
    engine.Service<UiSystem>();
}

Vec2 DeviceInput::ScreenSize() const {
    return engine_.Service<UiSystem>().ScreenSize();
}

void DeviceInput::PointerDown(int pointer, Vec2 p) {
    if (down_.count(pointer)) return;
    if (down_.empty()) primary_ = pointer;
    down_.insert(pointer);
    if (engine_.Service<UiSystem>().PointerDown(pointer, p)) {
        uiPointers_.insert(pointer);
        return;
    }
    stick_.Press(pointer, p, ScreenSize());
}

void DeviceInput::PointerMove(int pointer, Vec2 p) {
    if (!down_.count(pointer)) return;
    if (uiPointers_.count(pointer)) engine_.Service<UiSystem>().PointerMove(pointer, p);
    stick_.Move(pointer, p, ScreenSize());
}

void DeviceInput::PointerUp(int pointer, Vec2 p) {
    if (!down_.erase(pointer)) return;
    bool onInterface = uiPointers_.erase(pointer) > 0;
    if (onInterface) engine_.Service<UiSystem>().PointerUp(pointer, p);
    stick_.Release(pointer);
    if (pointer == primary_) {
        primary_ = -1;
        // A tap on a button (the sound switch, a menu) is that button's, never a shot as well.
        if (!onInterface) engine_.Service<Controls>().ReleaseShot();
    }
}

void DeviceInput::KeyDown(std::string_view key) {
    UiSystem& ui = engine_.Service<UiSystem>();
    if (ui.WantsTextInput()) {
        // While a field is being typed into, keys edit it and move nothing.
        if (key == "Backspace") ui.Backspace();
        if (key == "Return" || key == "Escape") ui.EndEditing();
        return;
    }
    std::string k(key);
    if (held_.insert(k).second) pendingDown_.insert(k);
}

void DeviceInput::KeyUp(std::string_view key) {
    if (!held_.erase(std::string(key))) return;
    if (key == "Space") engine_.Service<Controls>().ReleaseShot();
}

void DeviceInput::TextInput(std::string_view utf8) {
    engine_.Service<UiSystem>().TypeText(utf8);
}

void DeviceInput::GamepadStick(Vec2 axes) {
    pad_ = glm::clamp(axes, Vec2(-1.f), Vec2(1.f));
}

void DeviceInput::GamepadButtonA(bool down) {
    if (padA_ && !down) engine_.Service<Controls>().ReleaseShot();
    padA_ = down;
}

Vec2 DeviceInput::KeyboardAxes() const {
    auto on = [&](const char* a, const char* b) { return KeyHeld(a) || KeyHeld(b); };
    Vec2 v(0.f);
    if (on("Left", "A")) v.x -= 1.f;
    if (on("Right", "D")) v.x += 1.f;
    if (on("Down", "S")) v.y -= 1.f;
    if (on("Up", "W")) v.y += 1.f;
    float len = glm::length(v);
    return len > 1.f ? v / len : v;
}

void DeviceInput::Input(Engine&) {
    wentDown_ = std::move(pendingDown_);
    pendingDown_.clear();
    background_ = pendingBackground_;
    pendingBackground_ = false;

    Vec2 v(0.f);
    if (stick_.Held()) {
        v = stick_.Axes();
    } else if (Vec2 k = KeyboardAxes(); k != Vec2(0.f)) {
        v = k;
    } else if (glm::length(pad_) > kPadDeadZone) {
        float len = glm::length(pad_);
        // Past the dead zone the stick rises from zero again, so small moves stay fine.
        v = pad_ / len * std::min((len - kPadDeadZone) / (1.f - kPadDeadZone), 1.f);
    }
    // Only changes are written, so another source (the autopilot, a replay) is never overwritten
    // by hands that do nothing.
    if (v != written_) {
        engine_.Service<Controls>().SetStick(v);
        written_ = v;
    }
}

}  // namespace hr::platform
