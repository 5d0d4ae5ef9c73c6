/*
 * Defines the scene node and its typed component access. AddComponent records what only the
 * concrete type knows, its hooks and how to copy it, and passes the component to Attach; the
 * lookups then find it by dynamic_cast. The Component templates at the end forward to the owning
 * object.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace hr::platform {

class Scene;

// A node of the scene: name, tag, layer, active flag, transform and components. The scene owns it.
class SceneObject {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31

    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& GetScene() const { return scene_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    const LifeToken& Token() const { return token_; }
    uint64_t Id() const { return id_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs OnActivate/OnDeactivate of the components whose effective state changes.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsPersistent() const { return persistent_; }
    bool IsDestroyed() const { return destroyed_; }

    // The component is created, and activated when this object is active, before the call returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        // Must be set before Attach, because Scene::Register reads it to choose the hook lists.
        c->hooks_ = Component::HooksOf<T>();
        // A type without a copy constructor gets no cloneFn_, and Scene::Instantiate throws when
        // it meets such a component.
        if constexpr (std::is_copy_constructible_v<T>)
            c->cloneFn_ = [](const Component& src) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(src));
            };
        Attach(std::move(c));
        return ref;
    }

    // T may be a base class or an interface. The first match in attachment order wins, and
    // destroyed components are skipped though they stay in the list until the flush.
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive objects only with includeInactive.
    template <class T>
    T* FindInChildren(bool includeInactive = false) const {
        // Cutting off the whole branch is right, since nothing below an inactive object is active
        // in the hierarchy.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = Get<T>()) return t;
        for (Transform* c : transform_.Children())
            if (T* t = c->Object().template FindInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Appends to out without clearing it, so one vector can gather several trees.
    template <class T>
    void FindAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetAll<T>()) out.push_back(t);
        for (Transform* c : transform_.Children())
            c->Object().template FindAllInChildren<T>(out, includeInactive);
    }
    // Starts at this object and, unlike the child searches, looks at inactive objects too.
    template <class T>
    T* FindInParents() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->Object().template Get<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Calls the handler registered under name on every live component; false when none had one.
    bool SendMessage(std::string_view name, int value = 0);

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> c);
    void RefreshActivation();

    Scene& scene_;
    // Members are destroyed in reverse order: token first, then components, then transform, so a
    // component's destructor can still use the transform.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken token_ = std::make_shared<const int>(0);
    uint64_t id_;
    bool activeSelf_ = true;
    // Cached as activeSelf_ combined with the parent's own cached value. It starts true, which
    // suits a new root.
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool destroyed_ = false;
    bool underConstruction_ = false;  // made by a build: no hooks until it ends
};

// Defined here because they need the complete SceneObject. object_ is set in Attach, so a
// component's constructor cannot use them.
template <class T>
T* Component::Get() const {
    return object_->Get<T>();
}
template <class T>
T* Component::FindInChildren(bool includeInactive) const {
    return object_->FindInChildren<T>(includeInactive);
}
template <class T>
T* Component::FindInParents() const {
    return object_->FindInParents<T>();
}

}  // namespace hr::platform
