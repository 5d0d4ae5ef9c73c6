#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace hr::platform {

class UiRenderer;

// The frame's drawing, in the engine's render phase: cameras that film into textures first,
// then the main camera's view of the scene with its particles, then the interface and the
// stick. Needs a current GL context for its whole life; leaves the engine when it goes.
class RenderSystem : public EngineSystem {
public:
    // Null, with the reason, when the renderer cannot be made on the current context.
    static std::unique_ptr<RenderSystem> Create(Engine& engine, std::string* error);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Before the scene loader (100), which stays last in the frame.
    int Order() const override { return 50; }
    // Whether this frame will be drawn is known from its start, so what only shows can keep up
    // in the one frame a picture is taken of.
    void Input(Engine&) override;
    void Render(Engine&) override;

    // Frames go to the window's own framebuffer of this many pixels.
    void TargetScreen(int width, int height);
    // Frames go to a framebuffer of our own, multisampled when samples > 1 and the frame is
    // under kMultisampledPixels.
    bool TargetOffscreen(int width, int height, int samples, std::string* error);
    // From a phone's full resolution up the pixels are small enough that the edges read clean
    // without multisampling, which would cost four times the colour and depth of the frame.
    static constexpr long kMultisampledPixels = 1500000;
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Waits until the GPU has drawn everything sent so far.
    void Finish();
    // The last frame of the off-screen target, RGBA, top row first.
    std::vector<uint8_t> ReadPixels() const;

    // Off: the render phase draws nothing (frames run faster until a picture is wanted).
    bool enabled = true;

    Renderer& Scene3D() { return *renderer_; }
    // The last frame: draws of the scene and the interface, and the CPU time of the phase.
    const RenderStats& LastFrame() const { return last_; }
    int InterfaceDrawCalls() const { return uiCalls_; }
    double LastFrameMilliseconds() const { return lastMs_; }

private:
    explicit RenderSystem(Engine& engine);
    void DrawTextures(Engine& engine);
    void DrawStick(Engine& engine);
    void ReleaseTarget();

    Engine& engine_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiRenderer> ui_;
    int width_ = 540, height_ = 960;
    unsigned drawFbo_ = 0;  // what frames are drawn into
    unsigned resolveFbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    unsigned msaaFbo_ = 0, msaaColorRb_ = 0, msaaDepthRb_ = 0;
    struct Texture;
    std::vector<Texture> textures_;
    std::vector<Billboard> billboards_;
    RenderStats last_;
    int uiCalls_ = 0;
    double lastMs_ = 0.0;
};

}  // namespace hr::platform
