#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace hr::platform {

class Scene;
class Camera;

// What the last frame's drawing took.
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;  // meshes drawn, shadow pass included
    int culled = 0;     // meshes outside the view
    int billboards = 0;
    long triangles = 0;      // sent to the GPU, every pass
    double prepareMs = 0.0;  // our own CPU work before the GL calls: gather, cull, sort, pack

    void Add(const RenderStats& o) {
        drawCalls += o.drawCalls;
        instances += o.instances;
        culled += o.culled;
        billboards += o.billboards;
        triangles += o.triangles;
        prepareMs += o.prepareMs;
    }
};

// A camera-facing round sprite in world space (particles).
struct Billboard {
    Vec3 position;
    float size;  // diameter, metres
    Color color;
};

// The one directional light with its shadow, and the sky and floor bounce around it. Colours
// are display colours; the light is worked out in linear space.
struct SunLight {
    Vec3 towardSun = glm::normalize(Vec3(-0.42f, 1.f, -0.55f));
    Color color{1.f, 0.96f, 0.9f, 1.f};
    float intensity = 0.78f;
    Color sky{0.72f, 0.8f, 0.95f, 1.f};
    Color ground{0.62f, 0.55f, 0.48f, 1.f};
    float ambient = 0.62f;
    bool shadows = true;
};

// Draws the active MeshViews of a scene as one camera sees them, with OpenGL 3.3 core or
// GLES 3.0 (whichever context is current). Meshes of one shape share one instanced draw; the
// material travels with each instance.
class Renderer {
public:
    // Null, with the driver's message in *error, when the shaders do not build here.
    static std::unique_ptr<Renderer> Create(std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws into framebuffer (0: the window's), width x height pixels, and first fits the
    // camera's aspect and pixel size to it. A backdrop fills the background; without it the
    // background stays clear (a texture seen through the interface).
    void DrawScene(const Scene& scene, Camera& camera, unsigned framebuffer, int width, int height,
                   bool backdrop, const std::vector<Billboard>& billboards);

    const RenderStats& Stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

    SunLight sun;
    // Fitted to the shapes that cast, 1536 texels give the match court texels of 1.7 cm, in
    // 4.5 MiB at 16 bits.
    int shadowMapSize = 1536;

private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace hr::platform
