// The broadphase: colliders brought up to date with their transforms, kept sorted along z,
// and swept per pair of layers into this step's pairs and contacts.
#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/PhysicsInternal.h"
#include "platform/Rigidbody.h"
#include "platform/Transform.h"

namespace engine {

using namespace physics_internal;

namespace {

// Solid pairs closer than this count as touching, so a body resting on something keeps
// its contact (and sends no exit/enter flicker) while the solver nudges it.
constexpr float kContactOffset = 0.01f;
constexpr float kGroundFriction = 0.6f;

uint64_t PairKey(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }

}  // namespace

// --- sync ----------------------------------------------------------------------------------

void Physics::Sync(bool step) {
    bool changed = orderDirty_;
    if (deadEntries_ > 0) {
        std::erase_if(entries_, [](const Entry& e) { return e.collider == nullptr; });
        for (size_t i = 0; i < entries_.size(); ++i)
            entries_[i].collider->entryIndex_ = static_cast<int32_t>(i);
        deadEntries_ = 0;
        changed = true;
    }
    // Only what moved or changed since the last sync; the list may grow while it is worked
    // through (nothing here moves a transform, but be safe), so index it.
    for (size_t k = 0; k < moved_.size(); ++k) {
        Collider* c = moved_[k];
        c->syncQueued_ = false;
        Entry& e = entries_[static_cast<size_t>(c->entryIndex_)];
        c->RefreshShape(*e.transform);
        // Re-parenting keeps the world matrix but may change which body a collider rides on.
        const uint64_t chain = ChainHash(e.transform);
        if (chain != c->chainHash_) {
            c->chainHash_ = chain;
            c->body_ = FindBody(c);
        }
        const int layer = c->gameObject()->layer();
        if (c->shapeVersion_ != e.shapeVersion) {
            e.shapeVersion = c->shapeVersion_;
            e.min = c->shape_.aabbMin;
            e.max = c->shape_.aabbMax;
            e.changedAt = pairStep_;
            changed = true;
        } else if (e.body != c->body_ || e.layer != layer || e.trigger != c->isTrigger_) {
            e.changedAt = pairStep_;
        }
        e.body = c->body_;
        e.layer = layer;
        e.layerBit = 1u << e.layer;
        e.trigger = c->isTrigger_;
    }
    moved_.clear();
    if (step) {
        for (Rigidbody* b : bodies_) b->boundRadius_ = 0.f;
        for (const Entry& e : entries_)
            if (e.body)
                e.body->boundRadius_ = std::max(e.body->boundRadius_, glm::length(e.max - e.min) * 0.5f);
        for (Rigidbody* b : bodies_)
            if (b->boundRadius_ <= 0.f) b->boundRadius_ = 0.5f;
    }
    if (!changed) return;
    // Insertion sort: from one sync to the next the order barely changes, so this is close
    // to one pass.
    for (size_t i = 1; i < entries_.size(); ++i) {
        if (entries_[i - 1].min.z <= entries_[i].min.z) continue;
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
    prefixMaxZ_.resize(entries_.size());
    float running = -Mathf::Infinity;
    for (size_t i = 0; i < entries_.size(); ++i) {
        running = std::max(running, entries_[i].max.z);
        prefixMaxZ_[i] = running;
    }
    orderDirty_ = false;
}

void Physics::SyncTransforms() { Instance().Sync(false); }

// --- pairs ---------------------------------------------------------------------------------

void Physics::FindPairs() {
    nextPairs_.clear();
    contacts_.clear();
    // A trigger pair of two colliders that did not change since the last search meets as it
    // did then: the last step's pair is kept in place and the two are not tested again (a
    // standing crowd's range volumes are two pairs per enemy). The rest of the last step's
    // pairs (staleRest_) meet this step's tested ones in the diff. Solid pairs are always
    // tested: the solver needs their contacts.
    staleRest_.clear();
    const bool carry = !retestAll_;
    auto unchanged = [this](const Entry& e) { return e.changedAt != pairStep_; };
    if (carry) {
        // By serial, from the pair's key: the pairs and the entries are read in order, and no
        // collider is visited (a crowd's colliders lie all over the heap).
        changedSerials_.clear();
        for (const Entry& e : entries_)
            if (!unchanged(e)) changedSerials_.push_back(e.serial);
        std::sort(changedSerials_.begin(), changedSerials_.end());
        auto changed = [this](uint32_t serial) {
            return std::binary_search(changedSerials_.begin(), changedSerials_.end(), serial);
        };
        size_t kept = 0;
        for (size_t i = 0; i < pairs_.size(); ++i) {
            const Pair& p = pairs_[i];
            if (p.trigger && (changedSerials_.empty() || (!changed(static_cast<uint32_t>(p.key >> 32)) &&
                                                          !changed(static_cast<uint32_t>(p.key))))) {
                if (kept != i) pairs_[kept] = p;
                ++kept;
            } else {
                staleRest_.push_back(p);
            }
        }
        pairs_.resize(kept);
    } else {
        staleRest_.swap(pairs_);
    }
    auto test = [&](const Entry& a, const Entry& b) {
        if (carry && (a.trigger || b.trigger) && unchanged(a) && unchanged(b)) return;
        TestPair(a, b);
    };
    // One sweep per pair of layers that can touch, over the entries of those layers only:
    // a crowd's range volumes overlap the whole crowd, but the layer matrix lets them meet
    // only the other side, so the sweep never visits the pairs it would throw away. Two
    // layers with no change where one holds only triggers can only give kept pairs: no sweep.
    uint32_t present = 0, changedLayers = 0, solidLayers = 0;
    for (auto& list : byLayer_) list.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const uint32_t bit = 1u << e.layer;
        byLayer_[static_cast<size_t>(e.layer)].push_back(static_cast<uint32_t>(i));
        present |= bit;
        if (!unchanged(e)) changedLayers |= bit;
        if (!e.trigger) solidLayers |= bit;
    }
    auto onlyKept = [&](int la, int lb) {
        const uint32_t both = (1u << la) | (1u << lb);
        return carry && (changedLayers & both) == 0 &&
               ((solidLayers >> la & 1u) == 0 || (solidLayers >> lb & 1u) == 0);
    };
    auto overlapsXY = [](const Entry& a, const Entry& b) {
        return !(b.min.x > a.max.x || b.max.x < a.min.x || b.min.y > a.max.y || b.max.y < a.min.y);
    };
    for (int la = 0; la < 32; ++la) {
        if ((present & (1u << la)) == 0) continue;
        const uint32_t partners = collisionMatrix_[la] & present & ~((1u << la) - 1u);  // lb >= la
        for (int lb = la; lb < 32; ++lb) {
            if ((partners & (1u << lb)) == 0 || onlyKept(la, lb)) continue;
            const std::vector<uint32_t>& A = byLayer_[static_cast<size_t>(la)];
            if (la == lb) {
                for (size_t i = 0; i < A.size(); ++i) {
                    const Entry& a = entries_[A[i]];
                    for (size_t j = i + 1; j < A.size() && entries_[A[j]].min.z <= a.max.z; ++j) {
                        const Entry& b = entries_[A[j]];
                        if (overlapsXY(a, b)) test(a, b);
                    }
                }
                continue;
            }
            // Two sorted lists: each entry meets the entries of the other list that start
            // between its own start and its end.
            const std::vector<uint32_t>& B = byLayer_[static_cast<size_t>(lb)];
            size_t ia = 0, ib = 0;
            while (ia < A.size() && ib < B.size()) {
                if (entries_[A[ia]].min.z <= entries_[B[ib]].min.z) {
                    const Entry& a = entries_[A[ia++]];
                    for (size_t k = ib; k < B.size() && entries_[B[k]].min.z <= a.max.z; ++k)
                        if (overlapsXY(a, entries_[B[k]])) test(a, entries_[B[k]]);
                } else {
                    const Entry& b = entries_[B[ib++]];
                    for (size_t k = ia; k < A.size() && entries_[A[k]].min.z <= b.max.z; ++k)
                        if (overlapsXY(b, entries_[A[k]])) test(entries_[A[k]], b);
                }
            }
        }
    }
    ++pairStep_;
    retestAll_ = false;
    if (!groundEnabled_) return;
    const float reach = groundHeight_ + kContactOffset;
    for (const Entry& e : entries_) {
        if (e.trigger || !e.body || e.min.y >= reach) continue;
        if ((collisionMatrix_[e.layer] & (1u << groundLayer_)) == 0) continue;
        Collider::Contact contact;
        if (e.collider->shape_.TouchGround(groundHeight_, kContactOffset, contact))
            AddContact(e, nullptr, contact);
    }
}

void Physics::TestPair(const Entry& x, const Entry& y) {
    const bool trigger = x.trigger || y.trigger;
    if (!trigger && !x.body && !y.body) return;  // two static solids never meet
    if (x.body && x.body == y.body) return;
    if ((collisionMatrix_[x.layer] & y.layerBit) == 0) return;
    const bool swap = x.collider->serial_ > y.collider->serial_;
    const Entry& first = swap ? y : x;
    const Entry& second = swap ? x : y;
    Collider::Contact contact;
    if (trigger) {
        if (first.collider->shape_.Touch(second.collider->shape_, 0.f, contact) && contact.depth > 0.f)
            nextPairs_.push_back({PairKey(first.collider->serial_, second.collider->serial_), first.collider,
                                  second.collider, -1, true});
        return;
    }
    if (first.collider->shape_.Touch(second.collider->shape_, kContactOffset, contact))
        AddContact(first, &second, contact);
}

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
    s.bounciness = (a->bounciness_ + (b ? b->bounciness_ : 0.f)) * 0.5f;
    s.velocityA = s.a ? s.a->velocity_ : Vector3(0.f);
    s.velocityB = s.b ? s.b->velocity_ : Vector3(0.f);
    contacts_.push_back(s);
    nextPairs_.push_back({PairKey(a->serial_, b ? b->serial_ : kGroundSerial), first.collider,
                          second ? second->collider : nullptr, static_cast<int>(contacts_.size()) - 1,
                          false});
}

}  // namespace engine
