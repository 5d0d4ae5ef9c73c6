#include "platform/net/Quantize.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hr::platform::net {

namespace {
constexpr float kSmallMax = 0.70710678f;  // the largest a non-largest unit component can be
constexpr uint32_t kTenBits = 1023;
}  // namespace

int16_t PositionToMm(float metres) {
    if (!std::isfinite(metres)) return 0;
    double mm = std::round(static_cast<double>(metres) * 1000.0);
    return static_cast<int16_t>(std::clamp(mm, -32767.0, 32767.0));
}

float MmToPosition(int16_t mm) {
    return static_cast<float>(mm) * 0.001f;
}

uint16_t YawToWire(const glm::quat& r) {
    // Heading of the rotated forward axis (+z), so a tilted rotation keeps its facing.
    glm::vec3 f = r * glm::vec3(0, 0, 1);
    if (!std::isfinite(f.x) || !std::isfinite(f.z) || (f.x == 0 && f.z == 0)) return 0;
    double turn =
        std::atan2(static_cast<double>(f.x), static_cast<double>(f.z)) / (2 * std::numbers::pi);
    if (turn < 0) turn += 1;
    return static_cast<uint16_t>(static_cast<uint32_t>(std::lround(turn * 65536.0)) & 0xFFFF);
}

glm::quat WireToYaw(uint16_t wire) {
    float angle = static_cast<float>(wire * (2 * std::numbers::pi / 65536.0));
    return glm::angleAxis(angle, glm::vec3(0, 1, 0));
}

uint32_t QuatToWire(glm::quat q) {
    float len = glm::length(q);
    if (!std::isfinite(len) || len < 1e-6f)
        q = glm::quat(1, 0, 0, 0);
    else
        q /= len;
    float c[4] = {q.x, q.y, q.z, q.w};
    int largest = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(c[i]) > std::fabs(c[largest])) largest = i;
    // q and -q are one rotation: send the one whose largest component is positive.
    float sign = c[largest] < 0 ? -1.f : 1.f;
    uint32_t wire = static_cast<uint32_t>(largest) << 30;
    int shift = 20;
    for (int i = 0; i < 4; ++i) {
        if (i == largest) continue;
        float v = std::clamp(c[i] * sign, -kSmallMax, kSmallMax);
        auto bits =
            static_cast<uint32_t>(std::lround((v + kSmallMax) / (2 * kSmallMax) * kTenBits));
        wire |= bits << shift;
        shift -= 10;
    }
    return wire;
}

std::optional<glm::quat> WireToQuat(uint32_t wire) {
    int largest = static_cast<int>(wire >> 30);
    float c[4];
    float sum = 0;
    int shift = 20;
    for (int i = 0; i < 4; ++i) {
        if (i == largest) continue;
        float bits = static_cast<float>((wire >> shift) & kTenBits);
        c[i] = bits / kTenBits * (2 * kSmallMax) - kSmallMax;
        sum += c[i] * c[i];
        shift -= 10;
    }
    // Rounding can push a true unit quaternion a little over; more than that is not one.
    if (sum > 1.0f + 4e-3f) return std::nullopt;
    c[largest] = std::sqrt(std::max(0.f, 1.f - sum));
    glm::quat q(c[3], c[0], c[1], c[2]);
    return glm::normalize(q);
}

std::optional<int32_t> ToMilli(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // The game's values are floats: scale in float, as the sender's own arithmetic does, so a
    // float written as 2.0005 counts as the half it looks like.
    float scaled = static_cast<float>(value) * 1000.f;
    if (!std::isfinite(scaled)) return std::nullopt;
    double rounded = std::round(static_cast<double>(scaled));  // halves away from zero
    if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(rounded);
}

std::optional<std::size_t> Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        auto b = static_cast<unsigned char>(text[i]);
        uint32_t cp;
        std::size_t n;
        if (b < 0x80)
            cp = b, n = 1;
        else if ((b & 0xE0) == 0xC0)
            cp = b & 0x1F, n = 2;
        else if ((b & 0xF0) == 0xE0)
            cp = b & 0x0F, n = 3;
        else if ((b & 0xF8) == 0xF0)
            cp = b & 0x07, n = 4;
        else
            return std::nullopt;
        if (text.size() - i < n) return std::nullopt;
        for (std::size_t k = 1; k < n; ++k) {
            auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (cont & 0x3F);
        }
        static constexpr uint32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMinForLength[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return std::nullopt;
        // Invisible direction overrides and spaces would let one name pass for another; the
        // joiners stay, emoji and some scripts need them.
        if (cp == 0x200B || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
            (cp >= 0x2060 && cp <= 0x2069) || cp == 0xFEFF)
            return std::nullopt;
        i += n;
    }
    return count;
}

}  // namespace hr::platform::net
