/*
 * Puts one frame together from the scene renderer and the interface renderer. A target is chosen
 * first, either the window or an off-screen framebuffer, and Render then draws into whatever
 * drawFbo_ names. Within a frame the camera textures are refreshed first because the interface may
 * show them, the main view follows, and the interface goes on top. A multisampled frame is finally
 * resolved into the framebuffer that ReadPixels reads. GL names are held as plain numbers and
 * released by hand, with 0 meaning none.
 */
#include "platform/render/RenderSystem.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>

#include "platform/core/Scene.h"
#include "platform/input/DeviceInput.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"

namespace hr::platform {

// The GPU side of one render texture, kept while its texture lives.
struct RenderSystem::Texture {
    // Weak, so the entry does not keep the picture alive; its expiry is the signal to free the GL
    // objects.
    std::weak_ptr<RenderTexture> owner;
    const RenderTexture* key = nullptr;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    // There is no destructor doing this, because entries are copied and moved inside a vector and
    // a dying copy would delete names still in use. Zeroing the names makes a second call
    // harmless.
    void Free() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
    }
};

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}

std::unique_ptr<RenderSystem> RenderSystem::Create(Engine& engine, std::string* error) {
    std::unique_ptr<RenderSystem> rs(new RenderSystem(engine));
    rs->renderer_ = Renderer::Create(error);
    if (!rs->renderer_) return nullptr;
    rs->ui_ = UiRenderer::Create(error);
    if (!rs->ui_) return nullptr;
    engine.Service<UiSystem>();  // before the frame loop can need it
    // The engine gets a bare pointer while the caller owns the system. Registering waits until
    // both renderers exist, and the destructor takes the pointer out again.
    engine.AddSystem(rs.get());
    engine.SetDrawn(true);
    return rs;
}

RenderSystem::~RenderSystem() {
    engine_.SetDrawn(false);
    engine_.RemoveSystem(this);
    // GL deletes need the context, which must therefore still be current here and while the two
    // renderers are destroyed after this body.
    for (Texture& t : textures_) t.Free();
    ReleaseTarget();
}

// Skips names that are 0 and clears the rest, so it can run before a new target, after a
// half-built one and at the end. It leaves drawFbo_ at 0, the window's framebuffer.
void RenderSystem::ReleaseTarget() {
    GLuint fbos[] = {resolveFbo_, msaaFbo_};
    GLuint rbs[] = {colorRb_, depthRb_, msaaColorRb_, msaaDepthRb_};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbs)
        if (r) glDeleteRenderbuffers(1, &r);
    resolveFbo_ = msaaFbo_ = colorRb_ = depthRb_ = msaaColorRb_ = msaaDepthRb_ = 0;
    drawFbo_ = 0;
}

void RenderSystem::TargetScreen(int width, int height) {
    // The resolve framebuffer is the first thing an off-screen target makes, so it tells whether
    // there is one to release.
    if (resolveFbo_) ReleaseTarget();
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    drawFbo_ = 0;
    engine_.Service<UiSystem>().SetScreenSize({width_, height_});
}

bool RenderSystem::TargetOffscreen(int width, int height, int samples, std::string* error) {
    ReleaseTarget();
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::min(samples, static_cast<int>(maxSamples));
    // At 540 by 960 a frame has 518,400 pixels and keeps its samples; at 1080 by 1920 it has
    // 2,073,600 and drops to one.
    if (static_cast<long>(width_) * height_ >= kMultisampledPixels) samples = 1;
    // Builds one framebuffer at the current size. A sample count of 0 gives plain storage; both
    // framebuffers use the same colour format and size, which a multisample resolve needs on GLES.
    auto make = [&](GLuint& fbo, GLuint& color, GLuint& depth, int n, bool withDepth) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (!withDepth) return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH24_STENCIL8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    // Multisampled frames are drawn elsewhere and only resolved into colour here.
    bool ok = make(resolveFbo_, colorRb_, depthRb_, 0, samples <= 1);
    if (ok && samples > 1) ok = make(msaaFbo_, msaaColorRb_, msaaDepthRb_, samples, true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        if (error) *error = "the off-screen framebuffer is incomplete";
        ReleaseTarget();
        return false;
    }
    // Without multisampling the frame is drawn straight into the framebuffer that is read back.
    drawFbo_ = msaaFbo_ ? msaaFbo_ : resolveFbo_;
    engine_.Service<UiSystem>().SetScreenSize({width_, height_});
    return true;
}

void RenderSystem::Finish() {
    glFinish();
}

std::vector<uint8_t> RenderSystem::ReadPixels() const {
    std::vector<uint8_t> px(static_cast<size_t>(width_) * height_ * 4);
    // Reads the resolved framebuffer, since GL refuses to read pixels from a multisampled one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom-up.
    size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends inwards. With a height of 5, rows 0 and 4 then 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = px.data() + static_cast<size_t>(y) * row;
        uint8_t* b = px.data() + static_cast<size_t>(height_ - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    return px;
}

void RenderSystem::DrawTextures(Engine& engine) {
    // Must come before the search below: entries are matched by address, and a new picture could
    // be allocated where a dead one was.
    std::erase_if(textures_, [](Texture& t) {
        if (!t.owner.expired()) return false;
        t.Free();
        return true;
    });
    for (Camera* cam : engine.GetScene().FindAll<Camera>()) {
        if (!cam->IsActiveAndEnabled() || !cam->targetTexture) continue;
        RenderTexture& rt = *cam->targetTexture;
        auto it = std::find_if(textures_.begin(), textures_.end(),
                               [&](const Texture& t) { return t.key == &rt; });
        if (it == textures_.end()) {
            textures_.push_back({cam->targetTexture, &rt});
            // Adding an entry may move the vector's storage, so the iterator is taken afresh.
            it = textures_.end() - 1;
        }
        Texture& t = *it;
        int w = std::max(rt.width, 1), h = std::max(rt.height, 1);
        // A changed size rebuilds the whole set, as the colour and depth attachments must stay in
        // step.
        if (!t.fbo || t.width != w || t.height != h) {
            t.Free();
            t.width = w;
            t.height = h;
            glGenTextures(1, &t.color);
            glBindTexture(GL_TEXTURE_2D, t.color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glGenFramebuffers(1, &t.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      t.depth);
        }
        // Set on every draw because a rebuild may give the texture another name. Cameras sharing a
        // picture share this entry, and as each draw clears it, the last one shows.
        rt.textureId = t.color;
        // Seen through the interface: no backdrop, so the panel behind shows round the model.
        renderer_->DrawScene(engine.GetScene(), *cam, t.fbo, w, h, false, {});
    }
}

// Belongs between the interface renderer's Begin and End, after the widgets.
void RenderSystem::DrawStick(Engine& engine) {
    auto* input = engine.FindService<DeviceInput>();
    if (!input) return;
    const TouchStick& s = input->Stick();
    // A fixed stick shows where it waits; a floating one only under the thumb.
    if (!s.enabled || !(s.Held() || s.fixedCentre)) return;
    // At rest the knob sits on the centre.
    const Vec2 centre = s.Held() ? s.Centre() : s.at;
    const Vec2 knob = s.Held() ? s.Knob() : s.at;
    const float k = std::clamp(s.opacity, 0.f, 1.f);
    if (k <= 0.f) return;
    float r = s.RadiusPixels({width_, height_});
    // The dark circle goes down before the white one and is slightly larger: a radius of 100 gives
    // 106 under 100, and for the knob 46 under 42.
    ui_->Circle(centre, r * 1.06f, {0.05f, 0.08f, 0.2f, 0.18f * k});
    ui_->Circle(centre, r, {1.f, 1.f, 1.f, 0.55f * k}, std::max(r * 0.06f, 2.f));
    ui_->Circle(knob, r * 0.46f, {0.05f, 0.08f, 0.2f, 0.25f * k});
    ui_->Circle(knob, r * 0.42f, {1.f, 1.f, 1.f, 0.7f * k});
}

void RenderSystem::Input(Engine& engine) {
    engine.SetDrawn(enabled);
}

void RenderSystem::Render(Engine& engine) {
    // Repeated from the input phase because enabled may have been switched since. When off, the
    // figures of the last drawn frame stay as they were.
    engine.SetDrawn(enabled);
    if (!enabled) return;
    auto start = std::chrono::steady_clock::now();
    // DrawScene adds to the running totals, so clearing them once here lets them cover the camera
    // textures and the main view together.
    renderer_->ResetStats();
    Scene& scene = engine.GetScene();
    DrawTextures(engine);

    billboards_.clear();
    // Particles are gathered for the main view; camera textures are drawn with an empty list.
    for (ParticleSystem* ps : scene.FindAll<ParticleSystem>()) {
        if (!ps->IsActiveAndEnabled()) continue;
        for (const Particle& p : ps->Particles())
            billboards_.push_back({p.position, p.size, p.color});
    }
    if (Camera* cam = Camera::Main(scene)) {
        renderer_->DrawScene(scene, *cam, drawFbo_, width_, height_, true, billboards_);
    } else {
        // Without a camera the frame is still cleared, so the interface does not land on the
        // previous picture.
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glViewport(0, 0, width_, height_);
        glClearColor(0.08f, 0.1f, 0.18f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    UiSystem& ui = engine.Service<UiSystem>();
    ui.SetScreenSize({width_, height_});
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    ui_->Begin({width_, height_});
    ui_->Widgets(ui, ui.Layout(), engine.GetTime().RealTime());
    DrawStick(engine);
    uiCalls_ = ui_->End();

    if (msaaFbo_) {
        // Colour alone is resolved, as the destination has no depth when multisampling is on.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    last_ = renderer_->Stats();
    last_.drawCalls += uiCalls_;
    lastMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace hr::platform
