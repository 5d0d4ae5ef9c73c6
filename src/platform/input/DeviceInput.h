#pragma once
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/input/TouchStick.h"

namespace hr::platform {

// Touch, mouse, keyboard and gamepad, turned into the one controls record. Pointers go to the
// interface first and to the stick when no widget takes them; letting go of the primary touch
// (the first one down, or the mouse) is the shot wherever it happens. Arrows or WASD and the
// gamepad's left stick move when the touch stick is not held; Space and the gamepad's A shoot
// when let go. The window feeds it; tests call it directly. Made on first use.
class DeviceInput : public EngineSystem {
public:
    explicit DeviceInput(Engine& engine);
    int Order() const override { return -20; }  // writes before Controls takes its record
    void Input(Engine&) override;

    // Pointer ids are the caller's (the window uses 0 for the mouse); pixels bottom-left.
    void PointerDown(int pointer, Vec2 pixels);
    void PointerMove(int pointer, Vec2 pixels);
    void PointerUp(int pointer, Vec2 pixels);

    // Keys by their usual names: "Left", "Up", "W", "A", "Space", "Return", "Backspace", ...
    void KeyDown(std::string_view key);
    void KeyUp(std::string_view key);
    void TextInput(std::string_view utf8);
    // Went down since the last frame's input phase (debug keys).
    bool KeyWentDown(std::string_view key) const { return wentDown_.count(std::string(key)) > 0; }
    bool KeyHeld(std::string_view key) const { return held_.count(std::string(key)) > 0; }

    // The game went out of sight (the phone's other app, a window left): from the next frame on,
    // for one frame.
    void WentToBackground() { pendingBackground_ = true; }
    bool WentToBackgroundThisFrame() const { return background_; }

    // The gamepad's left stick, each axis -1..1 with y up, and its A button.
    void GamepadStick(Vec2 axes);
    void GamepadButtonA(bool down);

    const TouchStick& Stick() const { return stick_; }
    TouchStick& Stick() { return stick_; }
    // Screen pixels the pointers are measured in: the interface's screen.
    Vec2 ScreenSize() const;

private:
    Vec2 KeyboardAxes() const;

    Engine& engine_;
    TouchStick stick_;
    std::set<int> down_;
    int primary_ = -1;
    std::set<int> uiPointers_;
    std::set<std::string> held_, wentDown_, pendingDown_;
    Vec2 pad_{0.f};
    bool padA_ = false;
    bool pendingBackground_ = false, background_ = false;
    Vec2 written_{0.f};
};

}  // namespace hr::platform
