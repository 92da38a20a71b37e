// The solver: rigid bodies moved by their velocities and forces, then their contacts resolved
// (velocities, then positions), and bodies that stay still put to sleep.
#include <algorithm>
#include <cmath>

#include "platform/Physics.h"
#include "platform/PortableMaths.h"
#include "platform/Rigidbody.h"
#include "platform/Transform.h"

namespace engine {
namespace {

// Overlap left alone by the position correction, so a body resting on something keeps its
// contact (the broadphase's contact offset is larger) while the solver nudges it.
constexpr float kSlop = 0.005f;
// Applied to the overlap beyond kSlop. For a lone contact 0.015 deep, the excess of 0.010 shrinks
// to 0.006, 0.0036 and 0.00216 over the three iterations, so deep overlaps ease out over several
// steps.
constexpr float kPositionCorrection = 0.4f;  // per iteration
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A dynamic body slower than this (linear m/s and angular rad/s) for kSleepSteps steps sleeps.
constexpr float kSleepSpeed = 0.05f;
// The steps must be consecutive; one faster step starts the count again.
constexpr int kSleepSteps = 25;

// Null stands for a side without a body, which is as immovable here as a kinematic one.
bool Dynamic(const Rigidbody* b) { return b && !b->isKinematic(); }

}  // namespace

// Turns forces and requested moves into new velocities and transforms. Velocity is updated before
// position, so a step moves by the new velocity. dt must be above zero, as kinematic velocities
// are divided by it.
void Physics::Integrate(float dt) {
    for (Rigidbody* b : bodies_) {
        Transform* t = b->transform();
        const Vector3 position = t->position();
        const Quaternion rotation = t->rotation();
        b->shift_ = Vector3(0.f);
        b->touched_ = false;
        const bool movePosition = b->hasMovePosition_, moveRotation = b->hasMoveRotation_;
        // A requested move lasts one step: it is copied to locals and cleared before the branches,
        // so each path uses it up.
        b->hasMovePosition_ = b->hasMoveRotation_ = false;

        if (b->isKinematic_) {
            const Vector3 target = movePosition ? b->movePosition_ : position;
            const Quaternion turnTo = moveRotation ? b->moveRotation_ : rotation;
            if (movePosition || moveRotation) t->SetPositionAndRotation(target, turnTo);
            // Its velocity is how code moved it, for the bodies it pushes and for notices.
            b->velocity_ = (target - b->lastPosition_) / dt;
            // A quaternion and its negative are the same rotation, so flipping a negative w picks
            // the shorter way: a turn of 270 degrees reads as 90 the other way.
            Quaternion turn = turnTo * glm::inverse(b->lastRotation_);
            if (turn.w < 0.f) turn = -turn;
            const Vector3 axis(turn.x, turn.y, turn.z);
            const float sinHalf = glm::length(axis);
            // The vector part's length is the sine of half the angle. A turn of 90 degrees in 0.02
            // s has a half angle of 0.785, giving 1.571 / 0.02 = 78.5 rad/s. A tiny turn has no
            // usable axis and counts as none.
            b->angularVelocity_ = sinHalf > 1e-7f
                                      ? axis / sinHalf * (2.f * portable::Atan2(sinHalf, turn.w) / dt)
                                      : Vector3(0.f);
            continue;
        }
        if (b->sleeping_) {
            // Solve stored this pose at the end of the last step, so an exact match means nothing
            // has moved the sleeper since.
            if (!movePosition && !moveRotation && position == b->lastPosition_ &&
                rotation == b->lastRotation_)
                continue;
            b->WakeUp();  // moved by code
        }

        const float invMass = 1.f / b->mass_;
        // Impulses and velocity changes count in full, forces and accelerations by dt. For a 2 kg
        // body, an impulse of 4 adds 2 m/s, while a force of 4 over 0.02 s adds 0.04.
        Vector3 v = b->velocity_ + b->impulse_ * invMass + b->velocityChange_;
        v += (b->force_ * invMass + b->acceleration_ + (b->useGravity_ ? gravity_ : Vector3(0.f))) * dt;
        // Dividing keeps the factor between 0 and 1 for any drag of zero or more. Drag 100 at 0.02
        // s leaves a third of the speed, where 1 - drag * dt would give -1 and reverse it.
        v *= 1.f / (1.f + b->drag_ * dt);
        v *= b->LinearMask();

        // The inertia of a solid sphere with the bounding radius, so a single number serves every
        // axis whatever the real shape.
        const float invInertia = 1.f / (0.4f * b->mass_ * b->boundRadius_ * b->boundRadius_);
        Vector3 w = b->angularVelocity_ + b->angularImpulse_ * invInertia + b->angularVelocityChange_;
        w += (b->torque_ * invInertia + b->angularAcceleration_) * dt;
        w *= 1.f / (1.f + b->angularDrag_ * dt);
        const float spin = glm::length(w);
        if (spin > b->maxAngularVelocity_) w *= b->maxAngularVelocity_ / spin;
        w *= b->AngularMask();

        // These add up between steps and have now been spent; left in place they would act again
        // next step.
        b->force_ = b->acceleration_ = b->impulse_ = b->velocityChange_ = Vector3(0.f);
        b->torque_ = b->angularAcceleration_ = b->angularImpulse_ = b->angularVelocityChange_ = Vector3(0.f);
        b->velocity_ = v;
        b->angularVelocity_ = w;

        const Vector3 newPosition = movePosition ? b->movePosition_ : position + v * dt;
        Quaternion newRotation = rotation;
        const float turnRate = glm::length(w);
        if (moveRotation) {
            newRotation = b->moveRotation_;
        } else if (turnRate > 0.f) {
            // Multiplying on the left turns about a world axis, and normalizing stops rounding
            // errors from building up over many steps.
            newRotation = glm::normalize(portable::AngleAxis(turnRate * dt, w / turnRate) * rotation);
        }
        if (newPosition != position || newRotation != rotation)
            t->SetPositionAndRotation(newPosition, newRotation);
    }
}
// Resolves contacts by repeated small impulses, each contact seeing what the others have just
// done. Velocities are settled first, then overlaps through shift_, and only at the end are
// transforms written. Integrate must have run first, since it resets shift_.
void Physics::Solve(float dt) {
    // Zero means immovable, which covers a missing body, a kinematic one and a sleeper.
    auto invMass = [](const Rigidbody* b) { return Dynamic(b) && !b->sleeping_ ? 1.f / b->mass_ : 0.f; };
    auto velocity = [](const Rigidbody* b) { return b ? b->velocity_ : Vector3(0.f); };
    auto push = [](Rigidbody* b, const Vector3& dv) {
        if (b) b->velocity_ += dv * b->LinearMask();
    };

    for (SolverContact& c : contacts_) {
        c.solve = (Dynamic(c.a) || Dynamic(c.b)) && c.depth > 0.f;
        if (!c.solve) continue;
        // The normal points from a to b, so a negative value means the two are closing.
        const float approach = glm::dot(c.velocityB - c.velocityA, c.normal);
        // Something moving into a sleeping body wakes it. Only a sleeper is woken: a body
        // resting on something approaches it by one step of gravity every step, and waking
        // it for that would keep it from ever falling asleep.
        if (approach < -kSleepSpeed) {
            // Waking comes before the iterations, so that invMass already counts the woken body as
            // movable.
            if (Dynamic(c.a) && c.a->sleeping_) c.a->WakeUp();
            if (Dynamic(c.b) && c.b->sleeping_) c.b->WakeUp();
        }
        // Fixed once from the speed before solving, because the iterations change it. Closing at 4
        // m/s with bounciness 0.5 aims for 2 m/s apart; below the threshold the aim is zero, so
        // resting bodies do not jitter.
        c.targetSpeed = approach < -bounceThreshold_ ? -c.bounciness * approach : 0.f;
    }

    for (int iteration = 0; iteration < kVelocityIterations; ++iteration) {
        for (SolverContact& c : contacts_) {
            if (!c.solve) continue;
            const float wa = invMass(c.a), wb = invMass(c.b);
            if (wa + wb <= 0.f) continue;
            const Vector3& n = c.normal;
            const float speed = glm::dot(velocity(c.b) - velocity(c.a), n);
            // The running total is clamped, not the single change, so an iteration may take back
            // earlier push but the contact never pulls. From a total of 3, a change of -1 leaves
            // 2, and one of -5 leaves 0.
            const float total = std::max(c.normalImpulse + (c.targetSpeed - speed) / (wa + wb), 0.f);
            const float j = total - c.normalImpulse;
            c.normalImpulse = total;
            // Equal and opposite impulses, shared by inverse mass. Masses 1 and 3 closing at 4 m/s
            // without bounce get j = 3, changing their speeds by 3 and 1.
            push(c.a, -n * (j * wa));
            push(c.b, n * (j * wb));

            // Read again because the normal push has just changed both velocities.
            const Vector3 relative = velocity(c.b) - velocity(c.a);
            const Vector3 slide = relative - n * glm::dot(relative, n);
            if (glm::dot(slide, slide) < 1e-12f) continue;
            Vector3 friction = c.frictionImpulse - slide / (wa + wb);
            // Friction in total may not exceed the coefficient times the normal impulse so far.
            // With 0.5 and an impulse of 3 the limit is 1.5, so a wanted 2 is scaled down to that.
            const float limit = c.friction * c.normalImpulse;
            const float magnitude = glm::length(friction);
            if (magnitude > limit) friction *= limit / magnitude;
            const Vector3 jt = friction - c.frictionImpulse;
            c.frictionImpulse = friction;
            push(c.a, -jt * wa);
            push(c.b, jt * wb);
        }
    }

    // Overlap is removed by shifting positions without touching velocities, so pushing bodies
    // apart adds no speed.
    for (int iteration = 0; iteration < kPositionIterations; ++iteration) {
        for (SolverContact& c : contacts_) {
            if (!c.solve) continue;
            const float wa = invMass(c.a), wb = invMass(c.b);
            if (wa + wb <= 0.f) continue;
            const Vector3 shiftA = c.a ? c.a->shift_ : Vector3(0.f);
            const Vector3 shiftB = c.b ? c.b->shift_ : Vector3(0.f);
            // The overlap left after the shifts so far, including those from other contacts: 0.02
            // deep with b moved 0.004 along the normal leaves 0.016.
            const float depth = c.depth - glm::dot(shiftB - shiftA, c.normal);
            if (depth <= kSlop) continue;
            const float correction = (depth - kSlop) * kPositionCorrection / (wa + wb);
            if (c.a && wa > 0.f) c.a->shift_ -= c.normal * (correction * wa) * c.a->LinearMask();
            if (c.b && wb > 0.f) c.b->shift_ += c.normal * (correction * wb) * c.b->LinearMask();
        }
    }

    for (SolverContact& c : contacts_) {
        if (!c.solve || c.normalImpulse <= 0.f) continue;
        // Contacts don't turn bodies, but rubbing against something stops them spinning.
        const float damping = 1.f / (1.f + 10.f * c.friction * dt);
        // A body is damped once for each pressing contact. Friction 0.5 at 0.02 s gives 1 / 1.1,
        // about 0.91 of the spin per contact.
        for (Rigidbody* b : {c.a, c.b})
            if (Dynamic(b) && !b->sleeping_) {
                b->angularVelocity_ *= damping;
                b->touched_ = true;
            }
    }

    for (Rigidbody* b : bodies_) {
        Transform* t = b->transform();
        if (!b->isKinematic_ && !b->sleeping_) {
            if (b->shift_ != Vector3(0.f)) t->SetPosition(t->position() + b->shift_);
            const bool still = glm::dot(b->velocity_, b->velocity_) < kSleepSpeed * kSleepSpeed &&
                               glm::dot(b->angularVelocity_, b->angularVelocity_) < kSleepSpeed * kSleepSpeed;
            if (!still) {
                b->stillSteps_ = 0;
            } else if (++b->stillSteps_ >= kSleepSteps) {
                b->Sleep();
            }
        }
        // Recorded for every body after the shift is applied. Integrate compares against it to
        // notice sleepers moved by code and to derive kinematic velocities, so recording it
        // earlier would make the solver's own shift look like such a move.
        b->lastPosition_ = t->position();
        b->lastRotation_ = t->rotation();
    }
}

}  // namespace engine
