/*
 * Keeps an object's components and its effective active flag, which follows its ancestors.
 * SetActive and Transform::SetParent both lead to RefreshActivation, which runs the hooks and
 * continues down the tree.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Scene.h"

namespace hr::platform {

namespace {
uint64_t nextObjectId = 1;
}

SceneObject::SceneObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(scene), transform_(*this), id_(nextObjectId++) {}

SceneObject::~SceneObject() = default;

// Ownership and registration come before the hooks, so OnCreate can already find the component
// through Get.
void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.object_ = this;
    Transform::NoteHierarchyEdit();
    components_.push_back(std::move(c));
    scene_.Register(ref);
    if (activeInHierarchy_ && !destroyed_ && !underConstruction_) scene_.CreateAndActivate(ref);
}

bool SceneObject::SendMessage(std::string_view name, int value) {
    bool handled = false;
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    // Every live component is called even after one has handled the message.
    for (Component* c : comps)
        if (!c->destroyed_) handled |= c->HandleMessage(name, value);
    return handled;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivation();
}

void SceneObject::RefreshActivation() {
    if (underConstruction_) return;  // settled when the build ends
    Transform* parent = transform_.Parent();
    bool now = activeSelf_ && (!parent || parent->Object().activeInHierarchy_);
    // An unchanged flag ends the walk: a child with activeSelf_ false stays inactive when its
    // parent turns on, and nothing below it is visited.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Hooks may add components or reparent children: walk copies.
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->destroyed_) continue;
        if (now)
            scene_.CreateAndActivate(*c);
        else
            scene_.Deactivate(*c);
    }
    std::vector<Transform*> children = transform_.Children();
    for (Transform* t : children) t->Object().RefreshActivation();
}

}  // namespace hr::platform
