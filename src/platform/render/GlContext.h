#pragma once
#include <memory>
#include <string>

namespace hr::platform {

enum class GlApi { Core33, Gles30 };

// A GL context with no window (EGL on Mesa's surfaceless platform), for tests and screenshots:
// everything is drawn into framebuffers of our own. Current on the calling thread once made.
class OffscreenContext {
public:
    // Null, with the reason in *error, when no such context can be made here.
    static std::unique_ptr<OffscreenContext> Create(GlApi api, std::string* error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    void MakeCurrent();
    GlApi Api() const { return api_; }
    // The driver's renderer and version strings.
    std::string Description() const;

private:
    OffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    GlApi api_ = GlApi::Core33;
};

}  // namespace hr::platform
