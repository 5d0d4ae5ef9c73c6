#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace hr::platform::net {

// How values shrink on the wire. Every decoder accepts only what an encoder can produce.

// Millimetres in 16 bits: +-32.767 m covers the court with room to spare; further is clamped.
int16_t PositionToMm(float metres);
float MmToPosition(int16_t mm);

// Yaw around the up axis in 16 bits (1/65536 of a turn); the quaternion keeps only its yaw.
uint16_t YawToWire(const glm::quat& rotation);
glm::quat WireToYaw(uint16_t wire);

// A unit quaternion in 4 bytes: the index of the largest component (2 bits) and the other
// three in 10 bits each over -1/sqrt(2)..1/sqrt(2). nullopt when the bits cannot come from a
// unit quaternion (the three small components would not fit).
uint32_t QuatToWire(glm::quat q);
std::optional<glm::quat> WireToQuat(uint32_t wire);

// value x 1000 rounded to the nearest integer, halves away from zero; nullopt when the value
// is not finite or does not fit 32 bits.
std::optional<int32_t> ToMilli(double value);
inline double FromMilli(int32_t milli) {
    return milli * 0.001;
}

// Valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) without control
// characters, direction overrides or invisible spaces; its length in code points, or nullopt.
std::optional<std::size_t> Utf8Length(std::string_view text);

}  // namespace hr::platform::net
