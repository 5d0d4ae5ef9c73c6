#pragma once
// Field bindings: how JSON values from templates, scenes and data assets become C++ fields.
// A type's fields are registered once by name; decoding checks every value and reports the
// file and field path of anything it cannot use.
#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/AssetError.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace hr::platform {

using Json = nlohmann::json;

// Where a value comes from, and the references still to resolve once every object exists.
class DecodeContext {
public:
    DecodeContext(std::string file, std::function<SceneObject*(std::string_view)> resolve)
        : file_(std::move(file)), resolve_(std::move(resolve)) {}

    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }
    [[noreturn]] void Fail(const std::string& what) const { throw AssetError(file_, path_, what); }

    // Appends ".name" or "[i]" to the field path for the duration of a scope.
    class Scope {
    public:
        Scope(DecodeContext& c, const std::string& part) : c_(c), len_(c.path_.size()) {
            if (!part.empty() && part[0] != '[' && !c.path_.empty()) c.path_ += '.';
            c.path_ += part;
        }
        ~Scope() { c_.path_.resize(len_); }

    private:
        DecodeContext& c_;
        size_t len_;
    };

    // A reference by path is settled after the whole tree is built.
    void Defer(std::function<void(DecodeContext&)> fixup) {
        fixups_.push_back({path_, std::move(fixup)});
    }
    void RunFixups();
    SceneObject* Resolve(std::string_view path) const {
        return resolve_ ? resolve_(path) : nullptr;
    }
    bool CanResolve() const { return static_cast<bool>(resolve_); }

private:
    std::string file_;
    std::string path_;
    std::function<SceneObject*(std::string_view)> resolve_;
    std::vector<std::pair<std::string, std::function<void(DecodeContext&)>>> fixups_;
};

std::string JsonKind(const Json& j);  // "a number", "a string", ... for messages

// Enumerations by name.
template <class E>
struct EnumNames {
    static inline std::vector<std::pair<std::string, E>> names;
};
template <class E>
void RegisterEnum(std::vector<std::pair<std::string, E>> names) {
    EnumNames<E>::names = std::move(names);
}

// Assets referenced by name (curves, controllers, templates, data assets).
template <class A>
struct AssetLoader {
    static inline std::function<std::shared_ptr<const A>(const std::string& name)> load;
};

template <class T>
struct StructFields;

// The fallback: a record whose fields were registered with RegisterStruct.
template <class T, class = void>
struct Codec;

template <class T>
void Decode(const Json& j, T& out, DecodeContext& c) {
    Codec<T>::Decode(j, out, c);
}

template <class T>
struct Codec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
    static void Decode(const Json& j, T& out, DecodeContext& c) {
        if (!j.is_boolean()) c.Fail("expected true or false, got " + JsonKind(j));
        out = j.get<bool>();
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Decode(const Json& j, T& out, DecodeContext& c) {
        // Checked before any conversion: a float beyond the type's range has no defined integer
        // value. Both bounds are exact doubles (a power of two, or zero).
        constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
        constexpr double end = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        constexpr auto max = static_cast<unsigned long long>(std::numeric_limits<T>::max());
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (!(d >= lo && d < end)) c.Fail("number out of range: " + j.dump());
            if (d != std::floor(d)) c.Fail("expected a whole number, got " + j.dump());
            out = static_cast<T>(d);
        } else if (j.is_number_unsigned()) {
            auto u = j.get<unsigned long long>();
            if (u > max) c.Fail("number out of range: " + j.dump());
            out = static_cast<T>(u);
        } else if (j.is_number_integer()) {
            auto v = j.get<long long>();
            if (v < 0 ? std::is_unsigned_v<T> ||
                            v < static_cast<long long>(std::numeric_limits<T>::min())
                      : static_cast<unsigned long long>(v) > max)
                c.Fail("number out of range: " + j.dump());
            out = static_cast<T>(v);
        } else {
            c.Fail("expected a whole number, got " + JsonKind(j));
        }
    }
};

template <>
struct Codec<float> {
    static void Decode(const Json& j, float& out, DecodeContext& c);
};

template <>
struct Codec<std::string> {
    static void Decode(const Json& j, std::string& out, DecodeContext& c) {
        if (!j.is_string()) c.Fail("expected a string, got " + JsonKind(j));
        out = j.get<std::string>();
    }
};

template <>
struct Codec<Vec2> {
    static void Decode(const Json& j, Vec2& out, DecodeContext& c);
};
template <>
struct Codec<Vec3> {
    static void Decode(const Json& j, Vec3& out, DecodeContext& c);
};
template <>
struct Codec<Vec4> {
    static void Decode(const Json& j, Vec4& out, DecodeContext& c);
};
// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quat> {
    static void Decode(const Json& j, Quat& out, DecodeContext& c);
};
// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
template <>
struct Codec<Color> {
    static void Decode(const Json& j, Color& out, DecodeContext& c);
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Decode(const Json& j, E& out, DecodeContext& c) {
        if (!j.is_string()) c.Fail("expected a name, got " + JsonKind(j));
        const std::string& name = j.get_ref<const std::string&>();
        for (auto& [n, v] : EnumNames<E>::names)
            if (n == name) {
                out = v;
                return;
            }
        std::string known;
        for (auto& [n, v] : EnumNames<E>::names) known += (known.empty() ? "" : ", ") + n;
        c.Fail("unknown name \"" + name + "\" (one of: " + known + ")");
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Decode(const Json& j, std::vector<T>& out, DecodeContext& c) {
        if (!j.is_array()) c.Fail("expected a list, got " + JsonKind(j));
        out.clear();
        out.resize(j.size());  // sized once: deferred references point into it
        for (size_t i = 0; i < j.size(); ++i) {
            DecodeContext::Scope s(c, fmt::format("[{}]", i));
            Codec<T>::Decode(j[i], out[i], c);
        }
    }
};

template <class T, size_t N>
struct Codec<std::array<T, N>> {
    static void Decode(const Json& j, std::array<T, N>& out, DecodeContext& c) {
        if (!j.is_array() || j.size() != N)
            c.Fail("expected a list of " + std::to_string(N) + ", got " + JsonKind(j));
        for (size_t i = 0; i < N; ++i) {
            DecodeContext::Scope s(c, fmt::format("[{}]", i));
            Codec<T>::Decode(j[i], out[i], c);
        }
    }
};

// The object a path names, relative to the template root ("" or "." is the root itself).
SceneObject* ResolveOrFail(DecodeContext& c, const std::string& path);

template <class T>
T* PickFromObject(SceneObject& o) {
    if constexpr (std::is_same_v<T, SceneObject>)
        return &o;
    else if constexpr (std::is_same_v<T, Transform>)
        return &o.GetTransform();
    else
        return o.Get<T>();
}

template <class T>
constexpr bool kReferenceTarget = std::is_same_v<T, SceneObject> || std::is_same_v<T, Transform> ||
                                  std::is_base_of_v<Component, T>;

template <class T>
const char* ReferenceKind() {
    if constexpr (std::is_same_v<T, SceneObject>)
        return "object";
    else if constexpr (std::is_same_v<T, Transform>)
        return "transform";
    else
        return "component";
}

template <class T>
void DecodeReference(const Json& j, std::function<void(T*)> assign, DecodeContext& c) {
    if (j.is_null()) {
        assign(nullptr);
        return;
    }
    if (!j.is_string()) c.Fail("expected a path, got " + JsonKind(j));
    if (!c.CanResolve()) c.Fail("only templates and scenes can point at objects");
    std::string path = j.get<std::string>();
    c.Defer([path, assign](DecodeContext& ctx) {
        SceneObject* o = ResolveOrFail(ctx, path);
        T* target = PickFromObject<T>(*o);
        if (!target)
            ctx.Fail("\"" + path + "\" has no " + ReferenceKind<T>() + " of the needed type");
        assign(target);
    });
}

template <class T>
struct Codec<T*, std::enable_if_t<kReferenceTarget<T>>> {
    static void Decode(const Json& j, T*& out, DecodeContext& c) {
        T** slot = &out;
        DecodeReference<T>(
            j, [slot](T* t) { *slot = t; }, c);
    }
};

template <class T>
struct Codec<Ref<T>, std::enable_if_t<kReferenceTarget<T>>> {
    static void Decode(const Json& j, Ref<T>& out, DecodeContext& c) {
        Ref<T>* slot = &out;
        DecodeReference<T>(
            j, [slot](T* t) { *slot = Ref<T>(t); }, c);
    }
};

template <class A>
struct Codec<std::shared_ptr<const A>> {
    static void Decode(const Json& j, std::shared_ptr<const A>& out, DecodeContext& c) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) c.Fail("expected an asset name, got " + JsonKind(j));
        if (!AssetLoader<A>::load) c.Fail("no loader for this kind of asset");
        std::string name = j.get<std::string>();
        try {
            out = AssetLoader<A>::load(name);
        } catch (const AssetError& e) {
            c.Fail(std::string("cannot load \"") + name + "\": " + e.what());
        }
        if (!out) c.Fail("no asset named \"" + name + "\"");
    }
};

// A data asset the game writes into: every holder shares the one record the cache keeps for
// the process (the cache made it writable), so what one scene writes the next one reads.
template <class A>
struct Codec<std::shared_ptr<A>, std::enable_if_t<!std::is_const_v<A>>> {
    static void Decode(const Json& j, std::shared_ptr<A>& out, DecodeContext& c) {
        std::shared_ptr<const A> shared;
        Codec<std::shared_ptr<const A>>::Decode(j, shared, c);
        out = std::const_pointer_cast<A>(shared);
    }
};

// Points one reference field of a copy at the copy's own objects (see CloneMap).
template <class T>
using RemapFn = std::function<void(T&, const CloneMap&)>;

// A field a copy remaps, by name so a reader can list them.
template <class T>
struct RemapOf {
    std::string name;
    RemapFn<T> remap;
};

// Records (plain structs) with registered fields, decoded from JSON objects.
template <class T>
struct FieldOf {
    std::string name;
    std::function<void(T&, const Json&, DecodeContext&)> decode;
    RemapFn<T> remap = {};  // only for fields that hold references
};

template <class T>
struct StructFields {
    static inline std::vector<FieldOf<T>> fields;
    static inline std::vector<RemapOf<T>> remaps;
    static inline bool registered = false;
};

template <class T>
void DecodeFields(const Json& j, T& out, DecodeContext& c, const std::vector<FieldOf<T>>& fields) {
    if (!j.is_object()) c.Fail("expected an object, got " + JsonKind(j));
    for (auto item = j.begin(); item != j.end(); ++item) {
        // A named reference, not a structured binding: older compilers cannot capture those.
        const std::string& key = item.key();
        DecodeContext::Scope s(c, key);
        auto it =
            std::find_if(fields.begin(), fields.end(), [&](auto& f) { return f.name == key; });
        if (it == fields.end()) c.Fail("unknown field");
        it->decode(out, item.value(), c);
    }
}

template <class T, class>
struct Codec {
    static constexpr bool kRecord = true;  // decoded through StructFields
    static void Decode(const Json& j, T& out, DecodeContext& c) {
        static_assert(std::is_class_v<T>, "no JSON codec for this field type");
        if (!StructFields<T>::registered) c.Fail("this kind of record has no registered fields");
        DecodeFields(j, out, c, StructFields<T>::fields);
    }
};

template <class T>
concept Record = std::is_class_v<T> && requires {
    Codec<T>::kRecord;
};

// Which field types hold references a copy must remap: pointers and Refs to objects,
// transforms and components, and lists and records that hold them. kRefers says a type can
// hold one; Refers() says whether it does, which for a record is known once it is registered.
template <class M>
struct Remapper {
    static constexpr bool kRefers = false;
};
template <class T>
requires kReferenceTarget<T>
struct Remapper<T*> {
    static constexpr bool kRefers = true;
    static bool Refers() { return true; }
    static void Apply(T*& v, const CloneMap& map) { v = map.Map(v); }
};
template <class T>
requires kReferenceTarget<T>
struct Remapper<Ref<T>> {
    static constexpr bool kRefers = true;
    static bool Refers() { return true; }
    static void Apply(Ref<T>& v, const CloneMap& map) { v = map.Map(v); }
};
template <class E>
struct Remapper<std::vector<E>> {
    static constexpr bool kRefers = Remapper<E>::kRefers;
    static bool Refers() { return Remapper<E>::Refers(); }
    static void Apply(std::vector<E>& v, const CloneMap& map) {
        for (E& e : v) Remapper<E>::Apply(e, map);
    }
};
template <class E, size_t N>
struct Remapper<std::array<E, N>> {
    static constexpr bool kRefers = Remapper<E>::kRefers;
    static bool Refers() { return Remapper<E>::Refers(); }
    static void Apply(std::array<E, N>& v, const CloneMap& map) {
        for (E& e : v) Remapper<E>::Apply(e, map);
    }
};
// A record listed before its own registration is walked on every copy, to be safe.
template <class R>
requires Record<R>
struct Remapper<R> {
    static constexpr bool kRefers = true;
    static bool Refers() {
        return !StructFields<R>::registered || !StructFields<R>::remaps.empty();
    }
    static void Apply(R& v, const CloneMap& map) {
        for (auto& r : StructFields<R>::remaps) r.remap(v, map);
    }
};

// Builds a field list: Fields<T>().Add("speed", &T::speed).Add(...).
template <class T>
class FieldList {
public:
    // A reference field is also remapped when its object is copied.
    template <class M, class B>
    requires std::is_base_of_v<B, T> FieldList& Add(std::string name, M B::*member) {
        FieldOf<T> f{name, [member](T& obj, const Json& j, DecodeContext& c) {
                         Codec<M>::Decode(j, obj.*member, c);
                     }};
        if constexpr (Remapper<M>::kRefers) {
            if (Remapper<M>::Refers()) {
                f.remap = RemapStep(member);
                remaps_.push_back({std::move(name), f.remap});
            }
        }
        fields_.push_back(std::move(f));
        return *this;
    }
    // A reference the code sets at run time: a copy remaps it, a template cannot set it.
    template <class M, class B>
    requires std::is_base_of_v<B, T> FieldList& RemapOnly(std::string name, M B::*member) {
        if constexpr (std::is_pointer_v<M> && std::is_class_v<std::remove_pointer_t<M>>) {
            // Goes by address, so the pointee may be one only declared so far.
            remaps_.push_back({std::move(name), [member](T& obj, const CloneMap& map) {
                                   obj.*member = map.Map(obj.*member);
                               }});
        } else {
            static_assert(Remapper<M>::kRefers, "only references are remapped");
            remaps_.push_back({std::move(name), RemapStep(member)});
        }
        return *this;
    }
    // A number field refused outside lo..hi, for values the engine multiplies or allocates by.
    template <class M, class B>
    requires std::is_base_of_v<B, T> && std::is_arithmetic_v<M> FieldList& Ranged(std::string name,
                                                                                  M B::*member,
                                                                                  M lo, M hi) {
        fields_.push_back(
            {std::move(name), [member, lo, hi](T& obj, const Json& j, DecodeContext& c) {
                 M v{};
                 Codec<M>::Decode(j, v, c);
                 if (!(v >= lo && v <= hi))
                     c.Fail(fmt::format("expected {} to {}, got {}", lo, hi, v));
                 obj.*member = v;
             }});
        return *this;
    }
    // A field with its own reading, for values that need more than a plain codec.
    FieldList& Custom(std::string name, std::function<void(T&, const Json&, DecodeContext&)> fn) {
        fields_.push_back({std::move(name), std::move(fn)});
        return *this;
    }
    // Fields of a base class (already registered) come first.
    template <class B>
    FieldList& Inherit(const std::vector<FieldOf<B>>& base) {
        for (auto& f : base) {
            FieldOf<T> g{f.name, [d = f.decode](T& obj, const Json& j, DecodeContext& c) {
                             d(static_cast<B&>(obj), j, c);
                         }};
            if (f.remap) {
                g.remap = [r = f.remap](T& obj, const CloneMap& map) {
                    r(static_cast<B&>(obj), map);
                };
                remaps_.push_back({g.name, g.remap});
            }
            fields_.push_back(std::move(g));
        }
        return *this;
    }
    std::vector<FieldOf<T>>& Fields() { return fields_; }
    // Every field a copy remaps, the run-time ones included.
    std::vector<RemapOf<T>>& Remaps() { return remaps_; }

private:
    template <class M, class B>
    static RemapFn<T> RemapStep(M B::*member) {
        return [member](T& obj, const CloneMap& map) { Remapper<M>::Apply(obj.*member, map); };
    }

    std::vector<FieldOf<T>> fields_;
    std::vector<RemapOf<T>> remaps_;
};

// Component types by name: how to add one to an object and how to fill its fields.
struct ComponentType {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<Component&(SceneObject&)> add;
    std::function<void(Component&, const Json&, DecodeContext&)> decode;
    std::vector<std::string> fieldNames;
    std::vector<std::string> remappedNames;  // the fields a copy points at the copy's objects
};

class ComponentRegistry {
public:
    static ComponentRegistry& Global();
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    std::vector<std::string> Names() const;

    template <class T>
    void Register(std::string name, FieldList<T> fields = {}) {
        ComponentType t;
        t.name = name;
        t.type = std::type_index(typeid(T));
        t.add = [](SceneObject& o) -> Component& { return o.AddComponent<T>(); };
        for (auto& f : fields.Fields()) t.fieldNames.push_back(f.name);
        for (auto& r : fields.Remaps()) t.remappedNames.push_back(r.name);
        CloneRemaps::Step remap;
        if (!fields.Remaps().empty())
            remap = [rs = std::move(fields.Remaps())](Component& c, const CloneMap& map) {
                for (auto& r : rs) r.remap(static_cast<T&>(c), map);
            };
        CloneRemaps::Set(std::type_index(typeid(T)), std::move(remap));
        t.decode = [fl = std::move(fields.Fields())](Component& c, const Json& j,
                                                     DecodeContext& ctx) {
            DecodeFields(j, static_cast<T&>(c), ctx, fl);
        };
        Add(std::move(t));
    }
    // Fields of a registered type, for types that extend it.
    template <class T>
    static std::vector<FieldOf<T>> FieldsOf(FieldList<T> list) {
        return list.Fields();
    }

private:
    void Add(ComponentType t);
    std::map<std::string, ComponentType, std::less<>> types_;
};

// Plain records that appear inside component fields and data assets.
template <class T>
void RegisterStruct(FieldList<T> fields) {
    StructFields<T>::fields = std::move(fields.Fields());
    StructFields<T>::remaps = std::move(fields.Remaps());
    StructFields<T>::registered = true;
}

}  // namespace hr::platform
