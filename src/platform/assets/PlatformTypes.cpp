/*
 * Binds JSON names to the engine's components, enums, records and named assets by filling
 * process-wide tables once at start-up. Decoding a template or scene later looks up a component's
 * field list there and runs one step per JSON key, which writes the member directly, checks a
 * range first, or goes through one of the readers defined here. The loader functions serve fields
 * that name another asset, and they resolve names against the current assets root. The folder
 * checks use the same libraries, but load files only to find problems and discard the result.
 */
#include "platform/assets/PlatformTypes.h"

#include <fmt/format.h>
#include <map>

#include "platform/animation/AnimationIK.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetCheck.h"
#include "platform/assets/DataAssets.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/AssetFile.h"
#include "platform/curves/Curve.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshView.h"
#include "platform/ui/Widgets.h"

namespace hr::platform {

namespace {

// Turns a list of names into one bit mask, so ["FreezePositionX", "FreezeRotationY"] gives
// kFreezePositionX | kFreezeRotationY. The list replaces the body's earlier mask instead of adding
// to it, and an empty list clears it. Repeating a name changes nothing, since the bits are only
// or-ed together.
void ReadConstraints(RigidBody& rb, const Json& j, DecodeContext& c) {
    // Names are compared whole and case included. A new freeze needs a row here before a file can
    // use it.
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
        // Adds the index to the field path, so a bad third entry is reported at "constraints[2]"
        // and not just at the list.
        DecodeContext::Scope s(c, fmt::format("[{}]", i));
        std::string name;
        Decode(j[i], name, c);
        auto it = std::find_if(std::begin(names), std::end(names),
                               [&](auto& n) { return name == n.first; });
        // Fail throws and never returns, which is what makes reading it->second on the next line
        // valid.
        if (it == std::end(names)) c.Fail("unknown freeze \"" + name + "\"");
        bits |= it->second;
    }
    // Written only after the whole list has been read: an unknown name halfway through throws and
    // leaves the body's mask as it was.
    rb.constraints = bits;
}

// A collider's field read into its setter, starting from the value it holds.
template <class C, class B, class V>
auto Through(V (B::*get)() const, void (B::*set)(V)) {
    // The getter and setter must agree on one type V, and the setter must take it by value, or the
    // template does not deduce. B is deduced apart from C, so an accessor declared in Collider
    // also works for a field list of SphereCollider.
    return [get, set](C& c, const Json& j, DecodeContext& ctx) {
        // The setter runs only after Decode succeeds, so a refused value throws with the
        // collider's own value still in place.
        V v = (c.*get)();
        Decode(j, v, ctx);
        (c.*set)(v);
    };
}

// Gives the fields common to all three colliders, to which each registration adds its shape's own.
// It is a template because a FieldList belongs to one concrete type: its steps take a C&, and the
// registry casts the component to that type before running them.
template <class C>
FieldList<C> ColliderFields() {
    // Custom returns a reference to f, so the chain fills this local list, and the return below
    // hands it out by value.
    FieldList<C> f;
    f.Custom("center", Through<C>(&Collider::Center, &Collider::SetCenter))
        .Custom("isTrigger", Through<C>(&Collider::IsTrigger, &Collider::SetTrigger))
        .Custom("friction", Through<C>(&Collider::Friction, &Collider::SetFriction))
        .Custom("bounciness", Through<C>(&Collider::Bounciness, &Collider::SetBounciness));
    return f;
}

// Serves curve fields by name and reads each file once: later requests share the same Curve for
// the life of the process, even if the file changes meanwhile. When Curve::Load throws, nothing is
// stored, so the next request tries the file again.
std::shared_ptr<const Curve> LoadCurve(const std::string& name) {
    // Keyed by file, so another assets folder never gets this one's curves.
    static std::map<std::string, std::shared_ptr<const Curve>> cache;
    // Runs before the name becomes part of a path, and on cached names too.
    CheckAssetName(name, Assets::Root() / "data" / "curves");
    auto file = (Assets::Root() / "data" / "curves" / (name + ".json")).string();
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    auto curve = std::make_shared<const Curve>(Curve::Load(file));
    cache[file] = curve;
    return curve;
}

// Builds the library anew on each call, so a changed assets root counts from the next load. This
// function keeps no cache of its own, unlike LoadCurve.
std::shared_ptr<const AudioClip> LoadClip(const std::string& name) {
    return ClipLibrary(Assets::Root() / "sounds").Load(name);
}

// Returned by value and usually dropped at the end of the calling expression, so callers may keep
// what a load returns only if it lives outside this object.
AnimationLibrary Animations() {
    return AnimationLibrary(Assets::Root() / "data" / "animation");
}

// Sets the field directly instead of calling SetController, which fits an animator that is not
// active yet. The value must be a string: null is refused, and a file that wants no controller
// leaves the field out.
void ReadController(Animator& a, const Json& j, DecodeContext& c) {
    std::string name;
    Decode(j, name, c);
    try {
        // Keeps a plain pointer past the end of the temporary library. That relies on the rule
        // stated in Animator, that loaded assets outlive every animator.
        a.controller = &Animations().LoadController(name);
    } catch (const AssetError& e) {
        // Reports the failure again at the place that named the controller, with the inner message
        // kept, so the text shows both the referring field and the cause. If loading throws, the
        // assignment above has not happened.
        c.Fail("cannot load controller \"" + name + "\": " + e.what());
    }
}

// The animation folder is checked by kind: controllers pull in their clips and skeletons.
void CheckAnimation(const std::filesystem::path& file) {
    // Only the immediate parent folder decides the kind: clips/walk.json loads clip "walk", while
    // clips/human/walk.json has the kind "human" and is refused. The load goes by name below
    // Assets::Root(), not by the path given, so the root must be the folder being checked.
    std::string kind = file.parent_path().filename().string();
    std::string name = file.stem().string();
    AnimationLibrary lib = Animations();
    if (kind == "controllers")
        lib.LoadController(name);
    else if (kind == "clips")
        lib.LoadClip(name);
    else if (kind == "skeletons")
        lib.LoadSkeleton(name);
    else
        throw AssetError(file.string(), "",
                         "animation files go in controllers/, clips/ or skeletons/");
}

}  // namespace

void RegisterPlatformTypes() {
    // Makes a repeated call do nothing, so it cannot overwrite entries registered after the first
    // one. The flag is set before the work starts, so a call made from within registration returns
    // at once too.
    static bool done = false;
    if (done) return;
    done = true;
    // These hooks are what a shared_ptr asset field calls. Without one, decoding such a field
    // fails with "no loader for this kind of asset"; a hook that returns null is reported as a
    // missing asset, and an AssetError is reported again at the field.
    AssetLoader<Template>::load = [](const std::string& name) { return Resources::Load(name); };
    AssetLoader<Curve>::load = &LoadCurve;
    AssetLoader<AudioClip>::load = &LoadClip;
    // The sound table sits in data/sounds: its check takes in every clip of the sounds folder.
    AssetCheck::AddFolder("sounds", [](const std::filesystem::path& f) {
        // The clips come before the table, so if one throws while loading, the table itself is not
        // validated in that call.
        ClipLibrary clips(Assets::Root() / "sounds");
        for (const std::string& name : clips.Names()) clips.Load(name);
        DataAssets::Validate(f);
    });
    // Goes straight to Curve::Load and past the cache in LoadCurve, so the check sees the file as
    // it is now.
    AssetCheck::AddFolder("curves", [](const std::filesystem::path& f) { Curve::Load(f); });
    AssetCheck::AddFolder("animation", &CheckAnimation);

    // The quoted names are the file format: a member can be renamed freely, but changing its
    // string breaks files that use it. A key not listed fails as an unknown field, and a field
    // left out keeps its C++ default. Add also makes a reference field follow its object when
    // copied; Custom and Ranged do not, so references belong in Add.
    auto& reg = ComponentRegistry::Global();
    // Enum names are looked up while decoding, so this must run before the first file is read, not
    // necessarily before the component that uses it. An unknown name fails with this list in the
    // message.
    RegisterEnum<MeshShape>({{"Box", MeshShape::Box},
                             {"Sphere", MeshShape::Sphere},
                             {"Cylinder", MeshShape::Cylinder},
                             {"Capsule", MeshShape::Capsule},
                             {"Torus", MeshShape::Torus},
                             {"Plane", MeshShape::Plane}});
    RegisterEnum<MeshFinish>({{"Plain", MeshFinish::Plain}, {"Wood", MeshFinish::Wood}});
    reg.Register<MeshView>("MeshView", FieldList<MeshView>()
                                           .Add("mesh", &MeshView::mesh)
                                           .Add("size", &MeshView::size)
                                           .Add("color", &MeshView::color)
                                           .Add("emission", &MeshView::emission)
                                           .Add("castShadows", &MeshView::castShadows)
                                           .Add("thickness", &MeshView::thickness)
                                           .Add("finish", &MeshView::finish));
    // Speed is accepted from 0 to kMaxSpeed, both included; 150 or a negative number is refused
    // and the member stays unchanged. onlyShows is not listed, so only code can set it.
    reg.Register<Animator>("Animator",
                           FieldList<Animator>()
                               .Custom("controller", &ReadController)
                               .Ranged("speed", &Animator::speed, 0.f, Animator::kMaxSpeed));
    reg.Register<LookAtIK>("LookAtIK", FieldList<LookAtIK>()
                                           .Add("target", &LookAtIK::target)
                                           .Add("weight", &LookAtIK::weight)
                                           .Add("bonePath", &LookAtIK::bonePath)
                                           .Add("maxAngle", &LookAtIK::maxAngle));
    reg.Register<AudioSource>("AudioSource", FieldList<AudioSource>()
                                                 .Add("clip", &AudioSource::clip)
                                                 .Add("volume", &AudioSource::volume)
                                                 .Add("pitch", &AudioSource::pitch)
                                                 .Add("loop", &AudioSource::loop)
                                                 .Add("playOnAwake", &AudioSource::playOnAwake));
    reg.Register<IKInertia>("IKInertia",
                            FieldList<IKInertia>().Add("timeConstant", &IKInertia::timeConstant));
    RegisterEnum<TextAlign>(
        {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});
    reg.Register<RectLayout>("RectLayout", FieldList<RectLayout>()
                                               .Add("anchorMin", &RectLayout::anchorMin)
                                               .Add("anchorMax", &RectLayout::anchorMax)
                                               .Add("pivot", &RectLayout::pivot)
                                               .Add("position", &RectLayout::position)
                                               .Add("size", &RectLayout::size));
    reg.Register<Text>("Text", FieldList<Text>()
                                   .Add("text", &Text::text)
                                   .Add("fontSize", &Text::fontSize)
                                   .Add("color", &Text::color)
                                   .Add("alignment", &Text::alignment));
    reg.Register<Image>("Image", FieldList<Image>()
                                     .Add("color", &Image::color)
                                     .Add("cornerRadius", &Image::cornerRadius)
                                     .Add("icon", &Image::icon));
    reg.Register<Slider>("Slider", FieldList<Slider>()
                                       .Add("minValue", &Slider::minValue)
                                       .Add("maxValue", &Slider::maxValue)
                                       .Add("value", &Slider::value)
                                       .Add("fillColor", &Slider::fillColor)
                                       .Add("interactable", &Slider::interactable));
    // Color is the only part a file can set; any other key is refused.
    reg.Register<RawImage>("RawImage", FieldList<RawImage>().Add("color", &RawImage::color));
    reg.Register<GroupAlpha>("GroupAlpha", FieldList<GroupAlpha>()
                                               .Add("alpha", &GroupAlpha::alpha)
                                               .Add("interactable", &GroupAlpha::interactable));
    reg.Register<InputField>("InputField", FieldList<InputField>()
                                               .Add("text", &InputField::text)
                                               .Add("characterLimit", &InputField::characterLimit)
                                               .Add("placeholder", &InputField::placeholder)
                                               .Add("onEndEdit", &InputField::onEndEdit)
                                               .Add("fontSize", &InputField::fontSize)
                                               .Add("textColor", &InputField::textColor));
    reg.Register<Button>("Button", FieldList<Button>()
                                       .Add("onClick", &Button::onClick)
                                       .Add("interactable", &Button::interactable));
    reg.Register<Camera>("Camera", FieldList<Camera>()
                                       .Add("fieldOfView", &Camera::fieldOfView)
                                       .Add("nearClip", &Camera::nearClip)
                                       .Add("farClip", &Camera::farClip)
                                       .Add("isMain", &Camera::isMain)
                                       .Add("cullingMask", &Camera::cullingMask));
    using Sphere = SphereCollider;
    using Box = BoxCollider;
    using Capsule = CapsuleCollider;
    // Custom returns a reference into the temporary list. Register takes its list by value, so the
    // copy is made before the temporary goes away at the end of the statement.
    reg.Register<Sphere>("SphereCollider",
                         ColliderFields<Sphere>().Custom(
                             "radius", Through<Sphere>(&Sphere::Radius, &Sphere::SetRadius)));
    reg.Register<Box>("BoxCollider", ColliderFields<Box>().Custom(
                                         "size", Through<Box>(&Box::Size, &Box::SetSize)));
    // Setters run in the order of the JSON object's keys, which nlohmann::json keeps sorted, not
    // in the order listed here or written in the file: direction, then height, then radius.
    reg.Register<Capsule>(
        "CapsuleCollider",
        ColliderFields<Capsule>()
            .Custom("radius", Through<Capsule>(&Capsule::Radius, &Capsule::SetRadius))
            .Custom("height", Through<Capsule>(&Capsule::Height, &Capsule::SetHeight))
            .Custom("direction", Through<Capsule>(&Capsule::Direction, &Capsule::SetDirection)));
    // Records are registered ahead of the components that hold them, because Add asks at that
    // moment whether a record contains references. For one not yet registered it assumes so, and
    // every copy of the component would then walk the field.
    RegisterStruct<NavBox>(
        FieldList<NavBox>().Add("center", &NavBox::center).Add("size", &NavBox::size));
    RegisterStruct<NavBuildSettings>(FieldList<NavBuildSettings>()
                                         .Add("cellSize", &NavBuildSettings::cellSize)
                                         .Add("cellHeight", &NavBuildSettings::cellHeight)
                                         .Add("agentRadius", &NavBuildSettings::agentRadius)
                                         .Add("agentHeight", &NavBuildSettings::agentHeight)
                                         .Add("agentMaxClimb", &NavBuildSettings::agentMaxClimb)
                                         .Add("agentMaxSlope", &NavBuildSettings::agentMaxSlope));
    reg.Register<NavMeshSurface>("NavMeshSurface", FieldList<NavMeshSurface>()
                                                       .Add("walkable", &NavMeshSurface::walkable)
                                                       .Add("obstacles", &NavMeshSurface::obstacles)
                                                       .Add("settings", &NavMeshSurface::settings));
    reg.Register<NavAgent>("NavAgent", FieldList<NavAgent>()
                                           .Add("speed", &NavAgent::speed)
                                           .Add("angularSpeed", &NavAgent::angularSpeed)
                                           .Add("acceleration", &NavAgent::acceleration)
                                           .Add("stoppingDistance", &NavAgent::stoppingDistance)
                                           .Add("radius", &NavAgent::radius)
                                           .Add("height", &NavAgent::height)
                                           .Add("updateRotation", &NavAgent::updateRotation));
    RegisterEnum<ParticleSpace>({{"World", ParticleSpace::World}, {"Local", ParticleSpace::Local}});
    // The limit applies to each burst alone, not to the sum: two bursts may each ask for
    // kMaxParticles.
    RegisterStruct<ParticleBurst>(
        FieldList<ParticleBurst>()
            .Add("time", &ParticleBurst::time)
            .Ranged("count", &ParticleBurst::count, 0, ParticleSystem::kMaxParticles));
    using PS = ParticleSystem;
    // The bounds must have exactly the member's type, hence 0 for the particle count and 0.f for
    // the rates; a mixed call does not compile. Both ends are allowed, so 0 is a valid count or
    // rate.
    reg.Register<PS>("ParticleSystem",
                     FieldList<PS>()
                         .Add("duration", &PS::duration)
                         .Add("looping", &PS::looping)
                         .Add("startDelay", &PS::startDelay)
                         .Add("playOnActivate", &PS::playOnActivate)
                         .Ranged("maxParticles", &PS::maxParticles, 0, PS::kMaxParticles)
                         .Add("bursts", &PS::bursts)
                         .Ranged("rateOverTime", &PS::rateOverTime, 0.f, PS::kMaxRate)
                         .Ranged("rateOverDistance", &PS::rateOverDistance, 0.f, PS::kMaxRate)
                         .Add("lifetime", &PS::lifetime)
                         .Add("startSpeed", &PS::startSpeed)
                         .Add("direction", &PS::direction)
                         .Add("coneAngle", &PS::coneAngle)
                         .Add("shapeRadius", &PS::shapeRadius)
                         .Add("shapeBox", &PS::shapeBox)
                         .Add("gravity", &PS::gravity)
                         .Add("drag", &PS::drag)
                         .Add("startSize", &PS::startSize)
                         .Add("endSize", &PS::endSize)
                         .Add("startColor", &PS::startColor)
                         .Add("endColor", &PS::endColor)
                         .Add("simulationSpace", &PS::simulationSpace));
    // Constraints go through ReadConstraints so that files list freezes by name instead of giving
    // a number.
    reg.Register<RigidBody>("RigidBody", FieldList<RigidBody>()
                                             .Add("mass", &RigidBody::mass)
                                             .Add("isKinematic", &RigidBody::isKinematic)
                                             .Add("useGravity", &RigidBody::useGravity)
                                             .Add("drag", &RigidBody::drag)
                                             .Add("angularDrag", &RigidBody::angularDrag)
                                             .Custom("constraints", &ReadConstraints));
}

}  // namespace hr::platform
