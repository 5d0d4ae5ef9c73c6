/*
 * Holds a scene's objects and components from creation to release. Objects come from NewObject,
 * alone, inside a build or as clones, and components enter the per-hook and per-type lists through
 * Register. CreateAndActivate then runs the creation and activation hooks and queues the component
 * for RunFirstFrames, which has to run before CallHook will reach it. Destroy only marks and
 * queues; FlushDestroyed runs the closing hooks and frees. Addresses of freed components stay in
 * dead_ until ForgetDead has taken them out of the lists.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <unordered_set>

#include "platform/core/Engine.h"

namespace hr::platform {

namespace {
// The map is built on the first call, so a step can be set even while another source file's
// statics are being initialised.
std::unordered_map<std::type_index, CloneRemaps::Step>& RemapSteps() {
    static std::unordered_map<std::type_index, CloneRemaps::Step> steps;
    return steps;
}
}  // namespace

// Setting a type again replaces its step, and an empty step removes it.
void CloneRemaps::Set(std::type_index type, Step step) {
    if (step)
        RemapSteps().insert_or_assign(type, std::move(step));
    else
        RemapSteps().erase(type);
}

// Null when the type has no step. The pointer leads into the map and holds until that type's step
// is erased.
const CloneRemaps::Step* CloneRemaps::Find(std::type_index type) {
    auto it = RemapSteps().find(type);
    return it == RemapSteps().end() ? nullptr : &it->second;
}

// The hooks run by DestroyAll still use the engine's routines and delayed calls. Engine declares
// scene_ after both, so they outlive it.
Scene::~Scene() {
    DestroyAll();
}

// Each object has its own allocation, so the reference stays good when objects_ grows. With a
// build open, the object is also listed in the innermost one and its hooks wait for EndBuild.
SceneObject& Scene::NewObject(std::string name) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (!builds_.empty()) {
        o.underConstruction_ = true;
        builds_.back().push_back(&o);
    }
    return o;
}

void Scene::BeginBuild() {
    builds_.emplace_back();
}

void Scene::EndBuild() {
    if (builds_.empty()) return;
    // The list is taken off the stack before any hook runs, so objects made by those hooks do not
    // join the build that is ending.
    std::vector<SceneObject*> made = std::move(builds_.back());
    builds_.pop_back();
    if (!builds_.empty()) {
        // Inside an outer build: the outer one runs the hooks.
        for (SceneObject* o : made) builds_.back().push_back(o);
        return;
    }
    // Three separate passes: every object is out of construction and has its final activation flag
    // before the first hook can look at any of them.
    for (SceneObject* o : made) o->underConstruction_ = false;
    for (SceneObject* o : made) {  // parents come before their children
        Transform* p = o->GetTransform().Parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->Object().activeInHierarchy_);
    }
    for (SceneObject* o : made) Lifecycle(*o);
}

// Throws away the innermost build without running any lifecycle hook on its components.
void Scene::AbortBuild() {
    if (builds_.empty()) return;
    std::vector<SceneObject*> made = std::move(builds_.back());
    builds_.pop_back();
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        SceneObject* o = *it;
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            dead_.insert(c.get());
        }
        o->GetTransform().DetachFromParent();
        // A child from outside the build survives, so it must not keep a pointer to a parent about
        // to be freed.
        for (Transform* ch : o->GetTransform().children_) ch->parent_ = nullptr;
        o->GetTransform().children_.clear();
    }
    std::unordered_set<SceneObject*> gone(made.begin(), made.end());
    std::erase_if(objects_,
                  [&](const std::unique_ptr<SceneObject>& p) { return gone.count(p.get()) != 0; });
    // Works on addresses alone, so it may follow the freeing of the components.
    ForgetDead();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    SceneObject& o = NewObject(std::move(name));
    if (parent) o.GetTransform().SetParent(parent, false);
    return o;
}

// Copies the tree without running hooks or registering components; InstantiateImpl does both
// later. Parents enter made before their children, which the activation pass there relies on. The
// map pairs each original object, transform and component with its copy.
SceneObject& Scene::CloneTree(const SceneObject& src, CloneMap& map,
                              std::vector<SceneObject*>& made) {
    SceneObject& copy = NewObject(src.name);
    made.push_back(&copy);
    copy.tag = src.tag;
    copy.layer = src.layer;
    copy.activeSelf_ = src.activeSelf_;
    Transform& t = copy.GetTransform();
    const Transform& st = src.GetTransform();
    t.localPosition_ = st.localPosition_;
    t.localRotation_ = st.localRotation_;
    t.localScale_ = st.localScale_;
    map.Add(&src, &copy);
    map.Add(&st, &t);
    for (auto& c : src.components_) {
        if (c->destroyed_) continue;
        if (!c->cloneFn_)
            throw std::logic_error("Instantiate: a component of " + src.name + " cannot be copied");
        std::unique_ptr<Component> cc = c->cloneFn_(*c);
        // The copy keeps the clone function, so it can serve as an original itself.
        cc->cloneFn_ = c->cloneFn_;
        cc->object_ = &copy;
        map.Add(c.get(), cc.get());
        copy.components_.push_back(std::move(cc));
    }
    for (Transform* child : st.Children()) {
        if (child->Object().destroyed_) continue;
        SceneObject& cc = CloneTree(child->Object(), map, made);
        cc.GetTransform().parent_ = &t;
        t.children_.push_back(&cc.GetTransform());
    }
    return copy;
}

SceneObject& Scene::Instantiate(const SceneObject& original, Transform* parent) {
    return InstantiateImpl(original, parent, nullptr);
}

SceneObject& Scene::Instantiate(const SceneObject& original, Transform* parent, Vec3 position,
                                Quat rotation) {
    std::pair<Vec3, Quat> pose{position, rotation};
    return InstantiateImpl(original, parent, &pose);
}

SceneObject& Scene::InstantiateImpl(const SceneObject& original, Transform* parent,
                                    const std::pair<Vec3, Quat>* worldPose) {
    CloneMap map;
    std::vector<SceneObject*> made;
    // The parent and child links are written straight into the fields, here and in CloneTree, so
    // the edit is noted once by hand.
    Transform::NoteHierarchyEdit();
    SceneObject& root = CloneTree(original, map, made);
    Transform& rt = root.GetTransform();
    if (parent) {
        rt.parent_ = parent;
        parent->children_.push_back(&rt);
    }
    // Place the copy and settle its activation flags before any hook runs.
    if (worldPose) rt.SetPositionAndRotation(worldPose->first, worldPose->second);
    // A copy whose own flag is on under a parent that is off ends up inactive; the parent's flag
    // is already settled because it comes earlier in made.
    for (SceneObject* o : made) {
        Transform* p = o->GetTransform().Parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->Object().activeInHierarchy_);
        o->GetTransform().dirty_ = true;
    }
    // Remapping waits until the whole tree is copied, so a reference to any copied part of it
    // finds its pair in the map. The step set for the exact type runs before the component's own
    // remapping.
    for (SceneObject* o : made)
        for (auto& c : o->components_) {
            Component& copy = *c;
            if (const CloneRemaps::Step* step = CloneRemaps::Find(typeid(copy))) (*step)(copy, map);
            copy.RemapReferences(map);
        }
    // All copies are registered before the first hook, so an OfType call inside OnCreate already
    // finds them all.
    for (SceneObject* o : made)
        for (auto& c : o->components_) Register(*c);
    for (SceneObject* o : made) Lifecycle(*o);
    return root;
}

void Scene::Lifecycle(SceneObject& o) {
    if (!o.activeInHierarchy_ || o.destroyed_) return;
    // Iterates over a copy of the pointers, as a hook may add components to this object. A
    // component destroyed by an earlier hook is only marked, so its pointer can still be read.
    std::vector<Component*> comps;
    for (auto& c : o.components_) comps.push_back(c.get());
    for (Component* c : comps)
        if (!c->destroyed_) CreateAndActivate(*c);
}

void Scene::Register(Component& c) {
    c.order_ = nextOrder_++;
    if (c.HearsTriggers()) ++hearersAdded_;
    components_.push_back(&c);
    // Bit h of hooks_ selects list h: a value of 5 has bits 0 and 2 set, so the component joins
    // the physics step and after-frame lists.
    for (int h = 0; h < 3; ++h)
        if (c.hooks_ & (1u << h)) hookLists_[h].push_back(&c);
    if (typeLists_.empty()) return;
    const std::type_info& type = typeid(c);
    for (TypeList& list : typeLists_) {
        if (*list.type != type) continue;
        // Behind its own object's earlier components and those of earlier objects.
        const uint64_t id = c.object_->Id();
        auto& v = list.components;
        // With ids 3, 5, 5, 8 in the list, a new component of object 5 goes in just before the 8.
        auto at = std::upper_bound(v.begin(), v.end(), id,
                                   [](uint64_t i, const Typed& t) { return i < t.objectId; });
        v.insert(at, Typed{id, &c});
    }
}

// The first request for a type scans all components; after that Register and ForgetDead keep the
// list current. Only the exact type matches, not derived ones. Components marked destroyed stay
// listed until they are freed.
const std::vector<Scene::Typed>& Scene::OfType(const std::type_info& type) const {
    for (const TypeList& list : typeLists_)
        if (*list.type == type) return list.components;
    TypeList list{&type, {}};
    // The dead_ test must come first: components_ can still hold addresses of freed components,
    // and typeid would read through them.
    for (Component* c : components_)
        if (!dead_.count(c) && typeid(*c) == type) list.components.push_back({c->object_->Id(), c});
    // Registration order already keeps an object's components in their order on it.
    std::stable_sort(list.components.begin(), list.components.end(),
                     [](const Typed& a, const Typed& b) { return a.objectId < b.objectId; });
    typeLists_.push_back(std::move(list));
    return typeLists_.back().components;
}

void Scene::ForgetDead() {
    auto isDead = [&](Component* c) { return dead_.count(c) != 0; };
    std::erase_if(components_, isDead);
    for (auto& list : hookLists_) std::erase_if(list, isDead);
    std::erase_if(startQueue_, isDead);
    for (TypeList& list : typeLists_)
        std::erase_if(list.components, [&](const Typed& t) { return isDead(t.component); });
    dead_.clear();
}

void Scene::CreateAndActivate(Component& c) {
    if (!c.created_) {
        // Set before the call, so a nested activation cannot run OnCreate twice. OnCreate runs
        // even for a disabled component.
        c.created_ = true;
        c.OnCreate();
    }
    // Checked after OnCreate, which may itself have destroyed, disabled or activated the
    // component.
    if (c.destroyed_ || c.active_ || !c.enabled_ || !c.object_->activeInHierarchy_) return;
    c.active_ = true;
    c.OnActivate();
    if (!c.started_) QueueStart(c);
}

// Routines stop even when the component was not active.
void Scene::Deactivate(Component& c) {
    if (c.active_) {
        c.active_ = false;
        c.EndActive();
    }
    engine_.Routines().StopAll(&c);
}

void Scene::QueueStart(Component& c) {
    // Switching a component off and on again before the queue runs leaves one entry, not two.
    if (c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void Scene::RunFirstFrames() {
    std::vector<Component*> queue;
    // Components activated by a first-frame hook land in the emptied queue and wait for the next
    // call.
    queue.swap(startQueue_);
    for (Component* c : queue) {
        if (!c) continue;
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_) continue;
        if (!c->active_) continue;  // queued again when it next becomes active
        c->started_ = true;
        c->OnFirstFrame();
    }
}

void Scene::CallHook(Hook hook) {
    static constexpr void (Component::*kHooks[])() = {
        &Component::OnPhysicsStep, &Component::OnFrame, &Component::OnAfterFrame};
    // The hook's value indexes both this table and hookLists_, so the two must keep the same
    // order.
    void (Component::*fn)() = kHooks[static_cast<int>(hook)];
    const std::vector<Component*>& list = hookLists_[static_cast<int>(hook)];
    // Components made during the pass wait for the next one.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (c && c->active_ && c->started_ && !c->destroyed_) (c->*fn)();
    }
}

void Scene::MarkDestroyed(SceneObject& o) {
    o.destroyed_ = true;
    for (auto& c : o.components_) {
        // Nothing of a destroyed component runs on to the end of the frame.
        c->destroyed_ = true;
        engine_.Routines().StopAll(c.get());
        engine_.Calls().CancelAll(c.get());
    }
    for (Transform* t : o.GetTransform().Children()) MarkDestroyed(t->Object());
}

// Only the top of the subtree is queued; its descendants are marked with it, and a later Destroy
// on one of them returns at once.
void Scene::Destroy(SceneObject& o) {
    if (o.destroyed_) return;
    MarkDestroyed(o);
    destroyObjects_.push_back(&o);
}

void Scene::Destroy(Component& c) {
    if (c.destroyed_) return;
    // active_ is left as it is, so DestroyNow still knows to call EndActive; CallHook already
    // skips the component.
    c.destroyed_ = true;
    engine_.Routines().StopAll(&c);
    engine_.Calls().CancelAll(&c);
    destroyComponents_.push_back(&c);
}

void Scene::MarkPersistent(SceneObject& o) {
    // Change looks for the flag on roots only, so a persistent object has to be one.
    if (o.GetTransform().Parent()) o.GetTransform().SetParent(nullptr, true);
    o.persistent_ = true;
}

void Scene::MarkTransient(SceneObject& o) {
    o.persistent_ = false;
}

// Returns the first match in the order of objects_, or null.
SceneObject* Scene::FindObject(std::string_view name, bool includeInactive) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name == name && (includeInactive || o->activeInHierarchy_))
            return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->GetTransform().Parent() && !o->destroyed_) out.push_back(o.get());
    return out;
}

void Scene::DestroyNow(Component& c) {
    c.destroyed_ = true;
    if (c.active_) {
        c.active_ = false;
        c.EndActive();
    }
    if (c.created_) {
        c.created_ = false;
        c.OnDestroy();
    }
    // Stopped again because the two hooks above may have started new routines or delayed calls.
    engine_.Routines().StopAll(&c);
    engine_.Calls().CancelAll(&c);
    dead_.insert(&c);
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == &c; });
    // Frees the component, so c must not be used after this.
    if (it != list.end()) list.erase(it);
}

void Scene::DestroyNow(SceneObject& o) {
    // Marks again to cover children attached since Destroy was called.
    MarkDestroyed(o);
    // Deactivate and destroy the whole subtree first, then free it children first.
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&o};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        subtree.push_back(s);
        auto& ch = s->GetTransform().Children();
        // Pushed in reverse so siblings pop in their own order: for children A and B the subtree
        // reads root, A, everything under A, then B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->Object());
    }
    for (SceneObject* s : subtree)
        for (auto& c : s->components_)
            if (c->active_) {
                c->active_ = false;
                c->EndActive();
            }
    // A second pass, so that every component of the subtree has ended its activity before the
    // first OnDestroy runs, and all of them still exist during it.
    for (SceneObject* s : subtree)
        for (auto& c : s->components_)
            if (c->created_) {
                c->created_ = false;
                c->OnDestroy();
            }
    for (SceneObject* s : subtree) {
        for (auto& c : s->components_) {
            engine_.Routines().StopAll(c.get());
            engine_.Calls().CancelAll(c.get());
            dead_.insert(c.get());
        }
    }
    // A surviving parent must not keep a child pointer to the freed object.
    o.GetTransform().DetachFromParent();
    for (SceneObject* s : subtree) s->GetTransform().children_.clear();
    std::unordered_set<SceneObject*> gone(subtree.begin(), subtree.end());
    std::erase_if(objects_,
                  [&](const std::unique_ptr<SceneObject>& p) { return gone.count(p.get()) != 0; });
}

void Scene::FlushDestroyed() {
    // Closing hooks may destroy more, so rounds repeat until both queues stay empty. Swapping each
    // queue out lets those hooks append without disturbing the loop.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Component*> comps;
        comps.swap(destroyComponents_);
        // Single components go before objects, since an object frees its components with it and
        // would leave dangling pointers in comps.
        for (Component* c : comps) DestroyNow(*c);
        std::vector<SceneObject*> objs;
        objs.swap(destroyObjects_);
        // A child may be queued after its parent went already.
        for (SceneObject* o : objs) {
            // Compares addresses without reading through o, which may already be freed.
            bool alive = std::any_of(objects_.begin(), objects_.end(),
                                     [&](auto& p) { return p.get() == o; });
            if (alive) DestroyNow(*o);
        }
    }
    // Freed components leave the hook lists only here, where no hook is iterating them.
    if (!dead_.empty()) ForgetDead();
}

void Scene::Change(std::string name) {
    for (SceneObject* root : Roots())
        if (!root->persistent_) Destroy(*root);
    FlushDestroyed();
    // Renamed after the flush, so closing hooks still see the old scene's name.
    name_ = std::move(name);
}

// Persistent objects go too, unlike in Change.
void Scene::DestroyAll() {
    for (SceneObject* root : Roots()) Destroy(*root);
    // Objects already marked but not yet flushed are roots or children of roots.
    FlushDestroyed();
}

}  // namespace hr::platform
