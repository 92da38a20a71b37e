#pragma once
// Plain records of the physics queries and notices. Their pointers are valid for the call
// that hands them out (the handler, or until the next frame for a query result); keep a
// Ref<Collider> to hold on to a collider longer.
#include "platform/Maths.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// A ray or sphere cast hit. `collider` is null for a hit on the physics system's ground plane.
struct RaycastHit {
    Vector3 point{0.f, 0.f, 0.f};   // on the surface of what was hit
    Vector3 normal{0.f, 0.f, 0.f};  // of that surface, unit length
    float distance = 0;             // along the ray (of the sphere's centre for a sphere cast)
    Collider* collider = nullptr;
};

struct ContactPoint {
    Vector3 point{0.f, 0.f, 0.f};
    Vector3 normal{0.f, 0.f, 0.f};  // from the other collider towards the receiving one
    float separation = 0;           // negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;  // null for the ground plane
};

// What a collision notice tells the receiving object about the other one. The ground plane
// is the other side with no collider, rigid body or object.
struct Collision {
    // The solver keeps one point per pair: the deepest one, or the middle of a resting face.
    static constexpr int kMaxContacts = 1;

    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Vector3 relativeVelocity{0.f, 0.f, 0.f};  // the other's velocity minus the receiver's
    int contactCount = 0;                     // 0 in exit notices
    ContactPoint contacts[kMaxContacts];
};

}  // namespace engine
