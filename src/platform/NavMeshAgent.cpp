/*
 * Moves an object in a straight line over the ground plane towards a destination. SetDestination
 * stores the goal and the frame number, and Update takes steps from the next frame on until the
 * stopping distance is reached. Height plays no part in distances or steps. velocity_ reports the
 * movement of the latest update.
 */
#include "platform/NavMeshAgent.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace engine {

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The ground-plane offset from `from` to `to`.
Vector3 GroundOffset(const Vector3& from, const Vector3& to) {
    return Vector3(to.x - from.x, 0.f, to.z - from.z);
}
}  // namespace

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // A refused target leaves any earlier path in place.
    if (!isActiveAndEnabled() || !Finite(target)) return false;
    destination_ = target;
    hasPath_ = true;
    pendingFrame_ = Time::frameCount();
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    pendingFrame_ = -1;
    velocity_ = Vector3(0.f);
}

// True only during the frame of the SetDestination call, and Update doesn't move the agent while
// it holds.
bool NavMeshAgent::pathPending() const { return hasPath_ && pendingFrame_ == Time::frameCount(); }

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0.f;
    return glm::length(GroundOffset(transform()->position(), destination_));
}

// The path is kept, so clearing the flag resumes the walk.
void NavMeshAgent::SetIsStopped(bool stopped) {
    isStopped_ = stopped;
    if (stopped) velocity_ = Vector3(0.f);
}

// NaN, infinite and negative speeds all become 0, which holds the agent still.
void NavMeshAgent::SetSpeed(float speed) { speed_ = std::isfinite(speed) && speed > 0.f ? speed : 0.f; }

void NavMeshAgent::SetStoppingDistance(float distance) {
    stoppingDistance_ = std::isfinite(distance) && distance > 0.f ? distance : 0.f;
}

// The destination survives, so an agent with a path walks on from the new place.
void NavMeshAgent::Warp(const Vector3& position) {
    if (!Finite(position)) return;
    transform()->SetPosition(position);
    velocity_ = Vector3(0.f);
}

void NavMeshAgent::Update() {
    // Cleared first so that every early return below reports standing still.
    velocity_ = Vector3(0.f);
    if (!hasPath_ || isStopped_ || pathPending()) return;
    const float dt = Time::deltaTime();
    if (dt <= 0.f) return;
    Transform* t = transform();
    const Vector3 position = t->position();
    const Vector3 offset = GroundOffset(position, destination_);
    const float distance = glm::length(offset);
    // With a stopping distance of 0 or more, this also keeps a zero distance from reaching the
    // division below.
    if (distance <= stoppingDistance_) return;
    // Never walks past the point where it would stop.
    const float step = std::fmin(speed_ * dt, distance - stoppingDistance_);
    if (step <= 0.f) return;
    const Vector3 direction = offset / distance;
    t->SetPosition(position + direction * step);
    if (updateRotation_) t->SetRotation(Quat::LookRotation(direction, Vec3::up));
    // Uses the step really taken: with speed 4, dt 0.5, distance 5 and stopping distance 4, the
    // step is 1, not 2, and the reported speed is 2.
    velocity_ = direction * (step / dt);
}

void NavMeshAgent::OnDisable() {
    // A disabled agent forgets its path, so a re-enabled one stands until told where to go.
    ResetPath();
}

}  // namespace engine
