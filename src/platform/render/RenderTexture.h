#pragma once
#include <memory>

namespace hr::platform {

// A picture a camera draws into (Camera::targetTexture) and a RawImage shows, such as a menu
// avatar. The renderer makes its GPU side when a camera first draws into it.
class RenderTexture {
public:
    RenderTexture(int w, int h) : width(w), height(h) {}
    int width;
    int height;
    unsigned textureId = 0;  // the renderer's name for it; 0 until drawn into
};

}  // namespace hr::platform
