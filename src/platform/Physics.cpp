// The physics' construction, settings, registration of colliders and bodies, and the order
// of a fixed step. The stages live beside it: PhysicsBroadphase.cpp (sync and pairs),
// PhysicsSolver.cpp (bodies and contacts), PhysicsNotices.cpp, PhysicsQueries.cpp.
#include "platform/Physics.h"

#include <algorithm>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PhysicsInternal.h"
#include "platform/Rigidbody.h"
#include "platform/Transform.h"

namespace engine {

using namespace physics_internal;

// Fills the layer matrix, which has no initial value in the class: with every bit of all 32 rows
// set, each layer meets every other. The reserved sizes are only a head start against regrowth in
// early steps; the lists can grow past them.
Physics::Physics() {
    for (uint32_t& row : collisionMatrix_) row = 0xFFFFFFFFu;
    entries_.reserve(256);
    prefixMaxZ_.reserve(256);
    moved_.reserve(256);
    bodies_.reserve(64);
    pairs_.reserve(256);
    nextPairs_.reserve(256);
    staleRest_.reserve(256);
    changedSerials_.reserve(256);
    contacts_.reserve(128);
    exits_.reserve(64);
    enters_.reserve(64);
    receivers_.reserve(16);
}

// Colliders may already be gone when the world tears down: nothing here touches them.
Physics::~Physics() = default;

Physics& Physics::Instance() { return World::Current().System<Physics>(); }

// --- settings ------------------------------------------------------------------------------

Vector3 Physics::gravity() { return Instance().gravity_; }
void Physics::SetGravity(const Vector3& gravity) {
    Physics& p = Instance();
    p.gravity_ = gravity;
    p.WakeAll();
}
bool Physics::groundEnabled() { return Instance().groundEnabled_; }
float Physics::groundHeight() { return Instance().groundHeight_; }
int Physics::groundLayer() { return Instance().groundLayer_; }

// A bad layer is refused before anything changes, so the old ground stays as it was. FindPairs
// later shifts by this number, and a shift outside 0-31 would be undefined.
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
    Physics& p = Instance();
    if (ignore) {
        // Both rows are written to keep the matrix symmetric, because the sweep reads only the
        // lower layer's row. Ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
        p.collisionMatrix_[layerA] &= ~(1u << layerB);
        p.collisionMatrix_[layerB] &= ~(1u << layerA);
    } else {
        p.collisionMatrix_[layerA] |= 1u << layerB;
        p.collisionMatrix_[layerB] |= 1u << layerA;
    }
    // Trigger pairs of unchanged colliders are carried over without looking at the matrix, so the
    // next search must test everything again.
    p.retestAll_ = true;
    p.WakeAll();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // Layers out of range count as not ignored, and nothing is logged.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (Instance().collisionMatrix_[layerA] & (1u << layerB)) == 0;
}

bool Physics::queriesHitTriggers() { return Instance().queriesHitTriggers_; }
void Physics::SetQueriesHitTriggers(bool hit) { Instance().queriesHitTriggers_ = hit; }
float Physics::bounceThreshold() { return Instance().bounceThreshold_; }
// The comparison also turns NaN into 0.
void Physics::SetBounceThreshold(float speed) { Instance().bounceThreshold_ = speed > 0.f ? speed : 0.f; }

void Physics::WakeAll() {
    for (Rigidbody* b : bodies_) b->WakeUp();
}

// --- registration --------------------------------------------------------------------------

Rigidbody* Physics::FindBody(const Collider* collider) {
    // Walks up from the collider's own object, so the nearest registered body wins. UnregisterBody
    // clears registered_ before calling this, which keeps the leaving body from being found again.
    for (GameObject* go = collider->gameObject(); go; go = go->parentObject())
        for (const auto& c : go->components())
            if (auto* body = Rigidbody::From(c.get()); body && body->registered_ && !body->IsDestroyed())
                return body;
    return nullptr;
}

void Physics::RegisterCollider(Collider* c) {
    if (c->registered_) return;
    c->registered_ = true;
    c->serial_ = nextSerial_++;
    // The ground's serial is skipped, so no collider's pair key can be mistaken for a ground
    // contact.
    if (nextSerial_ == kGroundSerial) nextSerial_ = 1;
    c->shapeDirty_ = true;
    // The shape must be current before its bounds are copied into the entry below.
    c->RefreshShape();
    c->body_ = FindBody(c);
    c->chainHash_ = ChainHash(c->transform());
    c->physics_ = this;
    c->nextOnTransform_ = c->transform()->colliders_;
    c->transform()->colliders_ = c;
    c->entryIndex_ = static_cast<int32_t>(entries_.size());
    Entry e;
    e.min = c->shape_.aabbMin;
    e.max = c->shape_.aabbMax;
    e.collider = c;
    e.transform = c->transform();
    e.body = c->body_;
    e.shapeVersion = c->shapeVersion_;
    e.layer = c->gameObject()->layer();
    e.layerBit = 1u << e.layer;
    e.trigger = c->isTrigger_;
    // Marks the entry as changed for the coming search. If pairStep_ is 7, that search sees 7 and
    // tests it; the counter then becomes 8 and the entry counts as unchanged.
    e.changedAt = pairStep_;
    e.serial = c->serial_;
    entries_.push_back(e);
    // The entry was appended out of z order; without this flag Sync could return before sorting it
    // and extending prefixMaxZ_.
    orderDirty_ = true;
    if (c->body_) c->body_->WakeUp();
}

void Physics::UnregisterCollider(Collider* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    for (Collider** link = &c->transform()->colliders_; *link; link = &(*link)->nextOnTransform_)
        if (*link == c) {
            *link = c->nextOnTransform_;
            break;
        }
    c->nextOnTransform_ = nullptr;
    if (c->entryIndex_ >= 0) {
        // The slot is emptied, not erased, because erasing would shift the entries behind it and
        // break their colliders' entryIndex_. The next Sync compacts the list.
        entries_[static_cast<size_t>(c->entryIndex_)].collider = nullptr;
        ++deadEntries_;
        c->entryIndex_ = -1;
    }
    if (c->syncQueued_) {
        c->syncQueued_ = false;
        // Sync dereferences everything in moved_ and indexes entries_ by entryIndex_, which is now
        // -1.
        std::erase(moved_, c);
    }
    orderDirty_ = true;
    // Forget its pairs without a word; whatever rested on it must notice it is gone.
    std::erase_if(pairs_, [c](const Pair& p) {
        if (p.a != c && p.b != c) return false;
        Collider* other = p.a == c ? p.b : p.a;
        if (other && other->body_) other->body_->WakeUp();
        return true;
    });
    if (c->body_) c->body_->WakeUp();
    c->body_ = nullptr;
}

void Physics::RegisterBody(Rigidbody* b) {
    if (b->registered_) return;
    b->registered_ = true;
    bodies_.push_back(b);
    Transform* t = b->transform();
    b->lastPosition_ = t->position();
    b->lastRotation_ = t->rotation();
    b->WakeUp();
    // A trigger pair may now have both colliders on one body; carrying it over would bypass
    // TestPair, which rejects such pairs.
    retestAll_ = true;
    // Colliders already registered on its object and below now move with it.
    for (Entry& e : entries_) {
        Collider* c = e.collider;
        // FindBody is asked instead of assigning b, so a collider below a nearer nested body stays
        // with that one.
        if (c && c->transform()->IsChildOf(t)) e.body = c->body_ = FindBody(c);
    }
}

void Physics::UnregisterBody(Rigidbody* b) {
    if (!b->registered_) return;
    b->registered_ = false;
    std::erase(bodies_, b);
    retestAll_ = true;
    // Its colliders fall back to the next registered body further up, or to none, which makes them
    // static.
    for (Entry& e : entries_)
        if (e.collider && e.collider->body_ == b) e.body = e.collider->body_ = FindBody(e.collider);
    // Contacts of the last search hold raw body pointers; null stands for a static side.
    for (SolverContact& c : contacts_) {
        if (c.a == b) c.a = nullptr;
        if (c.b == b) c.b = nullptr;
    }
}

void Physics::OnComponentDestroyed(Component* component) {
    if (auto* c = Collider::From(component)) {
        UnregisterCollider(c);
    } else if (auto* b = Rigidbody::From(component)) {
        UnregisterBody(b);
    }
}

// --- step ----------------------------------------------------------------------------------

void Physics::OnFixedStep(float dt) {
    // Removed colliders still count in entries_ until Sync drops them, so a step can run with none
    // left alive.
    if (dt <= 0.f || (entries_.empty() && bodies_.empty())) return;
    // The order matters: bodies move first so that Sync sees their new transforms, the search
    // needs the sorted entries, and Solve needs the contacts it collects. Notices go out last,
    // exits before enters, since game hooks may remove colliders that the pairs point to.
    Integrate(dt);
    Sync(true);
    FindPairs();
    Solve(dt);
    DiffPairs();
    for (const Notice& n : exits_) Deliver(n);
    for (const Notice& n : enters_) Deliver(n);
}

}  // namespace engine
