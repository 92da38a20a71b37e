// Notices: this step's pairs against the last step's give the enter and exit notices, sent
// to every component that declares the hook.
#include <algorithm>

#include "platform/GameObject.h"
#include "platform/HookGuard.h"
#include "platform/Physics.h"
#include "platform/PhysicsInternal.h"
#include "platform/Rigidbody.h"

namespace engine {

using namespace physics_internal;

void Physics::DiffPairs() {
    // Only the pairs tested this step are sorted and compared with the last step's that were
    // not kept; the kept ones (in pairs_, in order) are in both and send nothing.
    std::sort(nextPairs_.begin(), nextPairs_.end(),
              [](const Pair& x, const Pair& y) { return x.key < y.key; });
    exits_.clear();
    enters_.clear();
    auto notice = [](const Pair& p, NoticeKind kind) {
        Notice n;
        n.kind = kind;
        n.a = p.a;
        n.serialA = p.a->serial_;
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
        if (p.a->body_) p.a->body_->WakeUp();
        if (p.b && p.b->body_) p.b->body_->WakeUp();
    };
    auto enter = [&](const Pair& p) {
        Notice n = notice(p, p.trigger ? NoticeKind::TriggerEnter : NoticeKind::CollisionEnter);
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
    while (i < staleRest_.size() || j < nextPairs_.size()) {
        if (j == nextPairs_.size() || (i < staleRest_.size() && staleRest_[i].key < nextPairs_[j].key)) {
            exit(staleRest_[i++]);
        } else if (i == staleRest_.size() || nextPairs_[j].key < staleRest_[i].key) {
            enter(nextPairs_[j++]);
        } else {
            if (staleRest_[i].trigger != nextPairs_[j].trigger) {  // a collider turned trigger or back
                exit(staleRest_[i]);
                enter(nextPairs_[j]);
            }
            ++i;
            ++j;
        }
    }
    // This step's pairs: the kept ones and the tested ones, merged from the back in place.
    size_t kept = pairs_.size(), tested = nextPairs_.size();
    // Grown by doubling: resize() alone grows to the kept count plus the tested count, which
    // is the very size needed, so a crowd a pair larger each step allocated each step.
    if (kept + tested > pairs_.capacity()) pairs_.reserve(std::max(kept + tested, 2 * pairs_.capacity()));
    pairs_.resize(kept + tested);
    for (size_t out = kept + tested; tested > 0;) {
        if (kept > 0 && pairs_[kept - 1].key > nextPairs_[tested - 1].key)
            pairs_[--out] = pairs_[--kept];
        else
            pairs_[--out] = nextPairs_[--tested];
    }
}

// --- notices -------------------------------------------------------------------------------

// The collider as the notice knew it: alive, registered, and not registered anew since.
Collider* Physics::LiveCollider(const Ref<Collider>& ref, uint32_t serial) {
    Collider* c = ref.Get();
    return c && c->registered_ && c->serial_ == serial ? c : nullptr;
}

void Physics::Deliver(const Notice& n) {
    Collider* a = LiveCollider(n.a, n.serialA);
    Collider* b = n.ground ? nullptr : LiveCollider(n.b, n.serialB);
    if (!a || (!n.ground && !b)) return;
    Send(n, true, a, b);
    if (n.ground) return;
    a = LiveCollider(n.a, n.serialA);
    b = LiveCollider(n.b, n.serialB);
    if (a && b) Send(n, false, b, a);
}

void Physics::Send(const Notice& n, bool sideA, Collider* self, Collider* other) {
    const bool trigger = n.kind == NoticeKind::TriggerEnter || n.kind == NoticeKind::TriggerExit;
    auto wants = [&](const Component* c) {
        const HookTable& h = c->hooks();
        switch (n.kind) {
            case NoticeKind::TriggerEnter:
                return h.onTriggerEnter != nullptr;
            case NoticeKind::TriggerExit:
                return h.onTriggerExit != nullptr;
            case NoticeKind::CollisionEnter:
                return h.onCollisionEnter != nullptr;
            case NoticeKind::CollisionExit:
                return h.onCollisionExit != nullptr;
        }
        return false;
    };
    // Who gets it is fixed before the first handler runs.
    receivers_.clear();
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

    const Ref<Collider> selfRef = self, otherRef = other;
    const uint32_t selfSerial = self->serial_, otherSerial = other ? other->serial_ : kGroundSerial;
    for (size_t i = 0; i < receivers_.size(); ++i) {
        Component* c = receivers_[i].Get();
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

}  // namespace engine
