/*
 * Makes off-screen GL contexts through EGL without creating a window or surface. Create gets the
 * process-wide display, picks a configuration, makes the context and leaves it current on the
 * calling thread; the destructor ends the context but keeps the display. A failed step in Create
 * returns null with its reason in the error string. What is current is a setting of each thread,
 * so with several contexts MakeCurrent decides which one GL calls reach.
 */
#include "platform/render/GlContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <mutex>
#include <string>
#include <vector>

namespace hr::platform {

namespace {

// The display is shared by every context of the process and stays up until it ends: ending
// it unloads Mesa's driver, which then leaves its leftovers to the leak checker unnamed.
std::mutex displayMutex;
// Guarded by displayMutex and set only after initialisation succeeds, so the next call tries again
// after a failure.
EGLDisplay sharedDisplay = EGL_NO_DISPLAY;

EGLDisplay AcquireDisplay(std::string* error) {
    std::lock_guard lock(displayMutex);
    if (sharedDisplay == EGL_NO_DISPLAY) {
        EGLDisplay d = EGL_NO_DISPLAY;
        // The platform call belongs to an extension, so the client extension list is asked first;
        // if it is missing, d stays empty and ends in the error below.
        if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
            d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                         nullptr);
        if (d == EGL_NO_DISPLAY) {
            *error = "EGL has no surfaceless platform (is Mesa's libegl-mesa0 installed?)";
            return EGL_NO_DISPLAY;
        }
        EGLint major = 0, minor = 0;
        if (!eglInitialize(d, &major, &minor)) {
            *error = "eglInitialize failed on the surfaceless platform";
            return EGL_NO_DISPLAY;
        }
        sharedDisplay = d;
    }
    return sharedDisplay;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(GlApi api, std::string* error) {
    std::string ignored;
    // From here on error is not null, so the helpers can write to it unchecked.
    if (!error) error = &ignored;
    EGLDisplay display = AcquireDisplay(error);
    if (display == EGL_NO_DISPLAY) return nullptr;
    auto fail = [&](std::string why) -> std::unique_ptr<OffscreenContext> {
        *error = std::move(why);
        return nullptr;
    };
    if (!epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context"))
        return fail("EGL cannot make a context current without a surface");

    bool gles = api == GlApi::Gles30;
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
        return fail(gles ? "EGL has no GLES" : "EGL has no desktop GL");
    // EGL looks for window-capable configurations unless told otherwise, so pbuffer support is
    // asked for although no pbuffer is made.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1)
        return fail("EGL offers no configuration for off-screen GL");

    std::vector<EGLint> ctxAttribs = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION,
                                      gles ? 0 : 3};
    // The profile mask applies to desktop GL only. EGL_NONE must end the list, so it is added
    // after this.
    if (!gles)
        ctxAttribs.insert(ctxAttribs.end(),
                          {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT});
    ctxAttribs.push_back(EGL_NONE);
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, ctxAttribs.data());
    if (context == EGL_NO_CONTEXT)
        return fail(gles ? "EGL cannot make a GLES 3.0 context"
                         : "EGL cannot make a GL 3.3 core context");

    std::unique_ptr<OffscreenContext> out(new OffscreenContext());
    out->display_ = display;
    out->context_ = context;
    out->api_ = api;
    out->MakeCurrent();
    // MakeCurrent returns nothing, so success is checked by asking EGL what is current.
    if (eglGetCurrentContext() != context) {
        eglDestroyContext(display, context);
        // Cleared so that the destructor does not destroy the context a second time.
        out->context_ = nullptr;
        out.reset();
        return fail("eglMakeCurrent failed without a surface");
    }
    return out;
}

OffscreenContext::~OffscreenContext() {
    if (!context_) return;
    auto display = static_cast<EGLDisplay>(display_);
    // EGL puts off destroying a context while it is current, so it is released first.
    if (eglGetCurrentContext() == static_cast<EGLContext>(context_))
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(context_));
    eglReleaseThread();
}

void OffscreenContext::MakeCurrent() {
    // The bound API is kept per thread and eglGetCurrentContext answers for that API, so it is set
    // to match this context first.
    eglBindAPI(api_ == GlApi::Gles30 ? EGL_OPENGL_ES_API : EGL_OPENGL_API);
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                   static_cast<EGLContext>(context_));
}

std::string OffscreenContext::Description() const {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        // glGetString gives null on an error, and a std::string cannot be built from null.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + ", " + str(GL_VERSION);
}

}  // namespace hr::platform
