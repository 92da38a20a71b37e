#pragma once
// The physics of the current world: settings, queries and the fixed step.
//
// Each fixed step (after FixedUpdate): rigid bodies move by velocity, gravity and forces;
// the colliders are brought up to date with their transforms; a sort-and-sweep along z (the
// road runs along +z), one per pair of layers that can touch, finds the overlapping pairs; solid contacts of
// dynamic bodies are resolved; then enter and exit notices go out.
//
// Rules the game relies on:
//  - A trigger reports every collider it overlaps, rigid body or not (static triggers meet
//    objects that code moves). Solid pairs report collisions when at least one side has a
//    rigid body, kinematic included. Colliders of one rigid body never pair.
//  - Notices go to every component of both objects that declares the hook, disabled
//    behaviours included, and also to the rigid body's object when the collider sits on a
//    child of it. A pair whose collider is disabled, deactivated or destroyed is forgotten
//    without an exit notice.
//  - Queries see colliders where their transforms are now: moving a collider by code
//    between steps needs no sync call. A transform that moves (or whose parent moves) puts
//    its colliders on a list; a query or a step rebuilds the shapes of that list only.
//  - Casts and overlaps see triggers unless told otherwise (queriesHitTriggers, on by
//    default). A cast that starts inside a collider does not hit it.
//  - The ground plane (y = 0 on layer 7 by default) is solid below its height: dynamic bodies
//    rest on it, casts on its layer hit it (RaycastHit::collider null), and collision
//    notices with it have no other collider. It takes no part in trigger notices or overlaps.
//
// Simplifications: contacts carry one point; contacts change linear velocity only (friction
// of a touching body also slows its turning); turning inertia is that of a sphere around
// the body's colliders; boxes under a sheared (non-uniformly scaled and rotated) parent
// keep their own axes and scale.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Collider.h"
#include "platform/LayerMask.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Ray.h"
#include "platform/RaycastHit.h"
#include "platform/World.h"

namespace engine {

class Rigidbody;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics final : public FrameSystem {
public:
    Physics();
    ~Physics() override;

    // --- settings ----------------------------------------------------------------------
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);  // (0, -9.81, 0) by default
    static bool groundEnabled();
    static float groundHeight();
    static int groundLayer();
    static void SetGround(bool enabled, float height = 0.f, int layer = LayerMask::kGroundLayer);
    // Layers 0-31 all collide with each other until told otherwise; affects pairs (and so
    // notices), not queries. Numbers outside 0-31 are refused with an error in the log.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Slower impacts than this (m/s) don't bounce, so resting bodies stay at rest.
    static float bounceThreshold();
    static void SetBounceThreshold(float speed);

    // --- queries -----------------------------------------------------------------------
    // Directions need not be unit length; a zero direction or a negative distance finds
    // nothing. Result pointers are valid until the colliders are destroyed.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        LayerMask layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest hit on the asked layers.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity,
                        LayerMask layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        LayerMask layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first; with more hits than room, the nearest ones.
    static int RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                          float maxDistance = Mathf::Infinity,
                          LayerMask layerMask = LayerMask::kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray; hit.point is where it touches, hit.distance how far its
    // centre travelled. A negative radius counts as 0.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity,
                           LayerMask layerMask = LayerMask::kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching the sphere, into the caller's buffer: returns how many, at most its
    // size (the rest are left out). Ordered along z. Allocates nothing.
    static int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                             LayerMask layerMask = LayerMask::kEverything,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Brings every collider up to date with its transform now (queries and steps do it too).
    static void SyncTransforms();

    // --- frame system ------------------------------------------------------------------
    void OnFixedStep(float dt) override;
    void OnComponentDestroyed(Component* component) override;
    // Told by transforms and colliders: what changed waits for the next sync, which brings
    // only those colliders up to date.
    void QueueSync(Collider* collider) {
        if (collider->syncQueued_) return;
        collider->syncQueued_ = true;
        moved_.push_back(collider);
    }

private:
    friend class Collider;
    friend class Rigidbody;

    struct Entry {  // a registered collider, as the broadphase sees it
        Vector3 min{0.f}, max{0.f};
        Collider* collider = nullptr;
        Transform* transform = nullptr;  // the collider's, kept here to spare a lookup per sync
        Rigidbody* body = nullptr;
        uint32_t shapeVersion = 0;
        uint32_t changedAt = 0;  // the pair search (pairStep_) that first sees it as it is now
        uint32_t serial = 0;     // the collider's, so pairs are matched without visiting it
        uint32_t layerBit = 0;
        int layer = 0;
        bool trigger = false;
    };
    struct Pair {
        uint64_t key = 0;  // the two serials, lower first
        Collider* a = nullptr;
        Collider* b = nullptr;  // null: the ground plane
        int contact = -1;       // into contacts_; -1 for triggers
        bool trigger = false;
    };
    struct SolverContact {
        Rigidbody* a = nullptr;  // null: static
        Rigidbody* b = nullptr;
        Vector3 normal{0.f};  // from a towards b
        Vector3 point{0.f};
        float depth = 0;
        float friction = 0;
        float bounciness = 0;
        Vector3 velocityA{0.f}, velocityB{0.f};  // before solving, for the notices
        float normalImpulse = 0;
        Vector3 frictionImpulse{0.f};
        float targetSpeed = 0;
        bool solve = false;
    };
    enum class NoticeKind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    struct Notice {
        NoticeKind kind = NoticeKind::TriggerEnter;
        Ref<Collider> a, b;
        uint32_t serialA = 0, serialB = 0;
        bool ground = false;
        Vector3 normal{0.f}, point{0.f};
        float depth = 0;
        Vector3 velocityA{0.f}, velocityB{0.f};
    };

    static Physics& Instance();
    static Rigidbody* FindBody(const Collider* collider);

    void RegisterCollider(Collider* collider);
    void UnregisterCollider(Collider* collider);
    void RegisterBody(Rigidbody* body);
    void UnregisterBody(Rigidbody* body);
    void WakeAll();

    void Sync(bool step);
    void Integrate(float dt);
    void FindPairs();
    void TestPair(const Entry& first, const Entry& second);
    void AddContact(const Entry& first, const Entry* second, const Collider::Contact& contact);
    void Solve(float dt);
    void DiffPairs();
    static Collider* LiveCollider(const Ref<Collider>& ref, uint32_t serial);
    void Deliver(const Notice& notice);
    void Send(const Notice& notice, bool sideA, Collider* self, Collider* other);
    bool Cast(const Vector3& origin, const Vector3& direction, float inflate, float maxDistance,
              uint32_t mask, QueryTriggerInteraction triggers, RaycastHit& hit);
    bool CastGround(const Vector3& origin, const Vector3& dir, float maxDistance, float inflate,
                    RaycastHit& hit) const;
    bool SeesTriggers(QueryTriggerInteraction triggers) const;
    template <class Visit>
    void ForEachCandidate(const Vector3& min, const Vector3& max, uint32_t mask, bool triggers,
                          Visit&& visit);

    Vector3 gravity_{0.f, -9.81f, 0.f};
    bool groundEnabled_ = true;
    float groundHeight_ = 0.f;
    int groundLayer_ = LayerMask::kGroundLayer;
    bool queriesHitTriggers_ = true;
    float bounceThreshold_ = 2.f;
    uint32_t collisionMatrix_[32];  // bit j of row i: layers i and j collide

    std::vector<Entry> entries_;         // sorted by min.z after each sync; collider null: removed
    int deadEntries_ = 0;                // removed entries, dropped at the next sync
    std::vector<Collider*> moved_;       // colliders to bring up to date at the next sync
    std::vector<float> prefixMaxZ_;      // running maximum of max.z along entries_
    std::vector<uint32_t> byLayer_[32];  // indices into entries_ per layer, in sweep order
    bool orderDirty_ = false;
    std::vector<Rigidbody*> bodies_;
    // pairs_: the last step's pairs in key order, then (during a step) the ones kept from it;
    // staleRest_: the rest of the last step's; nextPairs_: the ones tested this step.
    std::vector<Pair> pairs_, nextPairs_, staleRest_;
    std::vector<uint32_t> changedSerials_;  // of the colliders changed since the last search, sorted
    uint32_t pairStep_ = 0;                 // pair searches so far
    bool retestAll_ = false;                // the layer matrix or a body changed: no pair is carried over
    std::vector<SolverContact> contacts_;
    std::vector<Notice> exits_, enters_;
    std::vector<Ref<Component>> receivers_;
    uint32_t nextSerial_ = 1;
};

}  // namespace engine
