#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/SceneObject.h"

namespace hr::platform {

class Engine;

// The per-frame hooks the scene calls on every component that has them.
enum class Hook { PhysicsStep, Frame, AfterFrame };

// Original-to-copy map of one Instantiate; anything outside the copied tree maps to itself.
class CloneMap {
public:
    template <class T>
    T* Map(T* original) const {
        auto it = map_.find(static_cast<const void*>(original));
        return it == map_.end() ? original : static_cast<T*>(it->second);
    }
    template <class T>
    Ref<T> Map(const Ref<T>& original) const {
        return Ref<T>(Map(original.Get()));
    }
    void Add(const void* original, void* copy) { map_[original] = copy; }

private:
    std::unordered_map<const void*, void*> map_;
};

// What a copy does to a component type's reference fields, by its exact type. The component
// registry fills this in from the field lists, so most components need no RemapReferences.
class CloneRemaps {
public:
    using Step = std::function<void(Component&, const CloneMap&)>;
    static void Set(std::type_index type, Step step);  // an empty step forgets the type
    static const Step* Find(std::type_index type);
};

// Owns every scene object. Destruction is deferred to the end of the frame; a scene change
// destroys everything that is not persistent.
class Scene {
public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return engine_; }
    const std::string& Name() const { return name_; }

    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Copies the object and its children with their components; OnCreate then OnActivate of
    // every active copied component run before this returns. Local values are kept under parent.
    SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
    // The same, placed at a world position and rotation.
    SceneObject& Instantiate(const SceneObject& original, Transform* parent, Vec3 position,
                             Quat rotation);

    // Objects made between BeginBuild and EndBuild get their hooks only at EndBuild, after all of
    // them exist (so references between them can be set first). Builds nest.
    void BeginBuild();
    void EndBuild();
    // Throws everything made since the matching BeginBuild away, without hooks.
    void AbortBuild();
    bool Building() const { return !builds_.empty(); }

    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Survives scene changes; a child is made a root first, keeping its world pose.
    void MarkPersistent(SceneObject& object);
    // Undoes MarkPersistent: the object goes with the scene it is in.
    void MarkTransient(SceneObject& object);

    template <class T>
    T* Find(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (T* t = o->Get<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        if constexpr (std::is_final_v<T>) {
            // Nothing derives from a final class, so its components are the ones of exactly that
            // type: a list kept as they come and go, instead of a walk over every object.
            for (const Typed& t : OfType(typeid(T))) {
                if (!dead_.empty() && dead_.count(t.component)) continue;  // freed, still listed
                const SceneObject& o = *t.component->object_;
                if (o.destroyed_ || (!includeInactive && !o.activeInHierarchy_)) continue;
                if (!t.component->destroyed_) out.push_back(static_cast<T*>(t.component));
            }
            return out;
        }
        for (auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (T* t : o->GetAll<T>()) out.push_back(t);
        }
        return out;
    }
    SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;
    std::vector<SceneObject*> Roots() const;
    size_t ObjectCount() const { return objects_.size(); }
    // Counts components that hear triggers as they join the scene, so the physics world notices
    // an object that starts to listen.
    uint64_t TriggerHearersAdded() const { return hearersAdded_; }

    // Engine side.
    void RunFirstFrames();
    // In creation order, on the components whose class has the hook.
    void CallHook(Hook hook);
    void FlushDestroyed();
    void Change(std::string name);  // destroys what is not persistent, then takes the new name
    void DestroyAll();

private:
    friend class SceneObject;
    friend class Component;

    SceneObject& NewObject(std::string name);
    SceneObject& InstantiateImpl(const SceneObject& original, Transform* parent,
                                 const std::pair<Vec3, Quat>* worldPose);
    SceneObject& CloneTree(const SceneObject& src, CloneMap& map, std::vector<SceneObject*>& made);
    void Register(Component& c);
    void CreateAndActivate(Component& c);
    void Deactivate(Component& c);
    void QueueStart(Component& c);
    void MarkDestroyed(SceneObject& o);
    void DestroyNow(SceneObject& o);
    void DestroyNow(Component& c);
    void Lifecycle(SceneObject& o);
    struct Typed {
        uint64_t objectId;  // kept apart: the component may be freed before it leaves the list
        Component* component;
    };
    // The components of exactly this type in scene order (object, then place on the object); a
    // type asked for the first time starts its list from the components there are.
    const std::vector<Typed>& OfType(const std::type_info& type) const;
    void ForgetDead();

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;    // creation order
    std::vector<Component*> hookLists_[3];  // per Hook: those of components_ that have it
    struct TypeList {
        const std::type_info* type;
        std::vector<Typed> components;
    };
    mutable std::vector<TypeList> typeLists_;  // for FindAll of final types
    std::unordered_set<Component*> dead_;      // freed, still to leave the lists
    std::vector<Component*> startQueue_;
    std::vector<std::vector<SceneObject*>> builds_;
    std::vector<SceneObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    uint64_t nextOrder_ = 1;
    uint64_t hearersAdded_ = 0;
};

}  // namespace hr::platform
