#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Reflect.h"

namespace hr::platform {

class Scene;
class Template;

// One object of a template or scene file, checked when the file is read.
struct ObjectNode {
    struct ComponentNode {
        const ComponentType* type = nullptr;
        Json fields;  // everything but "type"
        std::string path;
    };
    std::string name = "Object";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0.f};
    Quat rotation = IdentityQuat();
    Vec3 scale{1.f};
    std::vector<ComponentNode> components;
    std::vector<ObjectNode> children;
    std::string path;  // field path in the file, for messages
    // A copy of another template in this place; only the fields given here override it.
    std::shared_ptr<const Template> nested;
    bool hasName = false, hasActive = false, hasPosition = false, hasRotation = false,
         hasScale = false;
};

// Reads object trees from JSON (templates and scenes share the format).
ObjectNode ParseObjectNode(const Json& j, const std::string& file, const std::string& path);

// Builds nodes under parent. Must run inside a Scene build; references are resolved by the
// caller through the context once the whole tree exists.
SceneObject& BuildNode(Scene& scene, const ObjectNode& node, Transform* parent, DecodeContext& ctx);

// Counts the objects one build makes, nested copies included, against
// AssetLimits::kObjectsPerBuild; the outermost one starts the count.
class ObjectBudget {
public:
    ObjectBudget();
    ~ObjectBudget();
    ObjectBudget(const ObjectBudget&) = delete;
    ObjectBudget& operator=(const ObjectBudget&) = delete;
};

// Builds once into a scratch scene and throws it away: every field and reference gets checked
// the way a real copy would, and a broken one throws its AssetError.
void TrialBuild(const std::function<void(Scene&)>& build);

// The object a path names: "" or "." is the root, "Model/Hand" walks child names.
SceneObject* FindByPath(SceneObject& root, std::string_view path);

// A template loaded from a file: an object tree that Instantiate copies into a scene.
class Template {
public:
    // Parses and checks everything, including references, by building one trial copy.
    static std::shared_ptr<const Template> Parse(const std::string& text, const std::string& file,
                                                 std::string name);
    static std::shared_ptr<const Template> LoadFile(const std::filesystem::path& file,
                                                    std::string name);

    const std::string& Name() const { return name_; }
    const std::string& File() const { return file_; }
    const ObjectNode& Root() const { return root_; }

    // The copy's creation and activation hooks run before this returns.
    SceneObject& Instantiate(Scene& scene, Transform* parent = nullptr) const;
    SceneObject& Instantiate(Scene& scene, Transform* parent, Vec3 position, Quat rotation) const;
    // Builds inside the caller's scene build; hooks run when that build ends.
    SceneObject& BuildInto(Scene& scene, Transform* parent) const;

private:
    std::string name_;
    std::string file_;
    ObjectNode root_;
};

}  // namespace hr::platform
