/*
 * Steps rigid bodies at a fixed rate, finds which colliders touch, pushes solids apart, tells
 * components about contacts that begin or end, and answers ray, sphere-cast and overlap queries.
 * Each collider has an entry in one list sorted by the low z edge of its bounds; Sync brings that
 * list up to date, and both the pair sweeps and the queries rely on its order. A step moves the
 * bodies, syncs, collects pairs and contacts, solves them, and compares the pairs with those of
 * the step before. Notices go out last, so handlers run when the solver is done and may move,
 * disable or destroy things. Queries sync for themselves, so they see moves made since the last
 * step.
 */
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/GameObject.h"
#include "platform/HookGuard.h"
#include "platform/Log.h"
#include "platform/Rigidbody.h"
#include "platform/Transform.h"

namespace engine {
namespace {

// Takes the place of a serial for the ground, which has no Collider. It is the largest value, so
// the ground is always the second half of a pair key, and RegisterCollider never hands it out.
constexpr uint32_t kGroundSerial = 0xFFFFFFFFu;
// Solid pairs closer than this count as touching, so a body resting on something keeps
// its contact (and sends no exit/enter flicker) while the solver nudges it.
constexpr float kContactOffset = 0.01f;
// Overlap left alone by the position correction, for the same reason.
constexpr float kSlop = 0.005f;
constexpr float kPositionCorrection = 0.4f;  // per iteration
// Each pass visits all contacts once, so a push at one contact reaches its neighbours in a pile
// only over several passes.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// The ground has no collider to take friction from, so AddContact averages this with the other
// side's: a collider with 0.4 slides on the ground with 0.5.
constexpr float kGroundFriction = 0.6f;
// A dynamic body slower than this (linear m/s and angular rad/s) for kSleepSteps steps sleeps.
constexpr float kSleepSpeed = 0.05f;
// Counted in steps, not seconds: with a step of 0.02 s a body has to be still for half a second.
constexpr int kSleepSteps = 25;
// An infinite ray is cut here so that its bounds stay finite.
constexpr float kMaxReach = 1e6f;

// Callers pass the lower serial first, so a pair has one key whichever way it was found: serials 3
// and 7 give 0x0000000300000007.
uint64_t PairKey(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }

// Mixes the addresses of a transform and all its ancestors in order. Sync compares the result with
// the stored one to notice re-parenting, and runs the costlier FindBody only when it differs.
uint64_t ChainHash(const Transform* t) {
    uint64_t h = 1469598103934665603ull;
    for (; t; t = t->parent()) {
        h ^= static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t));
        h *= 1099511628211ull;
    }
    return h;
}

// Null, which stands for a static collider or the ground, counts as not dynamic, so callers need
// no check of their own.
bool Dynamic(const Rigidbody* b) { return b && !b->isKinematic(); }

bool FiniteVector(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// All bits set means that every layer meets every other until IgnoreLayerCollision says otherwise.
// The reserved sizes are starting capacities, not limits.
Physics::Physics() {
    for (uint32_t& row : collisionMatrix_) row = 0xFFFFFFFFu;
    entries_.reserve(256);
    prefixMaxZ_.reserve(256);
    moved_.reserve(256);
    bodies_.reserve(64);
    pairs_.reserve(256);
    nextPairs_.reserve(256);
    contacts_.reserve(128);
    exits_.reserve(64);
    enters_.reserve(64);
    receivers_.reserve(16);
}

// Colliders may already be gone when the world tears down: nothing here touches them.
Physics::~Physics() = default;

// The instance belongs to the current world, so the static functions act on whichever world is
// current when they are called.
Physics& Physics::Instance() { return World::Current().System<Physics>(); }

// --- settings ------------------------------------------------------------------------------

Vector3 Physics::gravity() { return Instance().gravity_; }
// Sleeping bodies skip gravity in Integrate, so without the wake-up they would ignore the new
// value.
void Physics::SetGravity(const Vector3& gravity) {
    Physics& p = Instance();
    p.gravity_ = gravity;
    p.WakeAll();
}
bool Physics::groundEnabled() { return Instance().groundEnabled_; }
float Physics::groundHeight() { return Instance().groundHeight_; }
int Physics::groundLayer() { return Instance().groundLayer_; }

// A layer outside 0-31 leaves all three settings as they were, since the layer is used as a row
// index and a shift into the 32 by 32 matrix. Bodies are woken because the floor they sleep on may
// have moved or gone.
void Physics::SetGround(bool enabled, float height, int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Ground plane layer must be 0-31, not " + std::to_string(layer));
        return;
    }
    Physics& p = Instance();
    p.groundEnabled_ = enabled;
    p.groundHeight_ = height;
    p.groundLayer_ = layer;
    p.WakeAll();
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("IgnoreLayerCollision takes layers 0-31, not " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return;
    }
    // Both rows are written so that the matrix stays symmetric: ignoring 3 and 5 clears bit 5 of
    // row 3 and bit 3 of row 5. FindPairs reads only the row of the lower layer and TestPair only
    // that of its first entry, so a one-sided change would give answers that depend on the order.
    // The wake-up lets a body fall when its support is now ignored.
    Physics& p = Instance();
    if (ignore) {
        p.collisionMatrix_[layerA] &= ~(1u << layerB);
        p.collisionMatrix_[layerB] &= ~(1u << layerA);
    } else {
        p.collisionMatrix_[layerA] |= 1u << layerB;
        p.collisionMatrix_[layerB] |= 1u << layerA;
    }
    p.WakeAll();
}

// Layers out of range give false without a log entry, unlike the setter.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (Instance().collisionMatrix_[layerA] & (1u << layerB)) == 0;
}

bool Physics::queriesHitTriggers() { return Instance().queriesHitTriggers_; }
void Physics::SetQueriesHitTriggers(bool hit) { Instance().queriesHitTriggers_ = hit; }
float Physics::bounceThreshold() { return Instance().bounceThreshold_; }
// Written so that NaN ends up as 0 too. With 0, any closing speed bounces according to the
// bounciness.
void Physics::SetBounceThreshold(float speed) { Instance().bounceThreshold_ = speed > 0.f ? speed : 0.f; }

void Physics::WakeAll() {
    for (Rigidbody* b : bodies_) b->WakeUp();
}

// --- registration --------------------------------------------------------------------------

Rigidbody* Physics::FindBody(const Collider* collider) {
    // Goes from the collider's own object upwards, so the nearest registered body wins. The
    // registered_ test matters to UnregisterBody, which clears that flag first and then calls this
    // to find the next body further up.
    for (GameObject* go = collider->gameObject(); go; go = go->parentObject())
        for (const auto& c : go->components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->registered_ && !body->IsDestroyed())
                return body;
    return nullptr;
}

// Gives the collider a fresh serial on every registration, which is how LiveCollider tells a
// notice about an earlier registration from a current one. The entry goes to the end of the list
// out of order; orderDirty_ makes the next Sync sort it in.
void Physics::RegisterCollider(Collider* c) {
    if (c->registered_) return;
    c->registered_ = true;
    c->serial_ = nextSerial_++;
    // After 0xFFFFFFFE the count starts again at 1, so no collider gets the ground's serial.
    if (nextSerial_ == kGroundSerial) nextSerial_ = 1;
    c->shapeDirty_ = true;
    c->RefreshShape();
    c->body_ = FindBody(c);
    c->chainHash_ = ChainHash(c->transform());
    c->physics_ = this;
    // Puts the collider at the head of a linked list threaded through the colliders of one
    // transform; UnregisterCollider takes it out again.
    c->nextOnTransform_ = c->transform()->colliders_;
    c->transform()->colliders_ = c;
    c->entryIndex_ = static_cast<int32_t>(entries_.size());
    Entry e;
    e.min = c->shape_.aabbMin;
    e.max = c->shape_.aabbMax;
    e.collider = c;
    e.transform = c->transform();
    // The entry holds copies of body, layer and trigger flag, which sweeps and queries read in
    // place of the collider's own. They change only when Sync works through a collider queued in
    // moved_, or when a body is registered or unregistered.
    e.body = c->body_;
    e.shapeVersion = c->shapeVersion_;
    e.layer = c->gameObject()->layer();
    e.layerBit = 1u << e.layer;
    e.trigger = c->isTrigger_;
    entries_.push_back(e);
    orderDirty_ = true;
    if (c->body_) c->body_->WakeUp();
}

// Undoes RegisterCollider and leaves no pointer to the collider in entries_, moved_ or pairs_. No
// exit notice is sent for its pairs. A second call does nothing.
void Physics::UnregisterCollider(Collider* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    // Walks the links rather than the nodes, so removing the head needs no special case.
    for (Collider** link = &c->transform()->colliders_; *link; link = &(*link)->nextOnTransform_)
        if (*link == c) {
            *link = c->nextOnTransform_;
            break;
        }
    c->nextOnTransform_ = nullptr;
    if (c->entryIndex_ >= 0) {
        // The slot is only emptied, because erasing it would shift the entries behind it and make
        // their entryIndex_ wrong. The next Sync removes it, which is why every sweep and query
        // has to come after a Sync.
        entries_[static_cast<size_t>(c->entryIndex_)].collider = nullptr;
        ++deadEntries_;
        c->entryIndex_ = -1;
    }
    // Sync looks up each queued collider by its entryIndex_, now -1, so it must not stay in the
    // queue.
    if (c->syncQueued_) {
        c->syncQueued_ = false;
        std::erase(moved_, c);
    }
    orderDirty_ = true;
    // Forget its pairs without a word; whatever rested on it must notice it is gone.
    std::erase_if(pairs_, [c](const Pair& p) {
        // The predicate also wakes the other side as it drops a pair. Erasing keeps the remaining
        // pairs in key order, which the merge in DiffPairs needs.
        if (p.a != c && p.b != c) return false;
        Collider* other = p.a == c ? p.b : p.a;
        if (other && other->body_) other->body_->WakeUp();
        return true;
    });
    // Its own body may have been resting on this collider, so it has to be simulated again.
    if (c->body_) c->body_->WakeUp();
    c->body_ = nullptr;
}

void Physics::RegisterBody(Rigidbody* b) {
    if (b->registered_) return;
    b->registered_ = true;
    bodies_.push_back(b);
    Transform* t = b->transform();
    // Starting from the current pose keeps the first step from taking the distance to some older
    // pose for movement, which would give a kinematic body a false velocity.
    b->lastPosition_ = t->position();
    b->lastRotation_ = t->rotation();
    b->WakeUp();
    // Colliders already registered on its object and below now move with it.
    for (Entry& e : entries_) {
        Collider* c = e.collider;
        // Asks FindBody instead of assigning b, because another body between this collider and b
        // is nearer and keeps it.
        if (c && c->transform()->IsChildOf(t)) e.body = c->body_ = FindBody(c);
    }
}

// The flag is cleared before the colliders are handed on, so FindBody passes over b. They go to
// the next body further up, or become static when there is none.
void Physics::UnregisterBody(Rigidbody* b) {
    if (!b->registered_) return;
    b->registered_ = false;
    std::erase(bodies_, b);
    for (Entry& e : entries_)
        if (e.collider && e.collider->body_ == b) e.body = e.collider->body_ = FindBody(e.collider);
    // Contacts hold plain pointers to bodies, so they are nulled here lest they outlive the body.
    for (SolverContact& c : contacts_) {
        if (c.a == b) c.a = nullptr;
        if (c.b == b) c.b = nullptr;
    }
}

// Components that are neither collider nor body are ignored, and both unregister calls do nothing
// when the component was not registered.
void Physics::OnComponentDestroyed(Component* component) {
    if (auto* c = dynamic_cast<Collider*>(component)) {
        UnregisterCollider(c);
    } else if (auto* b = dynamic_cast<Rigidbody*>(component)) {
        UnregisterBody(b);
    }
}

// --- sync ----------------------------------------------------------------------------------


void Physics::Sync(bool step) {
    // Brings entries_ into line with the scene: drops emptied slots, refreshes queued colliders,
    // restores the z order and rebuilds prefixMaxZ_. With step set it also measures the bodies for
    // Integrate. Sorting is skipped when no bounds changed and nothing was added or removed.
    bool changed = orderDirty_;
    if (deadEntries_ > 0) {
        std::erase_if(entries_, [](const Entry& e) { return e.collider == nullptr; });
        // Erasing shifts the entries, so the indices are renumbered before the loop below uses
        // them.
        for (size_t i = 0; i < entries_.size(); ++i) entries_[i].collider->entryIndex_ = static_cast<int32_t>(i);
        deadEntries_ = 0;
        changed = true;
    }
    // Only what moved or changed since the last sync; the list may grow while it is worked
    // through (nothing here moves a transform, but be safe), so index it.
    for (size_t k = 0; k < moved_.size(); ++k) {
        Collider* c = moved_[k];
        // Cleared before the refresh, so a change made during it can queue the collider again and
        // the loop will reach it.
        c->syncQueued_ = false;
        Entry& e = entries_[static_cast<size_t>(c->entryIndex_)];
        c->RefreshShape(*e.transform);
        // Re-parenting keeps the world matrix but may change which body a collider rides on.
        const uint64_t chain = ChainHash(e.transform);
        if (chain != c->chainHash_) {
            c->chainHash_ = chain;
            c->body_ = FindBody(c);
        }
        // Only the bounds affect the sort order. Layer, trigger flag and body are copied below
        // without asking for a new sort.
        if (c->shapeVersion_ != e.shapeVersion) {
            e.shapeVersion = c->shapeVersion_;
            e.min = c->shape_.aabbMin;
            e.max = c->shape_.aabbMax;
            changed = true;
        }
        e.body = c->body_;
        e.layer = c->gameObject()->layer();
        e.layerBit = 1u << e.layer;
        e.trigger = c->isTrigger_;
    }
    moved_.clear();
    if (step) {
        // The radius is half the diagonal of the body's largest collider box: a box of 2 by 2 by 1
        // has a diagonal of 3 and gives 1.5. A body without colliders gets 0.5, because Integrate
        // divides by the square of the radius.
        for (Rigidbody* b : bodies_) b->boundRadius_ = 0.f;
        for (const Entry& e : entries_)
            if (e.body) e.body->boundRadius_ = std::max(e.body->boundRadius_, glm::length(e.max - e.min) * 0.5f);
        for (Rigidbody* b : bodies_)
            if (b->boundRadius_ <= 0.f) b->boundRadius_ = 0.5f;
    }
    if (!changed) return;
    // Insertion sort: from one sync to the next the order barely changes, so this is close
    // to one pass.
    for (size_t i = 1; i < entries_.size(); ++i) {
        if (entries_[i - 1].min.z <= entries_[i].min.z) continue;
        // The moving entry is lifted out while larger ones slide up a place, and each slide
        // updates entryIndex_ in the collider. Entries with equal min.z keep their order.
        Entry moving = entries_[i];
        size_t j = i;
        while (j > 0 && entries_[j - 1].min.z > moving.min.z) {
            entries_[j] = entries_[j - 1];
            entries_[j].collider->entryIndex_ = static_cast<int32_t>(j);
            --j;
        }
        entries_[j] = moving;
        moving.collider->entryIndex_ = static_cast<int32_t>(j);
    }
    // Each element is the furthest max.z of all entries up to it, so the array never decreases and
    // can be searched by halves. Ends at 5, 2, 7 give 5, 5, 7, and a query box starting at z = 6
    // can begin at index 2.
    prefixMaxZ_.resize(entries_.size());
    float running = -Mathf::Infinity;
    for (size_t i = 0; i < entries_.size(); ++i) {
        running = std::max(running, entries_[i].max.z);
        prefixMaxZ_[i] = running;
    }
    orderDirty_ = false;
}

// Makes pending transform changes visible to physics without running a step.
void Physics::SyncTransforms() { Instance().Sync(false); }

// --- step ----------------------------------------------------------------------------------

void Physics::OnFixedStep(float dt) {
    // The order matters: Sync has to see the poses Integrate wrote, FindPairs needs the sorted
    // entries, Solve needs the contacts, and DiffPairs reads them once more for the notices. A dt
    // of zero or less is turned away because Integrate divides by it. Exits are delivered before
    // enters.
    if (dt <= 0.f || (entries_.empty() && bodies_.empty())) return;
    Integrate(dt);
    Sync(true);
    FindPairs();
    Solve(dt);
    DiffPairs();
    for (const Notice& n : exits_) Deliver(n);
    for (const Notice& n : enters_) Deliver(n);
}

void Physics::Integrate(float dt) {
    // Kinematic bodies go where code puts them and get their velocity from that; sleeping bodies
    // are skipped unless code moved them; the others take up forces and move by their velocity.
    for (Rigidbody* b : bodies_) {
        Transform* t = b->transform();
        const Vector3 position = t->position();
        const Quaternion rotation = t->rotation();
        // Solve collects position corrections in shift_, so it has to start each step at zero.
        b->shift_ = Vector3(0.f);
        b->touched_ = false;
        // Move requests are copied and then cleared, so each one counts for a single step.
        const bool movePosition = b->hasMovePosition_, moveRotation = b->hasMoveRotation_;
        b->hasMovePosition_ = b->hasMoveRotation_ = false;

        if (b->isKinematic_) {
            const Vector3 target = movePosition ? b->movePosition_ : position;
            const Quaternion turnTo = moveRotation ? b->moveRotation_ : rotation;
            if (movePosition || moveRotation) t->SetPositionAndRotation(target, turnTo);
            // Its velocity is how code moved it, for the bodies it pushes and for notices.
            b->velocity_ = (target - b->lastPosition_) / dt;
            Quaternion turn = turnTo * glm::inverse(b->lastRotation_);
            // A quaternion and its negative are the same rotation; with w at zero or above, the
            // angle below is the shorter way round.
            if (turn.w < 0.f) turn = -turn;
            const Vector3 axis(turn.x, turn.y, turn.z);
            const float sinHalf = glm::length(axis);
            // The vector part is the axis times the sine of half the angle. For a quarter turn
            // both sine and w are 0.7071, so the angle is 2 * 0.7854 = 1.571 rad, or about 78.5
            // rad/s over 0.02 s. The lower bound avoids dividing by a vanishing length.
            b->angularVelocity_ =
                sinHalf > 1e-7f ? axis / sinHalf * (2.f * std::atan2(sinHalf, turn.w) / dt) : Vector3(0.f);
            continue;
        }
        if (b->sleeping_) {
            // Exact comparison is right here, since both values come from the transform itself and
            // are equal if nothing wrote to it.
            if (!movePosition && !moveRotation && position == b->lastPosition_ && rotation == b->lastRotation_)
                continue;
            b->WakeUp();  // moved by code
        }

        // Impulses act at once and forces over the step: on a mass of 2 an impulse of 10 adds 5
        // m/s, while a force of 10 adds 0.1 m/s in a step of 0.02 s. velocityChange_ and
        // acceleration_ do the same without the mass.
        const float invMass = 1.f / b->mass_;
        Vector3 v = b->velocity_ + b->impulse_ * invMass + b->velocityChange_;
        v += (b->force_ * invMass + b->acceleration_ + (b->useGravity_ ? gravity_ : Vector3(0.f))) * dt;
        // Dividing, rather than subtracting drag * dt, means that even a huge drag only brings the
        // speed near zero and never reverses it.
        v *= 1.f / (1.f + b->drag_ * dt);
        v *= b->LinearMask();

        // Every body turns like a solid sphere of its bounding radius, whatever its shape: mass 1
        // and radius 0.5 give an inertia of 0.1, so the factor is 10.
        const float invInertia = 1.f / (0.4f * b->mass_ * b->boundRadius_ * b->boundRadius_);
        Vector3 w = b->angularVelocity_ + b->angularImpulse_ * invInertia + b->angularVelocityChange_;
        w += (b->torque_ * invInertia + b->angularAcceleration_) * dt;
        w *= 1.f / (1.f + b->angularDrag_ * dt);
        const float spin = glm::length(w);
        // Scales the whole vector, so the limit changes the rate of spin but not its axis.
        if (spin > b->maxAngularVelocity_) w *= b->maxAngularVelocity_ / spin;
        w *= b->AngularMask();

        // The accumulators hold what was added since the last step and are emptied so that it
        // counts once.
        b->force_ = b->acceleration_ = b->impulse_ = b->velocityChange_ = Vector3(0.f);
        b->torque_ = b->angularAcceleration_ = b->angularImpulse_ = b->angularVelocityChange_ = Vector3(0.f);
        b->velocity_ = v;
        b->angularVelocity_ = w;

        // Uses the velocity just updated. From rest under a pull of 9.81, a step of 0.02 s gives
        // 0.196 m/s and a fall of 0.0039 m. A requested position replaces this movement but leaves
        // the velocity as it is.
        const Vector3 newPosition = movePosition ? b->movePosition_ : position + v * dt;
        Quaternion newRotation = rotation;
        const float turnRate = glm::length(w);
        if (moveRotation) {
            newRotation = b->moveRotation_;
        } else if (turnRate > 0.f) {
            // The turn is multiplied on the left because the angular velocity is in world axes.
            // Normalizing keeps rounding errors from building up over many steps.
            newRotation = glm::normalize(glm::angleAxis(turnRate * dt, w / turnRate) * rotation);
        }
        if (newPosition != position || newRotation != rotation) t->SetPositionAndRotation(newPosition, newRotation);
    }
}

void Physics::FindPairs() {
    // Fills nextPairs_ with everything touching in this step and contacts_ with the solid pairs
    // among them.
    nextPairs_.clear();
    contacts_.clear();
    // One sweep per pair of layers that can touch, over the entries of those layers only:
    // a crowd's range volumes overlap the whole crowd, but the layer matrix lets them meet
    // only the other side, so the sweep never visits the pairs it would throw away.
    uint32_t present = 0;
    for (auto& list : byLayer_) list.clear();
    // entries_ is sorted by min.z, so each layer's list of indices comes out sorted too, which the
    // sweeps below depend on.
    for (size_t i = 0; i < entries_.size(); ++i) {
        const int layer = entries_[i].layer;
        byLayer_[static_cast<size_t>(layer)].push_back(static_cast<uint32_t>(i));
        present |= 1u << layer;
    }
    // Z is left out because the sweeps only offer pairs that already overlap along it.
    auto overlapsXY = [](const Entry& a, const Entry& b) {
        return !(b.min.x > a.max.x || b.max.x < a.min.x || b.min.y > a.max.y || b.max.y < a.min.y);
    };
    for (int la = 0; la < 32; ++la) {
        if ((present & (1u << la)) == 0) continue;
        // The last term clears the bits below la, so each pair of layers is swept once: for la = 3
        // it clears bits 0 to 2, and layers 3 and 5 meet only when la is 3.
        const uint32_t partners = collisionMatrix_[la] & present & ~((1u << la) - 1u);  // lb >= la
        for (int lb = la; lb < 32; ++lb) {
            if ((partners & (1u << lb)) == 0) continue;
            const std::vector<uint32_t>& A = byLayer_[static_cast<size_t>(la)];
            if (la == lb) {
                for (size_t i = 0; i < A.size(); ++i) {
                    const Entry& a = entries_[A[i]];
                    // Later entries start no earlier, so the first that starts beyond the end of a
                    // ends the search.
                    for (size_t j = i + 1; j < A.size() && entries_[A[j]].min.z <= a.max.z; ++j) {
                        const Entry& b = entries_[A[j]];
                        if (overlapsXY(a, b)) TestPair(a, b);
                    }
                }
                continue;
            }
            // Two sorted lists: each entry meets the entries of the other list that start
            // between its own start and its end.
            const std::vector<uint32_t>& B = byLayer_[static_cast<size_t>(lb)];
            size_t ia = 0, ib = 0;
            while (ia < A.size() && ib < B.size()) {
                // Whichever entry starts first is tested against the rest of the other list and
                // then used up, so an overlapping pair turns up exactly once. On equal starts the
                // entry from A goes first.
                if (entries_[A[ia]].min.z <= entries_[B[ib]].min.z) {
                    const Entry& a = entries_[A[ia++]];
                    for (size_t k = ib; k < B.size() && entries_[B[k]].min.z <= a.max.z; ++k)
                        if (overlapsXY(a, entries_[B[k]])) TestPair(a, entries_[B[k]]);
                } else {
                    const Entry& b = entries_[B[ib++]];
                    for (size_t k = ia; k < A.size() && entries_[A[k]].min.z <= b.max.z; ++k)
                        if (overlapsXY(b, entries_[A[k]])) TestPair(entries_[A[k]], b);
                }
            }
        }
    }
    if (!groundEnabled_) return;
    const float reach = groundHeight_ + kContactOffset;
    for (const Entry& e : entries_) {
        // The ground stops only solids that ride on a body; static colliders and triggers never
        // form a pair with it.
        if (e.trigger || !e.body || e.min.y >= reach) continue;
        if ((collisionMatrix_[e.layer] & (1u << groundLayer_)) == 0) continue;
        Collider::Contact contact;
        if (e.collider->shape_.TouchGround(groundHeight_, kContactOffset, contact)) AddContact(e, nullptr, contact);
    }
}

void Physics::TestPair(const Entry& x, const Entry& y) {
    const bool trigger = x.trigger || y.trigger;
    if (!trigger && !x.body && !y.body) return;  // two static solids never meet
    // Colliders of one body move together and would otherwise push against each other for ever.
    if (x.body && x.body == y.body) return;
    if ((collisionMatrix_[x.layer] & y.layerBit) == 0) return;
    // Ordering by serial keeps the key and the direction of the normal the same from step to step,
    // even when the sweep meets the two in the other order.
    const bool swap = x.collider->serial_ > y.collider->serial_;
    const Entry& first = swap ? y : x;
    const Entry& second = swap ? x : y;
    Collider::Contact contact;
    if (trigger) {
        // Triggers need a real overlap, without the contact offset that solids get. The contact
        // index of -1 keeps them out of the solver.
        if (first.collider->shape_.Touch(second.collider->shape_, 0.f, contact) && contact.depth > 0.f)
            nextPairs_.push_back(
                {PairKey(first.collider->serial_, second.collider->serial_), first.collider, second.collider, -1, true});
        return;
    }
    if (first.collider->shape_.Touch(second.collider->shape_, kContactOffset, contact))
        AddContact(first, &second, contact);
}

// Records a solid contact for Solve and its pair for DiffPairs. A null second entry means the
// ground, and a null body on either side means something that cannot move.
void Physics::AddContact(const Entry& first, const Entry* second, const Collider::Contact& contact) {
    SolverContact s;
    s.a = first.body;
    s.b = second ? second->body : nullptr;
    s.normal = contact.normal;
    s.point = contact.point;
    s.depth = contact.depth;
    const Collider* a = first.collider;
    const Collider* b = second ? second->collider : nullptr;
    s.friction = (a->friction_ + (b ? b->friction_ : kGroundFriction)) * 0.5f;
    // The ground counts as 0, so a collider with bounciness 0.8 bounces off it with 0.4.
    s.bounciness = (a->bounciness_ + (b ? b->bounciness_ : 0.f)) * 0.5f;
    // Kept from before the solver changes them: Solve takes the approach speed from these, and
    // enter notices report the speed of the impact rather than what is left of it.
    s.velocityA = s.a ? s.a->velocity_ : Vector3(0.f);
    s.velocityB = s.b ? s.b->velocity_ : Vector3(0.f);
    contacts_.push_back(s);
    // The pair refers to its contact by index, because contacts_ may move in memory as it grows.
    nextPairs_.push_back({PairKey(a->serial_, b ? b->serial_ : kGroundSerial), first.collider,
                          second ? second->collider : nullptr, static_cast<int>(contacts_.size()) - 1, false});
}

void Physics::Solve(float dt) {
    // Zero makes a side immovable for the solver. This covers the ground, static colliders,
    // kinematic bodies and sleepers, though a kinematic body's velocity still counts and so pushes
    // others along.
    auto invMass = [](const Rigidbody* b) { return Dynamic(b) && !b->sleeping_ ? 1.f / b->mass_ : 0.f; };
    auto velocity = [](const Rigidbody* b) { return b ? b->velocity_ : Vector3(0.f); };
    auto push = [](Rigidbody* b, const Vector3& dv) {
        if (b) b->velocity_ += dv * b->LinearMask();
    };

    for (SolverContact& c : contacts_) {
        // Pairs within the contact offset but not overlapping stay in the pair list, yet get no
        // push.
        c.solve = (Dynamic(c.a) || Dynamic(c.b)) && c.depth > 0.f;
        if (!c.solve) continue;
        // The normal points from a to b, so a negative value means that the two are closing in.
        const float approach = glm::dot(c.velocityB - c.velocityA, c.normal);
        // Something moving into a sleeping body wakes it. Only a sleeper is woken: a body
        // resting on something approaches it by one step of gravity every step, and waking
        // it for that would keep it from ever falling asleep.
        if (approach < -kSleepSpeed) {
            if (Dynamic(c.a) && c.a->sleeping_) c.a->WakeUp();
            if (Dynamic(c.b) && c.b->sleeping_) c.b->WakeUp();
        }
        // With a threshold of 2 and bounciness 0.5, an approach of -4 asks for a separating speed
        // of 2, while an approach of -1 asks for none.
        c.targetSpeed = approach < -bounceThreshold_ ? -c.bounciness * approach : 0.f;
    }

    for (int iteration = 0; iteration < kVelocityIterations; ++iteration) {
        for (SolverContact& c : contacts_) {
            if (!c.solve) continue;
            const float wa = invMass(c.a), wb = invMass(c.b);
            if (wa + wb <= 0.f) continue;
            const Vector3& n = c.normal;
            const float speed = glm::dot(velocity(c.b) - velocity(c.a), n);
            // The running total is held at zero or above, not the single change, so a later pass
            // can take back part of an earlier push but a contact never pulls. For a mass of 2
            // closing at 3 m/s on the ground, the total becomes 3 / 0.5 = 6, which stops it.
            const float total = std::max(c.normalImpulse + (c.targetSpeed - speed) / (wa + wb), 0.f);
            const float j = total - c.normalImpulse;
            c.normalImpulse = total;
            push(c.a, -n * (j * wa));
            push(c.b, n * (j * wb));

            // Read again after the normal push, since that has just changed both velocities.
            const Vector3 relative = velocity(c.b) - velocity(c.a);
            const Vector3 slide = relative - n * glm::dot(relative, n);
            if (glm::dot(slide, slide) < 1e-12f) continue;
            Vector3 friction = c.frictionImpulse - slide / (wa + wb);
            // Friction in total may not exceed the friction factor times the normal impulse so
            // far: with 0.5 and 6 the limit is 3, and a longer vector is shortened to 3 in the
            // same direction.
            const float limit = c.friction * c.normalImpulse;
            const float magnitude = glm::length(friction);
            if (magnitude > limit) friction *= limit / magnitude;
            const Vector3 jt = friction - c.frictionImpulse;
            c.frictionImpulse = friction;
            push(c.a, -jt * wa);
            push(c.b, jt * wb);
        }
    }

    for (int iteration = 0; iteration < kPositionIterations; ++iteration) {
        for (SolverContact& c : contacts_) {
            if (!c.solve) continue;
            const float wa = invMass(c.a), wb = invMass(c.b);
            if (wa + wb <= 0.f) continue;
            const Vector3 shiftA = c.a ? c.a->shift_ : Vector3(0.f);
            const Vector3 shiftB = c.b ? c.b->shift_ : Vector3(0.f);
            // The overlap measured in FindPairs, less what the shifts so far have already opened
            // up, so contacts sharing a body don't correct the same overlap twice.
            const float depth = c.depth - glm::dot(shiftB - shiftA, c.normal);
            if (depth <= kSlop) continue;
            // Heads for the slop, not for zero. One free body 0.105 deep moves 0.04, then 0.024,
            // then 0.0144, and ends the step about 0.027 deep.
            const float correction = (depth - kSlop) * kPositionCorrection / (wa + wb);
            if (c.a && wa > 0.f) c.a->shift_ -= c.normal * (correction * wa) * c.a->LinearMask();
            if (c.b && wb > 0.f) c.b->shift_ += c.normal * (correction * wb) * c.b->LinearMask();
        }
    }

    for (SolverContact& c : contacts_) {
        if (!c.solve || c.normalImpulse <= 0.f) continue;
        // Contacts don't turn bodies, but rubbing against something stops them spinning.
        const float damping = 1.f / (1.f + 10.f * c.friction * dt);
        for (Rigidbody* b : {c.a, c.b})
            if (Dynamic(b) && !b->sleeping_) {
                b->angularVelocity_ *= damping;
                b->touched_ = true;
            }
    }

    for (Rigidbody* b : bodies_) {
        Transform* t = b->transform();
        if (!b->isKinematic_ && !b->sleeping_) {
            // The correction moves the body without touching its velocity, so being pushed out of
            // an overlap adds no speed.
            if (b->shift_ != Vector3(0.f)) t->SetPosition(t->position() + b->shift_);
            const bool still = glm::dot(b->velocity_, b->velocity_) < kSleepSpeed * kSleepSpeed &&
                               glm::dot(b->angularVelocity_, b->angularVelocity_) < kSleepSpeed * kSleepSpeed;
            if (!still) {
                // One step above the limit starts the count again, so only an unbroken run of
                // still steps leads to sleep.
                b->stillSteps_ = 0;
            } else if (++b->stillSteps_ >= kSleepSteps) {
                b->Sleep();
            }
        }
        // Recorded after the corrections, so any difference Integrate finds next time was made by
        // other code, including handlers that run later in this step.
        b->lastPosition_ = t->position();
        b->lastRotation_ = t->rotation();
    }
}

void Physics::DiffPairs() {
    // pairs_ is still sorted from the step before, so sorting the new list lets one walk over both
    // find what changed.
    std::sort(nextPairs_.begin(), nextPairs_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    exits_.clear();
    enters_.clear();
    auto notice = [](const Pair& p, NoticeKind kind) {
        Notice n;
        n.kind = kind;
        n.a = p.a;
        n.serialA = p.a->serial_;
        // Kept as a flag of its own so that Deliver can tell the ground from a second collider
        // that has since gone.
        n.ground = p.b == nullptr;
        n.b = p.b;
        n.serialB = p.b ? p.b->serial_ : kGroundSerial;
        return n;
    };
    auto bodyVelocity = [](const Collider* c) {
        return c && c->body_ && !c->body_->sleeping_ ? c->body_->velocity_ : Vector3(0.f);
    };
    auto exit = [&](const Pair& p) {
        Notice n = notice(p, p.trigger ? NoticeKind::TriggerExit : NoticeKind::CollisionExit);
        n.velocityA = bodyVelocity(p.a);
        n.velocityB = bodyVelocity(p.b);
        exits_.push_back(n);
        // The lost contact may have been what held the body up, so both sides are woken to be
        // simulated again.
        if (p.a->body_) p.a->body_->WakeUp();
        if (p.b && p.b->body_) p.b->body_->WakeUp();
    };
    auto enter = [&](const Pair& p) {
        Notice n = notice(p, p.trigger ? NoticeKind::TriggerEnter : NoticeKind::CollisionEnter);
        // Trigger pairs have no contact, so their notices carry no point, normal or velocities.
        if (p.contact >= 0) {
            const SolverContact& c = contacts_[static_cast<size_t>(p.contact)];
            n.normal = c.normal;
            n.point = c.point;
            n.depth = c.depth;
            n.velocityA = c.velocityA;
            n.velocityB = c.velocityB;
        }
        enters_.push_back(n);
    };
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < nextPairs_.size()) {
        // A key only in the old list has ended, one only in the new list has begun, and one in
        // both goes unmentioned. Old keys 1, 2, 4 and new keys 2, 3, 4 give an exit for 1 and an
        // enter for 3.
        if (j == nextPairs_.size() || (i < pairs_.size() && pairs_[i].key < nextPairs_[j].key)) {
            exit(pairs_[i++]);
        } else if (i == pairs_.size() || nextPairs_[j].key < pairs_[i].key) {
            enter(nextPairs_[j++]);
        } else {
            if (pairs_[i].trigger != nextPairs_[j].trigger) {  // a collider turned trigger or back
                exit(pairs_[i]);
                enter(nextPairs_[j]);
            }
            ++i;
            ++j;
        }
    }
    // Done before any notice goes out, so a handler that removes a collider clears it from the
    // current list. The old storage is reused by the next FindPairs.
    pairs_.swap(nextPairs_);
}

// --- notices -------------------------------------------------------------------------------

// The collider as the notice knew it: alive, registered, and not registered anew since.
Collider* Physics::LiveCollider(const Ref<Collider>& ref, uint32_t serial) {
    Collider* c = ref.Get();
    return c && c->registered_ && c->serial_ == serial ? c : nullptr;
}

void Physics::Deliver(const Notice& n) {
    // Tells side a first, then b. If either collider is gone beforehand, neither side hears of it.
    Collider* a = LiveCollider(n.a, n.serialA);
    Collider* b = n.ground ? nullptr : LiveCollider(n.b, n.serialB);
    if (!a || (!n.ground && !b)) return;
    Send(n, true, a, b);
    if (n.ground) return;
    // Looked up again because the handlers on the first side may have removed either collider.
    a = LiveCollider(n.a, n.serialA);
    b = LiveCollider(n.b, n.serialB);
    if (a && b) Send(n, false, b, a);
}

void Physics::Send(const Notice& n, bool sideA, Collider* self, Collider* other) {
    const bool trigger = n.kind == NoticeKind::TriggerEnter || n.kind == NoticeKind::TriggerExit;
    auto wants = [&](const Component* c) {
        const HookTable& h = c->hooks();
        switch (n.kind) {
            case NoticeKind::TriggerEnter: return h.onTriggerEnter != nullptr;
            case NoticeKind::TriggerExit: return h.onTriggerExit != nullptr;
            case NoticeKind::CollisionEnter: return h.onCollisionEnter != nullptr;
            case NoticeKind::CollisionExit: return h.onCollisionExit != nullptr;
        }
        return false;
    };
    // Who gets it is fixed before the first handler runs.
    receivers_.clear();
    // Called for the collider's own object and, if that is another one, for the object of its
    // body; objects between the two get nothing.
    auto collect = [&](GameObject* go) {
        for (const auto& c : go->components())
            if (!c->IsDestroyed() && wants(c.get())) receivers_.push_back(c.get());
    };
    collect(self->gameObject());
    if (self->body_ && self->body_->gameObject() != self->gameObject()) collect(self->body_->gameObject());
    if (receivers_.empty()) return;

    Collision collision;
    if (!trigger) {
        collision.collider = other;
        collision.rigidbody = other ? other->body_ : nullptr;
        collision.gameObject = other ? other->gameObject() : nullptr;
        const Vector3 mine = sideA ? n.velocityA : n.velocityB;
        const Vector3 theirs = sideA ? n.velocityB : n.velocityA;
        // As seen by the receiver: one falling at (0, -3, 0) onto the ground gets (0, 3, 0), and
        // the two sides of a pair get opposite values.
        collision.relativeVelocity = theirs - mine;
        if (n.kind == NoticeKind::CollisionEnter) {
            collision.contactCount = 1;
            ContactPoint& p = collision.contacts[0];
            p.point = n.point;
            p.normal = sideA ? -n.normal : n.normal;  // towards the receiver
            p.separation = -n.depth;
            p.thisCollider = self;
            p.otherCollider = other;
        }
    }

    // Handlers may destroy either collider, so the loop checks through references and serials
    // before it uses the plain pointers again.
    const Ref<Collider> selfRef = self, otherRef = other;
    const uint32_t selfSerial = self->serial_, otherSerial = other ? other->serial_ : kGroundSerial;
    for (size_t i = 0; i < receivers_.size(); ++i) {
        Component* c = receivers_[i].Get();
        // Skips a receiver destroyed by an earlier handler; the others still get their turn.
        if (!c) continue;
        // A handler may have disabled, deactivated or destroyed either side: then the pair
        // is forgotten and the rest of this notice with it.
        if (!LiveCollider(selfRef, selfSerial) || (other && !LiveCollider(otherRef, otherSerial))) return;
        const HookTable& h = c->hooks();
        switch (n.kind) {
            case NoticeKind::TriggerEnter:
                Guarded("OnTriggerEnter", c->name(), [&] { h.onTriggerEnter(c, other); });
                break;
            case NoticeKind::TriggerExit:
                Guarded("OnTriggerExit", c->name(), [&] { h.onTriggerExit(c, other); });
                break;
            case NoticeKind::CollisionEnter:
                Guarded("OnCollisionEnter", c->name(), [&] { h.onCollisionEnter(c, collision); });
                break;
            case NoticeKind::CollisionExit:
                Guarded("OnCollisionExit", c->name(), [&] { h.onCollisionExit(c, collision); });
                break;
        }
    }
}

// --- queries -------------------------------------------------------------------------------

bool Physics::SeesTriggers(QueryTriggerInteraction triggers) const {
    // An explicit Collide overrides the global setting, and anything other than these two leaves
    // triggers out.
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
}

// Calls visit for each entry whose box overlaps the given one and whose layer is in the mask, in
// order of min.z, until visit returns false. Callers must Sync first, and must still test the
// exact shape.
template <class Visit>
void Physics::ForEachCandidate(const Vector3& min, const Vector3& max, uint32_t mask, bool triggers, Visit&& visit) {
    // Entries before the first whose running max.z reaches min.z all end before the box.
    const size_t n = entries_.size();
    size_t i = static_cast<size_t>(std::lower_bound(prefixMaxZ_.begin(), prefixMaxZ_.end(), min.z) - prefixMaxZ_.begin());
    for (; i < n && entries_[i].min.z <= max.z; ++i) {
        const Entry& e = entries_[i];
        if ((mask & e.layerBit) == 0 || (e.trigger && !triggers)) continue;
        // The end in z needs its own test, because the running maximum only says that this entry
        // or one before it reaches the box.
        if (e.max.z < min.z || e.min.x > max.x || e.max.x < min.x || e.min.y > max.y || e.max.y < min.y) continue;
        if (!visit(e)) return;
    }
}

bool Physics::CastGround(const Vector3& origin, const Vector3& dir, float maxDistance, float inflate,
                         RaycastHit& hit) const {
    // A sphere meets the plane when its centre is one radius above it, so the plane is raised by
    // that much and the hit point lowered again. From y = 5 straight down with radius 0.5 onto
    // height 0, the distance is 4.5 and the point is at y = 0.
    const float plane = groundHeight_ + inflate;
    if (origin.y < plane || dir.y >= 0.f) return false;  // from inside the ground, or not towards it
    const float t = (plane - origin.y) / dir.y;
    if (t > maxDistance) return false;
    hit.distance = t;
    hit.normal = Vector3(0.f, 1.f, 0.f);
    hit.point = origin + dir * t - hit.normal * inflate;
    hit.collider = nullptr;
    return true;
}

bool Physics::Cast(const Vector3& origin, const Vector3& direction, float inflate, float maxDistance, uint32_t mask,
                   QueryTriggerInteraction triggers, RaycastHit& out) {
    // Finds the nearest hit for rays and sphere casts alike; inflate is the radius, and 0 makes it
    // a ray.
    const Vector3 dir = Vec3::SafeNormalize(direction);
    // The distance test is negated so that NaN fails it too.
    if (dir == Vec3::zero || !(maxDistance >= 0.f) || !FiniteVector(origin) || !FiniteVector(dir)) return false;
    if (!(inflate > 0.f)) inflate = 0.f;
    const float reach = std::min(maxDistance, kMaxReach);
    Sync(false);
    const Vector3 end = origin + dir * reach;
    bool found = false;
    RaycastHit best;
    // Serves as the limit for each shape test and shrinks with every hit, so later shapes only
    // need checking up to the nearest one so far. The found flag lets a hit at exactly the full
    // reach count.
    best.distance = reach;
    ForEachCandidate(glm::min(origin, end) - Vector3(inflate), glm::max(origin, end) + Vector3(inflate), mask,
                     SeesTriggers(triggers), [&](const Entry& e) {
                         RaycastHit h;
                         if (e.collider->shape_.Cast(origin, dir, best.distance, inflate, h) &&
                             (!found || h.distance < best.distance)) {
                             best = h;
                             best.collider = e.collider;
                             found = true;
                         }
                         return true;
                     });
    RaycastHit ground;
    // On equal distance the collider wins over the ground.
    if (groundEnabled_ && (mask & (1u << groundLayer_)) != 0 && CastGround(origin, dir, best.distance, inflate, ground) &&
        (!found || ground.distance < best.distance)) {
        best = ground;
        found = true;
    }
    // On a miss the caller's hit is left as it was.
    if (found) out = best;
    return found;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Instance().Cast(origin, direction, 0.f, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
    return Instance().Cast(origin, direction, 0.f, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    return Instance().Cast(ray.origin, ray.direction, 0.f, maxDistance, layerMask, triggers, hit);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    return Instance().Cast(origin, direction, radius, maxDistance, layerMask, triggers, hit);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                        float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    // Fills results with the nearest hits in order of distance and returns how many there are. The
    // ground can be among them, with a null collider.
    const Vector3 dir = Vec3::SafeNormalize(direction);
    if (results.empty() || dir == Vec3::zero || !(maxDistance >= 0.f) || !FiniteVector(origin)) return 0;
    Physics& p = Instance();
    const float reach = std::min(maxDistance, kMaxReach);
    p.Sync(false);
    size_t count = 0;
    // Kept sorted by distance; once full, a nearer hit pushes out the furthest.
    auto keep = [&](const RaycastHit& h) {
        // With room for two and hits at 1 and 4, one at 3 replaces the 4, while another at 4 is
        // turned away.
        if (count == results.size()) {
            if (h.distance >= results[count - 1].distance) return;
            --count;
        }
        size_t k = count++;
        while (k > 0 && results[k - 1].distance > h.distance) {
            results[k] = results[k - 1];
            --k;
        }
        results[k] = h;
    };
    const Vector3 end = origin + dir * reach;
    p.ForEachCandidate(glm::min(origin, end), glm::max(origin, end), layerMask, p.SeesTriggers(triggers),
                       [&](const Entry& e) {
                           RaycastHit h;
                           // Always cast over the full reach, unlike Cast, because hits beyond the
                           // nearest are wanted too.
                           if (e.collider->shape_.Cast(origin, dir, reach, 0.f, h)) {
                               h.collider = e.collider;
                               keep(h);
                           }
                           return true;
                       });
    RaycastHit ground;
    if (p.groundEnabled_ && layerMask.Contains(p.groundLayer_) && p.CastGround(origin, dir, reach, 0.f, ground))
        keep(ground);
    return static_cast<int>(count);
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results, LayerMask layerMask,
                           QueryTriggerInteraction triggers) {
    // Reports colliders only, never the ground, in the order of the sweep and not by distance.
    // When there are more than fit, the ones kept are simply the first found.
    if (results.empty() || !(radius >= 0.f) || !FiniteVector(center)) return 0;
    Physics& p = Instance();
    p.Sync(false);
    size_t count = 0;
    p.ForEachCandidate(center - Vector3(radius), center + Vector3(radius), layerMask, p.SeesTriggers(triggers),
                       [&](const Entry& e) {
                           // The distance is negative inside a shape, so a centre within a
                           // collider counts even with a radius of 0.
                           if (e.collider->shape_.SignedDistance(center) <= radius) results[count++] = e.collider;
                           return count < results.size();
                       });
    return static_cast<int>(count);
}

}  // namespace engine
