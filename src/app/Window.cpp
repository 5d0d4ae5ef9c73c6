#include "app/Window.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "ai/Autopilot.h"
#include "characters/CharacterManagerSC.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Scene.h"
#include "platform/input/DeviceInput.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/render/WindowContext.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "ui/GameUIController.h"

namespace hr::app {

namespace {

constexpr int kScreenshotFrames = 180;  // three seconds: the match ball is in play by then
constexpr int kClickGap = 60;  // frames between two presses, and from the last to the picture

// False, having said so, when no such button is on screen: the picture would not show what
// was asked for.
bool ClickButton(platform::Engine& engine, const std::string& handler) {
    for (platform::Button* b : engine.GetScene().FindAll<platform::Button>()) {
        if (b->onClick == handler && b->IsActiveAndEnabled()) {
            b->Click();
            return true;
        }
    }
    std::fprintf(stderr, "screenshot: no button \"%s\" on screen to press\n", handler.c_str());
    return false;
}

// The presses of --at, each done once its time has come; a tap goes down in one frame and up in
// the next, at the middle of the button as laid out on the screen, as a finger would.
class ScriptedPresses {
public:
    explicit ScriptedPresses(const std::vector<std::string>& script) {
        for (const std::string& s : script) {
            size_t a = s.find(':'), b = a == std::string::npos ? a : s.find(':', a + 1);
            if (b == std::string::npos) {
                std::fprintf(stderr,
                             "--at: expected SECONDS:key:NAME or SECONDS:tap:HANDLER, "
                             "got \"%s\"\n",
                             s.c_str());
                continue;
            }
            char* end = nullptr;
            double at = std::strtod(s.c_str(), &end);
            std::string kind = s.substr(a + 1, b - a - 1);
            if (end != s.c_str() + a || at < 0 ||
                (kind != "key" && kind != "tap" && kind != "pilot")) {
                std::fprintf(stderr, "--at: cannot read \"%s\"\n", s.c_str());
                continue;
            }
            steps_.push_back({at, kind == "tap", s.substr(b + 1), false, kind == "pilot"});
        }
    }
    void Frame(platform::Engine& engine) {
        auto& input = engine.Service<platform::DeviceInput>();
        if (lifted_) {
            input.PointerUp(kPointer, *lifted_);
            lifted_.reset();
        }
        if (steps_.empty()) return;
        if (!started_) {
            if (engine.GetScene().Name() != "Practice") return;
            started_ = true;
            start_ = Clock::now();
        }
        double t = std::chrono::duration<double>(Clock::now() - start_).count();
        for (Step& s : steps_) {
            if (s.done || t < s.at) continue;
            if (s.pilot) {
                // From its time on, each new character of the player's side is steered for it.
                Pilot(engine, s.what);
                continue;
            }
            s.done = true;
            std::fprintf(stderr, "scripted %s %s at %.1f s\n", s.tap ? "tap" : "key",
                         s.what.c_str(), t);
            if (!s.tap) {
                input.KeyDown(s.what);
                input.KeyUp(s.what);
                continue;
            }
            for (const platform::UiNode& n : engine.Service<platform::UiSystem>().Layout()) {
                auto* b = n.object->Get<platform::Button>();
                if (!b || b->onClick != s.what || !n.object->IsActiveInHierarchy()) continue;
                platform::Vec2 at = n.rect.Centre();
                input.PointerDown(kPointer, at);
                lifted_ = at;
                break;
            }
            if (!lifted_)
                std::fprintf(stderr, "scripted tap: no button \"%s\" on screen\n", s.what.c_str());
            break;  // one tap a frame
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int kPointer = 7;
    struct Step {
        double at;
        bool tap;
        std::string what;
        bool done = false;
        bool pilot = false;
    };
    void Pilot(platform::Engine& engine, const std::string& skill) {
        CharacterManagerSC* me = GlobalVariables::playerManager.Get();
        if (!me || me == piloted_.Get() || !me->Object().IsActiveInHierarchy()) return;
        // The practice court's player has no match to play.
        if (!GlobalVariables::npcManager) return;
        auto* root = me->mover ? &me->mover->Object() : &me->Object();
        auto& pilot = root->AddComponent<Autopilot>();
        pilot.skill = std::atoi(skill.c_str());
        piloted_ = me;
        std::fprintf(stderr, "scripted autopilot on %s\n", engine.GetScene().Name().c_str());
    }
    platform::Ref<CharacterManagerSC> piloted_;
    std::vector<Step> steps_;
    bool started_ = false;
    Clock::time_point start_{};
    std::optional<platform::Vec2> lifted_;
};

}  // namespace

bool RunWindow(platform::Engine& engine, const AppOptions& opts) {
    using Clock = std::chrono::steady_clock;
    std::string error;
    auto window = platform::WindowContext::Open("Hoop Rumble", opts.width, opts.height, &error);
    if (!window) {
        platform::DebugLog("No window: " + error + "; running headless");
        return false;
    }
    auto render = platform::RenderSystem::Create(engine, &error);
    if (!render) {
        platform::DebugLog("No renderer: " + error + "; running headless");
        return false;
    }
    auto& input = engine.Service<platform::DeviceInput>();
    auto& ui = engine.Service<platform::UiSystem>();
    const auto frame = std::chrono::duration<double>(1.0 / window->RefreshRate());
    auto last = Clock::now();
    int frames = 0;
    ScriptedPresses script(opts.at);
    while (!engine.QuitRequested()) {
        if (!window->PumpEvents(input)) engine.RequestQuit();
        script.Frame(engine);
        if (engine.QuitRequested()) break;
        render->TargetScreen(window->DrawableWidth(), window->DrawableHeight());
        window->SetTextInput(ui.WantsTextInput());
        auto now = Clock::now();
        engine.Tick(std::chrono::duration<float>(now - last).count());
        last = now;
        window->Swap();
        // Without vertical sync the loop keeps to the display's rate itself.
        if (!window->Vsync()) std::this_thread::sleep_until(now + frame);
        // Where no interface of the game takes Escape (the splash, the set-up), it leaves.
        if (input.KeyWentDown("Escape") && !engine.GetScene().Find<GameUIController>(true))
            engine.RequestQuit();
        if (opts.frames >= 0 && ++frames >= opts.frames) break;
    }
    // Every setting was written when it changed; the engine's teardown closes the rest.
    return true;
}

int RunScreenshot(platform::Engine& engine, const AppOptions& opts) {
    std::string error;
    auto context = platform::OffscreenContext::Create(platform::GlApi::Core33, &error);
    if (!context) {
        std::fprintf(stderr, "screenshot: %s\n", error.c_str());
        return 1;
    }
    auto render = platform::RenderSystem::Create(engine, &error);
    if (!render || !render->TargetOffscreen(opts.width, opts.height, 4, &error)) {
        std::fprintf(stderr, "screenshot: %s\n", error.c_str());
        return 1;
    }
    int frames = std::max(opts.frames >= 0 ? opts.frames : kScreenshotFrames, 1);
    const float dt = 1.f / static_cast<float>(std::max(engine.GetTime().targetFrameRate, 1));
    // Only the last frame is drawn; the ones before it only play.
    render->enabled = false;
    const int clicks = static_cast<int>(opts.clicks.size());
    const int firstClick = frames - 1 - kClickGap * clicks;
    bool pressed = true;
    for (int i = 0; i + 1 < frames && !engine.QuitRequested(); ++i) {
        int k = i - firstClick;
        if (k >= 0 && k % kClickGap == 0 && k / kClickGap < clicks)
            pressed =
                ClickButton(engine, opts.clicks[static_cast<size_t>(k / kClickGap)]) && pressed;
        engine.Tick(dt);
    }
    render->enabled = true;
    engine.Tick(dt);
    auto pixels = render->ReadPixels();
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (!platform::WritePng(opts.screenshot, render->Width(), render->Height(), pixels, &error)) {
        std::fprintf(stderr, "screenshot: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d) after %d frames, scene %s\n", opts.screenshot.c_str(),
                render->Width(), render->Height(), frames, engine.GetScene().Name().c_str());
    return pressed ? 0 : 1;
}

}  // namespace hr::app
