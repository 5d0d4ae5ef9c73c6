/*
 * Turns a playback position into one bone's rotation or position: ClipTime maps normalized time to
 * seconds, and the samplers interpolate between the keys around such a time. Nothing here keeps
 * state between calls.
 */
#include "platform/animation/Clip.h"

#include <algorithm>
#include <cmath>

namespace hr::platform {

bool Skeleton::Has(std::string_view path) const {
    return std::find(bones.begin(), bones.end(), path) != bones.end();
}

float Clip::ClipTime(double normalized) const {
    if (normalized <= 0.0) return 0.f;
    if (!loop) return normalized >= 1.0 ? length : static_cast<float>(normalized * length);
    // The fraction stays below 1, so a looping clip at exactly 2.0 is back at second 0.
    double pass = normalized - std::floor(normalized);
    return static_cast<float>(pass * length);
}

namespace {
// Index of the key that ends the segment holding time; keys.size() > 1 and time inside them.
template <class Key>
size_t SegmentEnd(const std::vector<Key>& keys, float time) {
    // Finds the first key strictly later than time, so the segment has a nonzero length even when
    // keys share a time.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    return static_cast<size_t>(it - keys.begin());
}
}  // namespace

Quat Clip::SampleRotation(const std::vector<RotationKey>& keys, float time) {
    if (keys.empty()) return IdentityQuat();
    // The two early returns also handle a single key, which has no segment to search.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    size_t hi = SegmentEnd(keys, time);
    const RotationKey& a = keys[hi - 1];
    const RotationKey& b = keys[hi];
    float s = (time - a.time) / (b.time - a.time);
    return glm::slerp(a.value, b.value, s);
}

Vec3 Clip::SamplePosition(const std::vector<PositionKey>& keys, float time) {
    if (keys.empty()) return Vec3(0.f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    size_t hi = SegmentEnd(keys, time);
    const PositionKey& a = keys[hi - 1];
    const PositionKey& b = keys[hi];
    // With keys at 0, 1 and 3 and time 1.5, hi is 2 and s is 0.5 / 2 = 0.25.
    float s = (time - a.time) / (b.time - a.time);
    return glm::mix(a.value, b.value, s);
}

}  // namespace hr::platform
