/*
 * Builds keyframe curves in code or from JSON and samples them by time. Each route ends in the
 * constructor, which sorts the keys, and Evaluate's binary search depends on that order. JSON
 * reading is strict: a wrong element throws AssetError with its path, such as keys[2].time, so a
 * curve read from text has at least one key and finite numbers.
 */
#include "platform/curves/Curve.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/AssetError.h"
#include "platform/core/AssetFile.h"

namespace hr::platform {

using nlohmann::json;

Curve::Curve(std::vector<Key> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order. Between other keys such a pair makes
    // a step: just before that time the first one is approached, and at it the last one's value is
    // returned.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times have no slope to divide out, so the tangents become 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 0.f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // For a number t, the two end checks leave it strictly between the first and last times, so hi
    // is neither begin nor end and hi - 1 exists.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float x, const Key& k) { return x < k.time; });
    const Key& b = *hi;
    const Key& a = *(hi - 1);
    float dt = b.time - a.time;
    if (dt <= 0.f) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, hence the factor dt below. Linear(0, 1, 2, 5) has
    // slope 2, and at t = 1 the sum is 0.5 + 0.5 + 2.5 - 0.5 = 3.
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

namespace {
float Number(const json& j, const std::string& file, const std::string& path) {
    if (!j.is_number()) throw AssetError(file, path, "expected a number, got " + j.dump());
    float v = j.get<float>();
    if (!std::isfinite(v)) throw AssetError(file, path, "expected a finite number");
    return v;
}
}  // namespace

Curve Curve::FromJsonText(const std::string& text, const std::string& file) {
    json doc = ParseAssetJson(text, file);
    if (!doc.is_object() || !doc.contains("keys") || !doc["keys"].is_array())
        throw AssetError(file, "keys", "expected a list of keys");
    std::vector<Key> keys;
    const json& list = doc["keys"];
    for (size_t i = 0; i < list.size(); ++i) {
        std::string p = "keys[" + std::to_string(i) + "]";
        const json& k = list[i];
        Key key;
        if (k.is_array()) {
            if (k.size() < 2 || k.size() > 4)
                throw AssetError(file, p, "expected [time, value, inTangent, outTangent]");
            key.time = Number(k[0], file, p + "[0]");
            key.value = Number(k[1], file, p + "[1]");
            if (k.size() > 2) key.inTangent = Number(k[2], file, p + "[2]");
            // A third number alone serves both sides: [1, 5, 2] arrives and leaves with slope 2.
            // The object form does not mirror; an omitted tangent there stays 0.
            key.outTangent = k.size() > 3 ? Number(k[3], file, p + "[3]") : key.inTangent;
        } else if (k.is_object()) {
            for (auto& [name, v] : k.items()) {
                if (name == "time")
                    key.time = Number(v, file, p + ".time");
                else if (name == "value")
                    key.value = Number(v, file, p + ".value");
                else if (name == "inTangent")
                    key.inTangent = Number(v, file, p + ".inTangent");
                else if (name == "outTangent")
                    key.outTangent = Number(v, file, p + ".outTangent");
                else
                    throw AssetError(file, p + "." + name, "unknown field");
            }
            if (!k.contains("time") || !k.contains("value"))
                throw AssetError(file, p, "a key needs a time and a value");
        } else {
            throw AssetError(file, p, "expected a key, got " + k.dump());
        }
        keys.push_back(key);
    }
    if (keys.empty()) throw AssetError(file, "keys", "a curve needs at least one key");
    return Curve(std::move(keys));
}

Curve Curve::Load(const std::filesystem::path& file) {
    return FromJsonText(ReadAssetFile(file), file.string());
}

}  // namespace hr::platform
