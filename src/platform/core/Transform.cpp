#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace hr::platform {

Quat LookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len <= 1e-6f) return IdentityQuat();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // The 0.9 test avoids a helper axis nearly parallel to f, whose cross product would be close
    // to zero.
    if (glm::length(r) <= 1e-6f) {
        // Looking straight along up: pick any right axis perpendicular to forward.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
        r = glm::cross(r, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: local x, y, z in world
    return glm::normalize(glm::quat_cast(m));
}

// Read right to left: roll about z is applied first, then pitch about x, then yaw about y.
// ToEulerDegrees depends on this order.
Quat EulerDegrees(Vec3 d) {
    Vec3 r = glm::radians(d);
    Quat qx = glm::angleAxis(r.x, kRight);
    Quat qy = glm::angleAxis(r.y, kUp);
    Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

Vec3 ToEulerDegrees(Quat q) {
    // Inverse of EulerDegrees: yaw about y, pitch about x, roll about z.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Indexed column first, so m[2][1] is minus the sine of the pitch. The clamp keeps rounding
    // from pushing asin out of its domain.
    float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // At a pitch of 90 degrees either way, yaw and roll turn about the same axis, so all of it
        // goes into yaw: (90, 30, 10) comes back as (90, 20, 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0.f) deg[i] += 360.f;
    return deg;
}

const LifeToken& Transform::Token() const {
    return owner_.Token();
}

void Transform::MarkDirty() {
    if (dirty_) return;  // children of a dirty node are dirty already
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
    Quat n = glm::normalize(q);
    if (n == localRotation_) return;  // an animation holding a pose moves nothing below it
    localRotation_ = n;
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    ++scaleEdits_;
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(Vec3 p, Quat q) {
    SetLocalPosition(p);
    SetLocalRotation(q);
}

namespace {
// translate * mat4_cast * scale to the bit, without the two 4x4 products. With finite inputs and
// a positive scale, each entry of the products is one real term plus zero terms, and x * 1 is
// exact; the zero terms only decide the sign of an entry that comes out zero. zeros carries,
// per row, the sign those terms would leave: -0 only if every one of them is -0.
Mat4 LocalMatrix(Vec3 p, Quat q, Vec3 s) {
    if (!(s.x > 0.f && s.y > 0.f && s.z > 0.f) ||
        !std::isfinite(q.x + q.y + q.z + q.w + p.x + p.y + p.z + s.x + s.y + s.z))
        return glm::translate(Mat4(1.f), p) * glm::mat4_cast(q) * glm::scale(Mat4(1.f), s);
    glm::mat3 r = glm::mat3_cast(q);
    Vec3 t = p + 0.f;  // the translate turns -0 into +0
    Vec3 zeros = 0.f * t;
    for (int i = 0; i < 3; ++i) {
        float column = (0.f * r[i].x + 0.f * r[i].y) + 0.f * r[i].z;
        zeros += 0.f * (r[i] + column);
    }
    return Mat4(Vec4(r[0] * s.x + zeros, 0.f), Vec4(r[1] * s.y + zeros, 0.f),
                Vec4(r[2] * s.z + zeros, 0.f), Vec4(t, 1.f));
}
}  // namespace

void Transform::Update() const {
    Mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
    if (parent_) {
        world_ = parent_->LocalToWorld() * local;
        worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
        worldScale_ = parent_->LossyScale() * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1.f)) : p);
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - Position();
    // A target at the node's own position leaves the rotation alone, where LookRotation would
    // return identity.
    if (glm::length(dir) > 1e-6f) SetRotation(LookRotation(dir, up));
}

// Expects this node to be in the parent's list. It leaves the cached world values unmarked;
// SetParent does that itself.
void Transform::DetachFromParent() {
    if (!parent_) return;
    NoteHierarchyEdit();
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    NoteHierarchyEdit();
    Vec3 pos = Position();
    Quat rot = Rotation();
    Vec3 scale = LossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    MarkDirty();
    if (keepWorldPose) {
        Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1.f);
        localScale_ = scale / glm::max(parentScale, Vec3(1e-6f));
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * rot) : rot;
        SetPosition(pos);
    }
    owner_.RefreshActivation();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Each pass matches one name among direct children, taking the first of duplicates: "Arm/Hand"
// finds Arm, then Hand below it. An empty path returns this node.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : node->children_)
            if (c->owner_.name == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal: of three siblings two remain, so index 5 becomes 2 and the node
    // goes last.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

}  // namespace hr::platform
