#include "platform/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace engine {

// Change bit of the front-end snapshot for placement.
constexpr uint32_t kTransformChangedBit = 2;

Transform::Transform() = default;
Transform::~Transform() = default;

// Call this after the local fields are written. The version rises and the object is marked on
// every call, even when the subtree is already dirty.
void Transform::MarkDirty() {
    ++version_;
    if (GameObject* go = gameObject()) go->MarkChanged(kTransformChangedBit);
    InvalidateWorld();
}

// Dirty flag: the descendants of a dirty transform are dirty too, so the walk stops at the
// first one that already is.
void Transform::InvalidateWorld() {
    if (dirty_) return;
    dirty_ = true;
    // Reached only on the step from clean to dirty, so several moves between two world reads queue
    // the colliders once.
    if (colliders_) CollidersMoved();
    for (Transform* child : children_) child->InvalidateWorld();
}

void Transform::CollidersMoved() {
    // The colliders form a linked list through nextOnTransform_, and each is queued with its own
    // physics_.
    for (Collider* c = colliders_; c; c = c->nextOnTransform_) c->physics_->QueueSync(c);
}

// Const because it only refreshes caches. The recursion climbs until it meets a clean ancestor; a
// clean transform has only clean ancestors, so nothing above that one can be stale.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    // T * R * S and parent * local, written out for affine matrices: the same sums in the
    // same order, less the terms that multiply a zero or a one of the bottom row (three
    // 4x4 products a move cost a third of a frame's effects under wasm, which has them
    // scalar). Only the sign of a zero can differ from the full products.
    const Matrix4x4 r = glm::mat4_cast(localRotation_);
    const Matrix4x4 local(r[0] * localScale_.x, r[1] * localScale_.y, r[2] * localScale_.z,
                          Vector4(localPosition_, 1.f));
    if (parent_) {
        parent_->UpdateWorld();
        const Matrix4x4& p = parent_->world_;
        for (int c = 0; c < 3; ++c) world_[c] = p[0] * local[c].x + p[1] * local[c].y + p[2] * local[c].z;
        world_[3] = p[0] * local[3].x + p[1] * local[3].y + p[2] * local[3].z + p[3];
        // Built from rotations alone rather than taken from the matrix, so scale does not distort
        // it.
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    // The inverse is only marked stale here; worldToLocalMatrix computes it when someone needs it.
    inverseDirty_ = true;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return Vector3(world_[3]);
}

// Under a parent at (10, 0, 0) with scale 2 and no rotation, world (14, 0, 0) is stored as local
// (2, 0, 0).
void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

// A placement set to what it already is changes nothing: it is not marked, so the snapshot
// sends no record for it and the physics rebuilds no collider of it.
void Transform::SetLocalPosition(const Vector3& position) {
    if (position == localPosition_) return;
    localPosition_ = position;
    MarkDirty();
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
    // World rotation is parent * local, so local is inverse(parent) * world.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Compared before and after normalizing: normalizing a stored rotation again may move
    // its last bit.
    if (rotation == localRotation_) return;
    const Quaternion normalized = glm::normalize(rotation);
    if (normalized == localRotation_) return;
    localRotation_ = normalized;
    MarkDirty();
}

Vector3 Transform::eulerAngles() const { return Quat::ToEuler(rotation()); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quat::Euler(degrees)); }
Vector3 Transform::localEulerAngles() const { return Quat::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }

void Transform::SetLocalScale(const Vector3& scale) {
    if (scale == localScale_) return;
    localScale_ = scale;
    MarkDirty();
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return Vector3(glm::length(Vector3(world_[0])), glm::length(Vector3(world_[1])),
                   glm::length(Vector3(world_[2])));
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    const Vector3 local = parent_ ? parent_->InverseTransformPoint(position) : position;
    const Quaternion raw = parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation;
    const Quaternion turn = raw == localRotation_ ? raw : glm::normalize(raw);
    if (local == localPosition_ && turn == localRotation_) return;
    localPosition_ = local;
    localRotation_ = turn;
    MarkDirty();
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }
void Transform::SetForward(const Vector3& forward) {
    SetRotation(Quat::LookRotation(forward, Vector3(0, 1, 0)));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 d = worldPoint - position();
    // Compares the squared length, so targets closer than 1e-6 are ignored: they give no usable
    // direction, and the rotation stays as it was.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (delta == Vector3(0.f)) return;  // a mover at a standstill
    if (space == Space::Self) {
        SetPosition(position() + rotation() * delta);
    } else {
        SetPosition(position() + delta);
    }
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = Quat::Euler(eulerDegrees);
    // The side of the product picks the axes: q on the right turns about the transform's own axes,
    // q on the left about the world's.
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}
// Writing a child's world position goes through its parent's inverse: kept until the parent
// moves, and made as the inverse of a placement (rotation and scale, then translation).
Matrix4x4 Transform::worldToLocalMatrix() const {
    UpdateWorld();
    if (inverseDirty_) {
        worldInverse_ = glm::affineInverse(world_);
        inverseDirty_ = false;
    }
    return worldInverse_;
}
Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * glm::vec4(p, 1));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    if (!parent_ && localScale_ == Vector3(1.f)) {  // common case: a root without scale
        return glm::inverse(localRotation_) * (p - localPosition_);
    }
    worldToLocalMatrix();
    return Vector3(worldInverse_ * glm::vec4(p, 1));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

// --- hierarchy -----------------------------------------------------------------------------

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // a transform cannot become its own descendant
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    // World values must be read before the links change, because they depend on the old parent.
    if (keepWorld) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    Transform* old = parent_;
    if (old) std::erase(old->children_, this);
    parent_ = parent;
    // The transform becomes the last child of its new parent.
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRot : worldRot);
        if (parent_) {
            Vector3 ps = parent_->lossyScale();
            // Divides axis by axis: world scale 6 under a parent scale of 2 gives 3. A parent axis
            // of 0 gives 0 instead of a division by zero.
            localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                  ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localScale_ = worldScale;
        }
    }
    // Needed without keepWorld too: the local values stay, but the new parent changes the world
    // placement.
    MarkDirty();
    OnParentChanged();
    // parent_ already points to the new parent, so the old one is passed along.
    if (GameObject* go = gameObject()) World::Current().OnParentChanged(go, old);
}

// Looks at direct children only and returns the first match in sibling order, or null.
Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_)
        if (child->gameObject()->name() == name) return child;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots have no parent list, so their order comes from the world; an object not found
        // there reports 0.
        const auto& roots = World::Current().roots();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // The index counts positions after removal: moving A to 2 in A, B, C gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    // Only the order changed, so the object is marked but no world matrix is invalidated.
    if (GameObject* go = gameObject()) go->MarkChanged(kTransformChangedBit);
}

void Transform::SetAsLastSibling() {
    // Passes the size before removal, one past the last valid place; the clamp brings it back to
    // the end.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace engine
