#pragma once
// Placement of a game object: local position, rotation and scale relative to the parent,
// children in sibling order. World values are cached and recomputed only when dirty.
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Maths.h"

namespace engine {

class Collider;

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // --- placement -------------------------------------------------------------------
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Vector3 localPosition() const { return localPosition_; }
    virtual void SetLocalPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& forward);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));
    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;

    // --- hierarchy -------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    // keepWorld keeps the world placement; otherwise the local values stay as they are.
    void SetParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view name) const;  // direct children only
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

    // Bumped on every change of this local placement.
    uint32_t version() const { return version_; }
    // Whether this is a RectTransform. A flag rather than a dynamic_cast: layouts ask it of
    // every child every frame, and a cast that misses walks the class tree (slow in wasm).
    bool isRect() const { return isRect_; }

protected:
    bool isRect_ = false;  // set by RectTransform alone, which is final
    void MarkDirty();
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class World;
    friend class Physics;
    void UpdateWorld() const;
    void InvalidateWorld();
    void DetachFromParent();
    // Tells the physics that colliders on this object must be brought up to date.
    void CollidersMoved();

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Matrix4x4 world_{1.0f};
    mutable Matrix4x4 worldInverse_{1.0f};  // of world_, made when first asked for
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    uint32_t version_ = 0;
    // Registered colliders on this object: a move tells the physics, so that queries bring
    // only what moved up to date. Invariant of the dirty flag: a clean transform has clean
    // ancestors, so an invalidation that stops at a dirty descendant misses no collider
    // (it was told when that descendant turned dirty).
    Collider* colliders_ = nullptr;  // linked through Collider::nextOnTransform_
};

}  // namespace engine
