#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace hr::platform {

// A value over time: keys with tangents, Hermite between them, flat beyond the ends.
class Curve {
public:
    struct Key {
        float time = 0.f;
        float value = 0.f;
        float inTangent = 0.f;   // slope arriving at the key
        float outTangent = 0.f;  // slope leaving it
    };

    Curve() = default;
    explicit Curve(std::vector<Key> keys);
    static Curve Linear(float t0, float v0, float t1, float v1);

    // Reads {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}; keys may also be
    // [time, value, inTangent, outTangent] arrays. Throws AssetError naming the file and key.
    static Curve FromJsonText(const std::string& text, const std::string& file);
    static Curve Load(const std::filesystem::path& file);

    float Evaluate(float t) const;
    const std::vector<Key>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }

private:
    std::vector<Key> keys_;
};

}  // namespace hr::platform
