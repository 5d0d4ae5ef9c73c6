#pragma once

namespace hr::platform {

// Linear RGBA, each 0..1.
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    bool operator==(const Color&) const = default;
};

}  // namespace hr::platform
