#pragma once
#include <memory>
#include <string>

namespace hr::platform {

class DeviceInput;

// The game's window (SDL2) with its GL context: OpenGL 3.3 core, or GLES 3.0 where that is
// all there is; resizable and high-DPI aware. It also turns SDL's events into calls on the
// device input.
class WindowContext {
public:
    // Null, with the reason, when no window can be opened (no display, no GL).
    static std::unique_ptr<WindowContext> Open(const std::string& title, int width, int height,
                                               std::string* error);
    ~WindowContext();
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    // Hands pending events to input. False once the player closed the window or pressed Escape.
    bool PumpEvents(DeviceInput& input);
    void Swap();
    // Pixels of the drawable, which a high-DPI screen makes larger than the window's size.
    int DrawableWidth() const;
    int DrawableHeight() const;
    // Frames per second of the display the window is on; 60 when it does not say.
    int RefreshRate() const;
    // Whether Swap waits for the display.
    bool Vsync() const { return vsync_; }
    bool Gles() const { return gles_; }
    // On-screen keyboard and text events, while an input field is being typed into.
    void SetTextInput(bool on);

private:
    WindowContext() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool vsync_ = false;
    bool gles_ = false;
    bool textInput_ = false;
};

}  // namespace hr::platform
