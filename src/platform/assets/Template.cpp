/*
 * Turns object JSON into a tree of ObjectNodes and builds such trees into live scene objects.
 * Parsing checks structure and loads nested templates, but component fields are decoded only when
 * BuildNode runs, which is why Parse ends with a trial build. Each template copy is built with its
 * own DecodeContext, and its references are settled by RunFixups once its whole tree exists. Every
 * BeginBuild must be matched by EndBuild or, on an exception, AbortBuild.
 */
#include "platform/assets/Template.h"

#include <fmt/format.h>

#include "platform/assets/Resources.h"
#include "platform/core/AssetFile.h"
#include "platform/core/Engine.h"

namespace hr::platform {

namespace {

// Objects made by the outermost build under way: templates that copy each other twice over
// would otherwise double with every file.
size_t buildObjects = 0;
// Number of ObjectBudgets alive; above 1 while a template is built inside another build.
int buildDepth = 0;

// Joins path parts for error messages: "children" and "[0]" give "children[0]", then adding
// "components" gives "children[0].components". An empty base adds no dot.
std::string Join(const std::string& base, const std::string& part) {
    if (base.empty()) return part;
    return part.empty() || part[0] == '[' ? base + part : base + "." + part;
}

}  // namespace

ObjectBudget::ObjectBudget() {
    // Only the outermost budget resets the count, so nested templates add to the same total. The
    // destructor also runs when a build throws, which keeps the depth right for the next one.
    if (buildDepth++ == 0) buildObjects = 0;
}
ObjectBudget::~ObjectBudget() {
    --buildDepth;
}

// Reads one object and, by recursion, its children. The path is where the object sits in the file,
// empty for a template's root; the node keeps it because build errors come after the JSON is gone.
ObjectNode ParseObjectNode(const Json& j, const std::string& file, const std::string& path) {
    DecodeContext ctx(file, nullptr);
    DecodeContext::Scope at(ctx, path);
    if (!j.is_object()) ctx.Fail("expected an object, got " + JsonKind(j));
    ObjectNode node;
    node.path = path;
    for (auto& [key, value] : j.items()) {
        DecodeContext::Scope s(ctx, key);
        if (key == "name") {
            Decode(value, node.name, ctx);
            node.hasName = true;
        } else if (key == "tag") {
            Decode(value, node.tag, ctx);
        } else if (key == "layer") {
            Decode(value, node.layer, ctx);
            if (node.layer < 0 || node.layer > 31) ctx.Fail("a layer goes from 0 to 31");
        } else if (key == "active") {
            Decode(value, node.active, ctx);
            // The has flags tell a given value from a default, so a template copy overrides only
            // what its node states.
            node.hasActive = true;
        } else if (key == "position") {
            Decode(value, node.position, ctx);
            node.hasPosition = true;
        } else if (key == "rotation") {
            Decode(value, node.rotation, ctx);
            node.hasRotation = true;
        } else if (key == "scale") {
            // A single number sets all axes alike: 2 gives Vec3(2).
            if (value.is_number()) {
                float k;
                Decode(value, k, ctx);
                node.scale = Vec3(k);
            } else {
                Decode(value, node.scale, ctx);
            }
            node.hasScale = true;
        } else if (key == "template") {
            std::string name;
            Decode(value, name, ctx);
            try {
                // Loading during the parse means the inner template is already checked, and a
                // template that copies itself is caught here. The rethrow adds this file and field
                // to the inner message.
                node.nested = Resources::Load(name);
            } catch (const AssetError& e) {
                ctx.Fail("cannot load template \"" + name + "\": " + e.what());
            }
        } else if (key == "components") {
            if (!value.is_array()) ctx.Fail("expected a list, got " + JsonKind(value));
            for (size_t i = 0; i < value.size(); ++i) {
                DecodeContext::Scope ci(ctx, fmt::format("[{}]", i));
                const Json& cj = value[i];
                if (!cj.is_object() || !cj.contains("type"))
                    ctx.Fail("a component needs a \"type\"");
                DecodeContext::Scope ts(ctx, "type");
                if (!cj["type"].is_string())
                    ctx.Fail("expected a type name, got " + JsonKind(cj["type"]));
                std::string type = cj["type"].get<std::string>();
                const ComponentType* t = ComponentRegistry::Global().Find(type);
                if (!t) ctx.Fail("unknown component type \"" + type + "\"");
                ObjectNode::ComponentNode cn;
                cn.type = t;
                cn.fields = cj;
                // The type has already picked the decoder, so decode gets only the component's own
                // fields.
                cn.fields.erase("type");
                // The full path from the file's root, since BuildNode sets it in a context that
                // holds no outer path: the third component of the first child is
                // "children[0].components[2]".
                cn.path = Join(Join(path, "components"), fmt::format("[{}]", i));
                node.components.push_back(std::move(cn));
            }
        } else if (key == "children") {
            if (!value.is_array()) ctx.Fail("expected a list, got " + JsonKind(value));
            for (size_t i = 0; i < value.size(); ++i)
                node.children.push_back(ParseObjectNode(
                    value[i], file, Join(Join(path, "children"), fmt::format("[{}]", i))));
        } else {
            ctx.Fail("unknown field");
        }
    }
    // Checked after the loop because the keys may come in any order. Empty lists pass.
    if (node.nested && (!node.components.empty() || !node.children.empty())) {
        DecodeContext::Scope s(ctx, "template");
        ctx.Fail("a template copy cannot add components or children here");
    }
    return node;
}

// Runs a build in a throwaway Engine to find errors early. The outer BeginBuild stays open around
// the build's own begin and end, and is aborted on success as well as on failure.
void TrialBuild(const std::function<void(Scene&)>& build) {
    Engine scratch;
    Scene& s = scratch.GetScene();
    s.BeginBuild();
    try {
        build(s);
    } catch (...) {
        s.AbortBuild();
        throw;
    }
    s.AbortBuild();
}

// An empty path or "." means the root itself; null means nothing was found.
SceneObject* FindByPath(SceneObject& root, std::string_view path) {
    if (path.empty() || path == ".") return &root;
    Transform* t = root.GetTransform().Find(path);
    return t ? &t->Object() : nullptr;
}

SceneObject& BuildNode(Scene& scene, const ObjectNode& node, Transform* parent,
                       DecodeContext& ctx) {
    // Counted before the object is made: a build may reach the limit exactly, and the next node
    // fails.
    if (++buildObjects > AssetLimits::kObjectsPerBuild) {
        DecodeContext::Scope at(ctx, node.path);
        ctx.Fail(fmt::format("makes more objects than the limit of {} in one copy",
                             AssetLimits::kObjectsPerBuild));
    }
    SceneObject* o;
    if (node.nested) {
        // The nested template resolves its references against its own root and has settled them
        // before this returns. The node's overrides then go on top of the finished copy.
        o = &node.nested->BuildInto(scene, parent);
        if (node.hasName) o->name = node.name;
        if (node.hasActive) o->SetActive(node.active);
        Transform& t = o->GetTransform();
        if (node.hasPosition) t.SetLocalPosition(node.position);
        if (node.hasRotation) t.SetLocalRotation(node.rotation);
        if (node.hasScale) t.SetLocalScale(node.scale);
        return *o;
    }
    o = &scene.CreateObject(node.name, parent);
    o->tag = node.tag;
    o->layer = node.layer;
    o->SetActive(node.active);  // no hooks while building
    o->GetTransform().SetLocalPosition(node.position);
    o->GetTransform().SetLocalRotation(node.rotation);
    o->GetTransform().SetLocalScale(node.scale);
    for (auto& cn : node.components) {
        // The component is attached first and then filled in place. Its object's children do not
        // exist yet, so references to them have to wait for RunFixups.
        Component& c = cn.type->add(*o);
        DecodeContext::Scope s(ctx, cn.path);
        cn.type->decode(c, cn.fields, ctx);
    }
    for (auto& child : node.children) BuildNode(scene, child, &o->GetTransform(), ctx);
    return *o;
}

SceneObject& Template::BuildInto(Scene& scene, Transform* parent) const {
    SceneObject* root = nullptr;
    // Root is captured by reference and is null until BuildNode returns, so paths can be looked up
    // only from RunFixups onwards.
    DecodeContext ctx(file_, [&root](std::string_view path) { return FindByPath(*root, path); });
    ObjectBudget budget;
    scene.BeginBuild();
    try {
        root = &BuildNode(scene, root_, parent, ctx);
        ctx.RunFixups();
    } catch (...) {
        scene.AbortBuild();
        throw;
    }
    scene.EndBuild();
    return *root;
}

SceneObject& Template::Instantiate(Scene& scene, Transform* parent) const {
    return BuildInto(scene, parent);
}

SceneObject& Template::Instantiate(Scene& scene, Transform* parent, Vec3 position,
                                   Quat rotation) const {
    // This outer build encloses the one in BuildInto, so the position and rotation are set before
    // the last EndBuild.
    scene.BeginBuild();
    SceneObject* root;
    try {
        root = &BuildInto(scene, parent);
        root->GetTransform().SetPositionAndRotation(position, rotation);
    } catch (...) {
        scene.AbortBuild();
        throw;
    }
    scene.EndBuild();
    return *root;
}

std::shared_ptr<const Template> Template::Parse(const std::string& text, const std::string& file,
                                                std::string name) {
    Json doc = ParseAssetJson(text, file);
    auto t = std::make_shared<Template>();
    t->name_ = std::move(name);
    t->file_ = file;
    t->root_ = ParseObjectNode(doc, file, "");
    // Brings bad component fields and references to light at load time, before the template is
    // handed out or cached.
    TrialBuild([&](Scene& scratch) { t->BuildInto(scratch, nullptr); });
    return t;
}

std::shared_ptr<const Template> Template::LoadFile(const std::filesystem::path& file,
                                                   std::string name) {
    return Parse(ReadAssetFile(file), file.string(), std::move(name));
}

}  // namespace hr::platform
