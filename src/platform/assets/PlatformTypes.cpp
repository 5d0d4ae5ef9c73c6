#include "platform/assets/PlatformTypes.h"

#include <map>

#include "platform/assets/AssetCheck.h"
#include "platform/assets/DataAssets.h"
#include "platform/assets/Resources.h"
#include "platform/curves/Curve.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace hr::platform {

namespace {

void ReadConstraints(RigidBody& rb, const Json& j, DecodeContext& c) {
    static const std::pair<const char*, uint32_t> names[] = {
        {"FreezePositionX", kFreezePositionX},
        {"FreezePositionY", kFreezePositionY},
        {"FreezePositionZ", kFreezePositionZ},
        {"FreezeRotationX", kFreezeRotationX},
        {"FreezeRotationY", kFreezeRotationY},
        {"FreezeRotationZ", kFreezeRotationZ},
        {"FreezePosition", kFreezePosition},
        {"FreezeRotation", kFreezeRotation},
        {"FreezeAll", kFreezeAll},
    };
    if (!j.is_array()) c.Fail("expected a list of freezes, got " + JsonKind(j));
    uint32_t bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        DecodeContext::Scope s(c, "[" + std::to_string(i) + "]");
        std::string name;
        Decode(j[i], name, c);
        auto it = std::find_if(std::begin(names), std::end(names),
                               [&](auto& n) { return name == n.first; });
        if (it == std::end(names)) c.Fail("unknown freeze \"" + name + "\"");
        bits |= it->second;
    }
    rb.constraints = bits;
}

template <class C>
FieldList<C> ColliderFields() {
    FieldList<C> f;
    f.Add("center", &C::center)
        .Add("isTrigger", &C::isTrigger)
        .Add("friction", &C::friction)
        .Add("bounciness", &C::bounciness);
    return f;
}

std::shared_ptr<const Curve> LoadCurve(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const Curve>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto file = Assets::Root() / "data" / "curves" / (name + ".json");
    auto curve = std::make_shared<const Curve>(Curve::Load(file));
    cache[name] = curve;
    return curve;
}

}  // namespace

void RegisterPlatformTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    AssetLoader<Template>::load = [](const std::string& name) { return Resources::Load(name); };
    AssetLoader<Curve>::load = &LoadCurve;
    AssetCheck::AddFolder("curves", [](const std::filesystem::path& f) { Curve::Load(f); });

    auto& reg = ComponentRegistry::Global();
    reg.Register<SphereCollider>(
        "SphereCollider", ColliderFields<SphereCollider>().Add("radius", &SphereCollider::radius));
    reg.Register<BoxCollider>("BoxCollider",
                              ColliderFields<BoxCollider>().Add("size", &BoxCollider::size));
    reg.Register<CapsuleCollider>("CapsuleCollider",
                                  ColliderFields<CapsuleCollider>()
                                      .Add("radius", &CapsuleCollider::radius)
                                      .Add("height", &CapsuleCollider::height)
                                      .Add("direction", &CapsuleCollider::direction));
    reg.Register<RigidBody>("RigidBody", FieldList<RigidBody>()
                                             .Add("mass", &RigidBody::mass)
                                             .Add("isKinematic", &RigidBody::isKinematic)
                                             .Add("useGravity", &RigidBody::useGravity)
                                             .Add("drag", &RigidBody::drag)
                                             .Add("angularDrag", &RigidBody::angularDrag)
                                             .Custom("constraints", &ReadConstraints));
}

}  // namespace hr::platform
