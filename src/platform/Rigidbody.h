#pragma once
// A rigid body: the physics step moves its object by velocity, gravity and forces, and its
// colliders (on the object and on children without a body of their own) push against the
// ground plane and other colliders. A kinematic body is moved by code or MovePosition only;
// it pushes dynamic bodies and is never pushed.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Maths.h"

namespace engine {

enum class ForceMode {
    Force,           // mass × distance / time², spread over the step
    Acceleration,    // distance / time², spread over the step, mass ignored
    Impulse,         // mass × distance / time, at once
    VelocityChange,  // distance / time, at once, mass ignored
};

// World axes the body may not move along or turn about.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;
    // The component as a Rigidbody, or null: dynamic_cast's answer, without the search.
    static Rigidbody* From(Component* c) {
        return c && c->isRigidbody_ ? static_cast<Rigidbody*>(c) : nullptr;
    }

    // --- motion --------------------------------------------------------------------------
    // For a kinematic body: how fast code moved it over the last step.
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const { return angularVelocity_; }  // radians per second
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    Vector3 position() const;
    Quaternion rotation() const;
    // Moves the body at the next physics step (a kinematic body's velocity then shows the move).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Forces are applied at the next physics step; kinematic and inactive bodies ignore them.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: also turns the body about its position.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

    // --- settings ------------------------------------------------------------------------
    float mass() const { return mass_; }
    void SetMass(float mass);  // at least 1e-7
    float drag() const { return drag_; }
    void SetDrag(float drag);  // at least 0
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);  // at least 0
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    // A body that has barely moved for a while sleeps until something touches or pushes it.
    bool IsSleeping() const { return sleeping_; }
    void WakeUp();
    void Sleep();

    // --- hooks ---------------------------------------------------------------------------
    void OnEnable();
    void OnDisable();

private:
    friend class Physics;
    Vector3 LinearMask() const;
    Vector3 AngularMask() const;

    Vector3 velocity_{0.f, 0.f, 0.f};
    Vector3 angularVelocity_{0.f, 0.f, 0.f};
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    // Pending until the next step.
    Vector3 force_{0.f, 0.f, 0.f};  // mass × acceleration over the step
    Vector3 acceleration_{0.f, 0.f, 0.f};
    Vector3 impulse_{0.f, 0.f, 0.f};  // velocity change × mass
    Vector3 velocityChange_{0.f, 0.f, 0.f};
    Vector3 torque_{0.f, 0.f, 0.f};
    Vector3 angularAcceleration_{0.f, 0.f, 0.f};
    Vector3 angularImpulse_{0.f, 0.f, 0.f};
    Vector3 angularVelocityChange_{0.f, 0.f, 0.f};
    Vector3 movePosition_{0.f, 0.f, 0.f};
    Quaternion moveRotation_{1.f, 0.f, 0.f, 0.f};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;

    // Physics-system bookkeeping while registered.
    bool registered_ = false;
    bool sleeping_ = false;
    int stillSteps_ = 0;
    float boundRadius_ = 0.5f;             // of its colliders, for the turning inertia
    Vector3 lastPosition_{0.f, 0.f, 0.f};  // where the last step left it
    Quaternion lastRotation_{1.f, 0.f, 0.f, 0.f};
    Vector3 shift_{0.f, 0.f, 0.f};  // the solver's push this step
    bool touched_ = false;          // in a solid contact this step
};

}  // namespace engine
