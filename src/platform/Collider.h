#pragma once
// The base of box, sphere and capsule colliders. A collider takes part in physics while it
// is enabled and its object is active: solid ones push rigid bodies and send collision
// notices, triggers send trigger notices. Its world shape follows the transform (position,
// rotation, lossy scale) and is rebuilt only when the transform or a shape setting changed.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Ray.h"
#include "platform/RaycastHit.h"

namespace engine {

class Physics;
class Rigidbody;
class Transform;

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{0.f, 0.f, 0.f};
    Vector3 extents{0.f, 0.f, 0.f};  // half the size

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.f; }
    bool Contains(const Vector3& p) const {
        const Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& other) const {
        const Vector3 d = glm::abs(other.center - center);
        const Vector3 e = extents + other.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
};

class Collider : public Behaviour {
public:
    ~Collider() override;
    // The component as a Collider, or null: dynamic_cast's answer, without the search.
    static Collider* From(Component* c) { return c && c->isCollider_ ? static_cast<Collider*>(c) : nullptr; }

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Surface material, combined with the other side's by averaging.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The active rigid body on this object or its nearest ancestor that has one.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape, as the transform is now.
    Bounds bounds() const;
    // The point of the shape nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    // This collider alone; a ray that starts inside it does not hit it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // --- hooks ---------------------------------------------------------------------------
    void OnEnable();
    void OnDisable();

    // --- world shape (used by the physics system) -----------------------------------------
    // Spheres and capsules are a segment with a radius (a sphere's segment is one point);
    // boxes are oriented boxes.
    struct Contact {
        Vector3 normal{0.f, 1.f, 0.f};  // from the first shape towards the second
        Vector3 point{0.f, 0.f, 0.f};
        float depth = 0;  // overlap along the normal; negative when apart
    };
    struct Shape {
        enum class Kind : uint8_t { Round, Box };
        Kind kind = Kind::Round;
        Vector3 center{0.f, 0.f, 0.f};
        Vector3 axes[3] = {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}};  // box: unit axes
        Vector3 half{0.f, 0.f, 0.f};                                            // box: half extents
        Vector3 p0{0.f, 0.f, 0.f}, p1{0.f, 0.f, 0.f};                           // round: segment
        float radius = 0;                                                       // round
        Vector3 aabbMin{0.f, 0.f, 0.f}, aabbMax{0.f, 0.f, 0.f};

        void UpdateAabb();
        Vector3 ClosestPoint(const Vector3& p) const;
        // Distance from p to the surface, negative inside.
        float SignedDistance(const Vector3& p) const;
        // The first point where a sphere of `inflate` radius moving from origin along unit dir
        // touches the shape within maxDistance. Starting in contact is no hit.
        bool Cast(const Vector3& origin, const Vector3& dir, float maxDistance, float inflate,
                  RaycastHit& hit) const;
        // Whether the shapes are closer than `margin`, with the contact when they are.
        bool Touch(const Shape& other, float margin, Contact& out) const;
        // The same against the half-space below y = height.
        bool TouchGround(float height, float margin, Contact& out) const;
    };

protected:
    Collider() { isCollider_ = true; }
    // Subclasses call this from every shape setter.
    void ShapeChanged();
    virtual void BuildShape(const Matrix4x4& world, Shape& out) const = 0;

private:
    friend class Physics;
    friend class Transform;
    // Rebuilds the world shape if the transform or a setting changed since the last build.
    void RefreshShape() const;
    void RefreshShape(const Transform& own) const;  // the same, with the transform at hand

    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.f;

    mutable Shape shape_;
    mutable Matrix4x4 builtFrom_{0.f};
    mutable uint32_t shapeVersion_ = 0;
    mutable bool shapeDirty_ = true;

    // Physics-system bookkeeping while registered.
    bool registered_ = false;
    uint32_t serial_ = 0;                  // new for every registration; names the collider in pair keys
    uint64_t chainHash_ = 0;               // of the transform's parent chain, to notice re-parenting
    Rigidbody* body_ = nullptr;            // cleared by the system when that body leaves
    int32_t entryIndex_ = -1;              // its entry in the broadphase
    Physics* physics_ = nullptr;           // the system it is registered with
    Collider* nextOnTransform_ = nullptr;  // the transform's list of registered colliders
    bool syncQueued_ = false;              // waits in the list of what moved since the last sync
};

}  // namespace engine
