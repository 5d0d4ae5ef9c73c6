#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace hr::platform {

// Bone paths a clip may animate, relative to the animator's object.
struct Skeleton {
    std::string name;
    std::vector<std::string> bones;

    bool Has(std::string_view path) const;
};

struct RotationKey {
    float time = 0.f;
    Quat value = IdentityQuat();
};

struct PositionKey {
    float time = 0.f;
    Vec3 value{0.f};
};

// Keys of one bone, in increasing time; either list may be empty.
struct BoneTrack {
    std::string path;
    std::vector<RotationKey> rotation;
    std::vector<PositionKey> position;
};

struct ClipEvent {
    float time = 0.f;
    std::string function;
    int value = 0;
};

class Clip {
public:
    std::string name;
    float length = 1.f;  // seconds, at least kMinLength
    static constexpr float kMinLength = 0.001f;
    bool loop = false;
    std::string skeleton;
    std::vector<BoneTrack> bones;
    std::vector<ClipEvent> events;  // in time order

    // Seconds into the clip at a normalized time that counts whole loops (2.25 = a quarter into
    // the third pass); a clip that does not loop holds its last pose.
    float ClipTime(double normalized) const;

    // Linear between keys (slerp for rotations), flat beyond the first and last key.
    static Quat SampleRotation(const std::vector<RotationKey>& keys, float time);
    static Vec3 SamplePosition(const std::vector<PositionKey>& keys, float time);
};

}  // namespace hr::platform
