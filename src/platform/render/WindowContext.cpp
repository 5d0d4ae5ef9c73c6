/*
 * Opens one SDL window with a GL context on it, then turns SDL's events into calls on the game's
 * DeviceInput. Open must succeed first: it starts SDL's video and controller subsystems, picks a
 * context and opens a gamepad. From then on the caller pumps events, draws and swaps. Impl holds
 * the SDL handles, and its destructor undoes what Open did, also when Open gives up halfway. The
 * mouse and touches reach the input as numbered pointers in drawable pixels with the origin at the
 * bottom left.
 */
#include "platform/render/WindowContext.h"

#include <SDL.h>

#include <cstdlib>
#include <map>

#include "platform/input/DeviceInput.h"

namespace hr::platform {

// Owns the SDL handles and one start of the video and controller subsystems, so it may exist only
// after SDL_InitSubSystem has succeeded.
struct WindowContext::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_GameController* pad = nullptr;
    // The instance id that removal, axis and button events carry; it means something only while
    // pad is set.
    SDL_JoystickID padId = -1;
    // SDL's finger ids to our pointer ids, for the touches now down.
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 1;  // 0 is the mouse

    // The context goes before its window, and both before the subsystems they live in. The null
    // checks let a half-finished Open be torn down here too.
    ~Impl() {
        if (pad) SDL_GameControllerClose(pad);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }

    // SDL's window points, origin top-left, to drawable pixels, origin bottom-left.
    Vec2 ToPixels(float x, float y) const {
        // On high-density displays the two sizes differ. With a window of 800 x 600 points and a
        // drawable of 1600 x 1200 pixels, a click at (100, 50) becomes (200, 1100).
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        float sx = static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
        float sy = static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
        return {x * sx, static_cast<float>(dh) - y * sy};
    }
    // SDL gives touches as fractions of the window, 0 to 1 from the top left, so the drawable size
    // alone is enough: (0.25, 0.1) on 1600 x 1200 pixels becomes (400, 1080).
    Vec2 FingerPixels(float nx, float ny) const {
        int dw = 1, dh = 1;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        return {nx * static_cast<float>(dw), (1.f - ny) * static_cast<float>(dh)};
    }
    // Takes a device index, not an instance id. The first controller opened is kept; a further
    // call does nothing while it is held, so a pad seen both by Open's scan and by its added event
    // is opened once.
    void OpenPad(int index) {
        if (pad || !SDL_IsGameController(index)) return;
        pad = SDL_GameControllerOpen(index);
        if (pad) padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    }
};

namespace {
// Wayland's client library prints an error of its own when it has no runtime folder to find its
// socket in; without that folder (or a socket path) it cannot connect anyway, so SDL skips it.
void SkipUnreachableWayland() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER)) return;  // the user's own choice stands
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    if ((runtime && *runtime) || (socket && socket[0] == '/')) return;
    // The hint takes a comma-separated list tried in order: "x11,wayland,KMSDRM" would become
    // "x11,KMSDRM".
    std::string others;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string name = SDL_GetVideoDriver(i);
        if (name == "wayland") continue;
        others += (others.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
}
}  // namespace

std::unique_ptr<WindowContext> WindowContext::Open(const std::string& title, int width, int height,
                                                   std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<WindowContext> {
        if (error) *error = why;
        return nullptr;
    };
    // Has to come before the video subsystem starts, since the driver is chosen there.
    SkipUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
        return fail(std::string("no display: ") + SDL_GetError());
    // SDL falls back to drivers that draw nowhere; a window there would play unseen.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        // No Impl exists yet to do this in its destructor, so this path quits the subsystems
        // itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return fail("no display, only SDL's " + driver + " video driver");
    }
    // From here a failed return destroys w, and Impl cleans up with it.
    std::unique_ptr<WindowContext> w(new WindowContext());
    w->impl_ = std::make_unique<Impl>();
    Impl& m = *w->impl_;

    // GL 3.3 core first, GLES 3.0 where the desktop profile is missing; multisampled if offered.
    struct Try {
        int profile, major, minor, samples;
    } tries[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 4},
                 {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 0},
                 {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 4},
                 {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 0}};
    // Keeps the latest failure, so the final message tells why the last failing try did not work.
    std::string why;
    for (const Try& t : tries) {
        // Attributes must be set before the window is created, because its pixel format depends on
        // them. That is why each try starts from the defaults and makes a window of its own.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, t.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, t.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, t.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, t.samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, t.samples);
        m.window = SDL_CreateWindow(
            title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m.window) {
            why = SDL_GetError();
            continue;
        }
        m.context = SDL_GL_CreateContext(m.window);
        if (m.context) {
            w->gles_ = t.profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        why = SDL_GetError();
        SDL_DestroyWindow(m.window);
        // Cleared so that Impl's destructor does not destroy the window a second time when this
        // was the last try.
        m.window = nullptr;
    }
    if (!m.context) return fail("no GL 3.3 or GLES 3.0 context: " + why);
    // The swap interval set next applies to the current context.
    SDL_GL_MakeCurrent(m.window, m.context);
    // Adaptive sync first, plain sync next; without either the caller paces the frames.
    w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    // Pads already plugged in; later ones arrive as events in PumpEvents.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) m.OpenPad(i);
    return w;
}

WindowContext::~WindowContext() {
    // Runs while SDL's video is still up, since impl_ is destroyed only after this body.
    SetTextInput(false);
}

// With a swap interval in force this may wait for the display, which then paces the frames.
void WindowContext::Swap() {
    SDL_GL_SwapWindow(impl_->window);
}

// Asked afresh at each call, so a resize or a move to a display of another density shows at once.
// The result is in pixels, not window points.
int WindowContext::DrawableWidth() const {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int WindowContext::DrawableHeight() const {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

// Follows the window to whichever display it is on. SDL reports 0 for an unknown rate; that, like
// a failed query, gives 60.
int WindowContext::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void WindowContext::SetTextInput(bool on) {
    // SDL is told only of changes, so callers may repeat the same value every frame.
    if (on == textInput_) return;
    textInput_ = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// Empties SDL's queue, handing events on in their order. A quit request does not cut the loop
// short; it only makes the result false.
bool WindowContext::PumpEvents(DeviceInput& input) {
    Impl& m = *impl_;
    SDL_Event e;
    bool running = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            // Escape is the game's: it pauses a match, and leaves the game elsewhere.
            case SDL_KEYDOWN:
                // A held key counts as one press, except backspace, whose repeats go on deleting.
                if (!e.key.repeat || e.key.keysym.sym == SDLK_BACKSPACE)
                    input.KeyDown(SDL_GetKeyName(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                input.KeyUp(SDL_GetKeyName(e.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                input.TextInput(e.text.text);
                break;
            // Touches come as fingers; SDL's mouse copies of them are left out.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.PointerDown(0, m.ToPixels(static_cast<float>(e.button.x),
                                                    static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.PointerUp(0, m.ToPixels(static_cast<float>(e.button.x),
                                                  static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.PointerMove(0, m.ToPixels(static_cast<float>(e.motion.x),
                                                    static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN: {
                // Every touch gets a fresh number: a finger that lifts as 1 and lands again comes
                // back as 2, so two touches are not mistaken for one.
                int id = m.nextFinger++;
                m.fingers[e.tfinger.fingerId] = id;
                input.PointerDown(id, m.FingerPixels(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERMOTION:
                // A finger without a recorded touch-down is ignored, here and on lifting.
                if (auto it = m.fingers.find(e.tfinger.fingerId); it != m.fingers.end())
                    input.PointerMove(it->second, m.FingerPixels(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (auto it = m.fingers.find(e.tfinger.fingerId); it != m.fingers.end()) {
                    input.PointerUp(it->second, m.FingerPixels(e.tfinger.x, e.tfinger.y));
                    m.fingers.erase(it);
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For this event SDL's which is a device index; in the other controller events it
                // is the instance id compared with padId.
                m.OpenPad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (m.pad && e.cdevice.which == m.padId) {
                    SDL_GameControllerClose(m.pad);
                    m.pad = nullptr;
                    // Centres the stick and releases the button, which would otherwise keep their
                    // last state with no pad left to change them.
                    input.GamepadStick({0.f, 0.f});
                    input.GamepadButtonA(false);
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (m.pad && e.caxis.which == m.padId) {
                    // An event carries one axis only, so both are read from the pad to send a
                    // whole stick position. A reading of 16384 gives about 0.5.
                    auto axis = [&](SDL_GameControllerAxis a) {
                        return static_cast<float>(SDL_GameControllerGetAxis(m.pad, a)) / 32767.f;
                    };
                    // SDL's y grows downward; ours grows forward.
                    input.GamepadStick(
                        {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (m.pad && e.cbutton.which == m.padId &&
                    e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
                    input.GamepadButtonA(e.type == SDL_CONTROLLERBUTTONDOWN);
                // The gamepad's start button is a key the game reads like Escape's.
                if (m.pad && e.cbutton.which == m.padId &&
                    e.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
                    if (e.type == SDL_CONTROLLERBUTTONDOWN)
                        input.KeyDown("Start");
                    else
                        input.KeyUp("Start");
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                input.WentToBackground();
                break;
            case SDL_WINDOWEVENT:
                // Minimizing can bring both events, so WentToBackground may be called twice in a
                // row.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    input.WentToBackground();
                break;
            default:
                break;
        }
    }
    return running;
}

}  // namespace hr::platform
