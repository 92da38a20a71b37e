/*
 * Keeps a body's motion state and gathers what game code asks of it, without moving the transform
 * itself. Forces and torques add up in one sum per ForceMode, and move targets wait behind flags.
 * Enabling registers the body with the current World's Physics, and forces count only while
 * registered_ is set. Changes to motion, gravity or constraints also wake the body.
 */
#include "platform/Rigidbody.h"

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace engine {

Rigidbody::Rigidbody() { isRigidbody_ = true; }
Rigidbody::~Rigidbody() = default;

void Rigidbody::SetVelocity(const Vector3& velocity) {
    velocity_ = velocity;
    WakeUp();
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    angularVelocity_ = radiansPerSecond;
    WakeUp();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    // Written so that NaN, like a negative limit, ends up as 0.
    maxAngularVelocity_ = radiansPerSecond > 0.f ? radiansPerSecond : 0.f;
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::MovePosition(const Vector3& position) {
    // Only the target is stored, so position() still gives the old place and a second call
    // replaces the first target.
    movePosition_ = position;
    hasMovePosition_ = true;
    WakeUp();
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    moveRotation_ = glm::normalize(rotation);
    hasMoveRotation_ = true;
    WakeUp();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // The force is dropped, not kept for later, and the body is not woken.
    if (!registered_ || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            acceleration_ += force;
            break;
        case ForceMode::Impulse:
            impulse_ += force;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += force;
            break;
    }
    WakeUp();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!registered_ || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            angularVelocityChange_ += torque;
            break;
    }
    WakeUp();
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    AddForce(force, mode);
    // Torque is lever arm cross force, with the arm taken from the transform's position: (0, 10,
    // 0) applied 2 units along +x gives (0, 0, 20).
    AddTorque(glm::cross(position - this->position(), force), mode);
}

// The floor keeps the mass above zero, so its inverse stays finite. Unlike the gravity setter,
// this and the drag setters leave a sleeping body asleep.
void Rigidbody::SetMass(float mass) { mass_ = mass > 1e-7f ? mass : 1e-7f; }
void Rigidbody::SetDrag(float drag) { drag_ = drag > 0.f ? drag : 0.f; }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = drag > 0.f ? drag : 0.f; }

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    WakeUp();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again must not wipe the velocity and the gathered forces below.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    // Either way the body starts its new life at rest with nothing pending: a kinematic
    // body's velocity is only a measure of how code moved it.
    velocity_ = angularVelocity_ = Vector3(0.f);
    force_ = acceleration_ = impulse_ = velocityChange_ = Vector3(0.f);
    torque_ = angularAcceleration_ = angularImpulse_ = angularVelocityChange_ = Vector3(0.f);
    if (registered_) {
        lastPosition_ = transform()->position();
        lastRotation_ = transform()->rotation();
    }
    WakeUp();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    WakeUp();
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    // The count restarts too, so still steps from before the wake do not carry over.
    stillSteps_ = 0;
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    sleeping_ = true;
    // Assigned directly, since SetVelocity would wake the body again.
    velocity_ = angularVelocity_ = Vector3(0.f);
}

// One factor per world axis, 0 where frozen: FreezePositionY alone gives (1, 0, 1).
Vector3 Rigidbody::LinearMask() const {
    return {HasConstraint(constraints_, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
            HasConstraint(constraints_, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
            HasConstraint(constraints_, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f};
}

Vector3 Rigidbody::AngularMask() const {
    return {HasConstraint(constraints_, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
            HasConstraint(constraints_, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
            HasConstraint(constraints_, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f};
}

void Rigidbody::OnEnable() { World::Current().System<Physics>().RegisterBody(this); }

void Rigidbody::OnDisable() {
    if (!registered_) return;
    // Looked up by pointer, as the system may be absent here; then there is nothing to unregister
    // from.
    if (Physics* physics = World::Current().FindSystem<Physics>()) physics->UnregisterBody(this);
}

}  // namespace engine
