/*
 * Checks JSON values before they become C++ fields and keeps the table of component types. The
 * codecs test kind, size and range and report through DecodeContext::Fail, which throws, so code
 * after a failed check does not run. Elements of a list add their index to the path for the
 * message. References are queued during decoding and settled by RunFixups once the objects they
 * name exist.
 */
#include "platform/assets/Reflect.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace hr::platform {

std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            // Built up piece by piece: GCC 12 warns falsely on the one-line concatenation.
            std::string quoted(1, '"');
            quoted += j.get_ref<const std::string&>();
            quoted += '"';
            return quoted;
        }
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return j.dump();
    }
}

void DecodeContext::RunFixups() {
    // The list is moved out first: a fixup that defers another appends to fixups_, not to the
    // vector being walked, and that one waits for the next RunFixups.
    auto list = std::move(fixups_);
    fixups_.clear();
    std::string saved = path_;
    for (auto& [path, fn] : list) {
        // Puts back the path from the time of Defer, so a failure names the field that held the
        // reference.
        path_ = path;
        fn(*this);
    }
    path_ = saved;
}

SceneObject* ResolveOrFail(DecodeContext& c, const std::string& path) {
    SceneObject* o = c.Resolve(path);
    if (!o) c.Fail("no object at \"" + path + "\"");
    return o;
}

void Codec<float>::Decode(const Json& j, float& out, DecodeContext& c) {
    if (!j.is_number()) c.Fail("expected a number, got " + JsonKind(j));
    double v = j.get<double>();
    // The limit lies under the largest float, about 3.4e38, so the cast below cannot overflow;
    // 1e39 fits a double but is refused.
    if (!std::isfinite(v) || std::abs(v) > 3.0e38) c.Fail("number out of range: " + j.dump());
    out = static_cast<float>(v);
}

namespace {
template <int N>
void Floats(const Json& j, float* out, DecodeContext& c, const char* what) {
    // out points at the first member of a vector, so the N floats must lie next to each other
    // there.
    if (!j.is_array() || j.size() != N)
        c.Fail(std::string("expected ") + what + ", got " + JsonKind(j));
    for (int i = 0; i < N; ++i) {
        DecodeContext::Scope s(c, fmt::format("[{}]", i));
        Codec<float>::Decode(j[i], out[i], c);
    }
}
}  // namespace

void Codec<Vec2>::Decode(const Json& j, Vec2& out, DecodeContext& c) {
    Floats<2>(j, &out.x, c, "[x, y]");
}
void Codec<Vec3>::Decode(const Json& j, Vec3& out, DecodeContext& c) {
    Floats<3>(j, &out.x, c, "[x, y, z]");
}
void Codec<Vec4>::Decode(const Json& j, Vec4& out, DecodeContext& c) {
    Floats<4>(j, &out.x, c, "[x, y, z, w]");
}
void Codec<Quat>::Decode(const Json& j, Quat& out, DecodeContext& c) {
    Vec3 e;
    Floats<3>(j, &e.x, c, "Euler angles [x, y, z] in degrees");
    out = EulerDegrees(e);
}

void Codec<Color>::Decode(const Json& j, Color& out, DecodeContext& c) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        auto hex = [&](size_t at) -> float {
            unsigned v = 0;
            for (size_t i = at; i < at + 2; ++i) {
                char ch = s[i];
                int d = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
                if (d < 0) c.Fail("expected a colour like \"#ff8800\", got \"" + s + "\"");
                v = v * 16 + static_cast<unsigned>(d);
            }
            return static_cast<float>(v) / 255.f;
        };
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            c.Fail("expected a colour like \"#ff8800\", got \"" + s + "\"");
        // The length was checked above, so each index is inside the string. "#ff8800" gives
        // 255/255 = 1, 136/255 = about 0.533, 0 and, with no fourth pair, alpha 1.
        out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        c.Fail("expected a colour like \"#ff8800\" or [r, g, b, a], got " + JsonKind(j));
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        DecodeContext::Scope s(c, fmt::format("[{}]", i));
        Codec<float>::Decode(j[i], v[i], c);
        if (v[i] < 0.f || v[i] > 1.f) c.Fail("colour parts go from 0 to 1");
    }
    out = {v[0], v[1], v[2], v[3]};
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(ComponentType t) {
    // The name is copied because t, which holds it, is moved in the same call. A second type of
    // the same name replaces the first.
    std::string name = t.name;
    types_.insert_or_assign(std::move(name), std::move(t));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    // The map is keyed by name, so this scans; a type registered under two names is found under
    // the alphabetically first.
    for (auto& [n, t] : types_)
        if (t.type == type) return &t;
    return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, t] : types_) out.push_back(n);
    return out;
}

}  // namespace hr::platform
