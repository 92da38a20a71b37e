#pragma once
// A navigation agent on flat ground: it walks its object straight toward the destination at
// its speed each frame, on the ground plane (height is left alone), and halts within
// stoppingDistance. Like a real agent it computes the path asynchronously: pathPending is
// true for the frame the destination was set, and the agent starts walking the frame after.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Maths.h"

namespace engine {

class NavMeshAgent : public Behaviour {
public:
    // --- path ------------------------------------------------------------------------------
    // False (and nothing changes) when the agent is disabled or inactive, or the point is not
    // finite: the caller retries later.
    bool SetDestination(const Vector3& target);
    // Forgets the destination; the agent stands.
    void ResetPath();
    bool hasPath() const { return hasPath_; }
    Vector3 destination() const { return destination_; }
    bool pathPending() const;
    // Ground distance left to the destination; 0 without a path. While the path is pending it
    // is the straight distance the new path will have.
    float remainingDistance() const;

    // --- motion ----------------------------------------------------------------------------
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    float speed() const { return speed_; }
    void SetSpeed(float speed);  // negative counts as 0
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);  // negative counts as 0
    // Whether the agent turns its object to face the way it walks.
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool update) { updateRotation_ = update; }
    // How fast the agent moved its object in the last frame (zero when it stood).
    Vector3 velocity() const { return velocity_; }
    // Places the object at once, keeping the destination.
    void Warp(const Vector3& position);

    // --- hooks -----------------------------------------------------------------------------
    void Update();
    void OnDisable();

private:
    Vector3 destination_{0.f, 0.f, 0.f};
    Vector3 velocity_{0.f, 0.f, 0.f};
    float speed_ = 3.5f;
    float stoppingDistance_ = 0.f;
    int64_t pendingFrame_ = -1;  // the frame the destination was set
    bool hasPath_ = false;
    bool isStopped_ = false;
    bool updateRotation_ = true;
};

}  // namespace engine
