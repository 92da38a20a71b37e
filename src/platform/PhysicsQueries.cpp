// Queries: casts and overlaps against the sorted colliders and the ground plane.
#include <algorithm>
#include <cmath>

#include "platform/Physics.h"

namespace engine {
namespace {

// An infinite ray is cut here so that its bounds stay finite.
constexpr float kMaxReach = 1e6f;

// An infinite or NaN component fails this. The queries build boxes from these vectors, and
// comparisons with NaN are false, so such a box could not reject entries properly.
bool FiniteVector(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// --- queries -------------------------------------------------------------------------------

bool Physics::SeesTriggers(QueryTriggerInteraction triggers) const {
    // UseGlobal defers to queriesHitTriggers_, while Collide overrides it.
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
}

// Calls visit for each entry whose box overlaps min..max and passes the mask and trigger filters,
// until visit returns false. It relies on entries_ being ordered by min.z and on prefixMaxZ_
// running parallel to it.
template <class Visit>
void Physics::ForEachCandidate(const Vector3& min, const Vector3& max, uint32_t mask, bool triggers,
                               Visit&& visit) {
    // Entries before the first whose running max.z reaches min.z all end before the box.
    const size_t n = entries_.size();
    // A running maximum never falls, so it can be binary searched although the entries' own max.z
    // values are unordered. With max.z of 5, 2, 9 the running values are 5, 5, 9, and a box
    // starting at z = 6 begins at the third entry.
    size_t i = static_cast<size_t>(std::lower_bound(prefixMaxZ_.begin(), prefixMaxZ_.end(), min.z) -
                                   prefixMaxZ_.begin());
    for (; i < n && entries_[i].min.z <= max.z; ++i) {
        const Entry& e = entries_[i];
        if ((mask & e.layerBit) == 0 || (e.trigger && !triggers)) continue;
        // The entry's own max.z still needs testing: the running maximum only shows that this
        // entry or an earlier one reaches the box.
        if (e.max.z < min.z || e.min.x > max.x || e.max.x < min.x || e.min.y > max.y || e.max.y < min.y)
            continue;
        if (!visit(e)) return;
    }
}

bool Physics::CastGround(const Vector3& origin, const Vector3& dir, float maxDistance, float inflate,
                         RaycastHit& hit) const {
    const float plane = groundHeight_ + inflate;
    if (origin.y < plane || dir.y >= 0.f) return false;  // from inside the ground, or not towards it
    const float t = (plane - origin.y) / dir.y;
    if (t > maxDistance) return false;
    hit.distance = t;
    hit.normal = Vector3(0.f, 1.f, 0.f);
    hit.point = origin + dir * t - hit.normal * inflate;
    // A null collider is how a caller tells the ground from other hits.
    hit.collider = nullptr;
    return true;
}

// Finds the nearest hit for both the ray and sphere casts, an inflate of zero being a plain ray.
// Distances are in world units whatever the length of direction, because it is normalized first.
bool Physics::Cast(const Vector3& origin, const Vector3& direction, float inflate, float maxDistance,
                   uint32_t mask, QueryTriggerInteraction triggers, RaycastHit& out) {
    const Vector3 dir = Vec3::SafeNormalize(direction);
    // Written as a negated comparison so that a NaN distance is refused too; infinity passes and
    // is cut to kMaxReach below.
    if (dir == Vec3::zero || !(maxDistance >= 0.f) || !FiniteVector(origin) || !FiniteVector(dir))
        return false;
    if (!(inflate > 0.f)) inflate = 0.f;
    const float reach = std::min(maxDistance, kMaxReach);
    Sync(false);
    const Vector3 end = origin + dir * reach;
    bool found = false;
    RaycastHit best;
    // Starting at reach makes this the limit for the first shape test, and each hit then shortens
    // it for the tests that follow.
    best.distance = reach;
    // The box is widened by inflate on every side, since the swept sphere touches things that far
    // from the ray.
    ForEachCandidate(glm::min(origin, end) - Vector3(inflate), glm::max(origin, end) + Vector3(inflate), mask,
                     SeesTriggers(triggers), [&](const Entry& e) {
                         RaycastHit h;
                         if (e.collider->shape_.Cast(origin, dir, best.distance, inflate, h) &&
                             (!found || h.distance < best.distance)) {
                             best = h;
                             best.collider = e.collider;
                             found = true;
                         }
                         // The walk goes in z order, not along the ray, so a later entry may still
                         // be nearer and a hit must not end it.
                         return true;
                     });
    RaycastHit ground;
    // The ground obeys the layer mask like a collider but ignores the trigger setting. At equal
    // distance a collider already found wins.
    if (groundEnabled_ && (mask & (1u << groundLayer_)) != 0 &&
        CastGround(origin, dir, best.distance, inflate, ground) &&
        (!found || ground.distance < best.distance)) {
        best = ground;
        found = true;
    }
    // A miss leaves the caller's hit untouched.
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

// The radius becomes the inflate of the cast, so a negative or NaN radius acts as a plain ray.
bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    return Instance().Cast(origin, direction, radius, maxDistance, layerMask, triggers, hit);
}

// Fills results with the nearest hits, closest first, and returns how many were written. When
// there are more hits than room, the furthest are dropped.
int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                        float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = Vec3::SafeNormalize(direction);
    if (results.empty() || dir == Vec3::zero || !(maxDistance >= 0.f) || !FiniteVector(origin)) return 0;
    Physics& p = Instance();
    const float reach = std::min(maxDistance, kMaxReach);
    p.Sync(false);
    size_t count = 0;
    // Kept sorted by distance; once full, a nearer hit pushes out the furthest.
    auto keep = [&](const RaycastHit& h) {
        if (count == results.size()) {
            // With room for two and hits at 3 and 7, one at 5 drops the 7 and gives 3, 5, while
            // one at 8 is ignored.
            if (h.distance >= results[count - 1].distance) return;
            --count;
        }
        size_t k = count++;
        // The strict comparison leaves hits at equal distance in the order they were found.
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
                           // The limit stays at the full reach here, because hits behind the
                           // nearest one are wanted as well.
                           if (e.collider->shape_.Cast(origin, dir, reach, 0.f, h)) {
                               h.collider = e.collider;
                               keep(h);
                           }
                           return true;
                       });
    RaycastHit ground;
    if (p.groundEnabled_ && layerMask.Contains(p.groundLayer_) &&
        p.CastGround(origin, dir, reach, 0.f, ground))
        keep(ground);
    return static_cast<int>(count);
}

// Writes colliders in the order of the walk, not by distance, and stops when results is full. The
// ground is not reported, having no collider to return.
int Physics::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                           LayerMask layerMask, QueryTriggerInteraction triggers) {
    if (results.empty() || !(radius >= 0.f) || !FiniteVector(center)) return 0;
    Physics& p = Instance();
    p.Sync(false);
    size_t count = 0;
    p.ForEachCandidate(center - Vector3(radius), center + Vector3(radius), layerMask,
                       p.SeesTriggers(triggers), [&](const Entry& e) {
                           if (e.collider->shape_.SignedDistance(center) <= radius)
                               results[count++] = e.collider;
                           // Stopping at a full span keeps the write above in bounds; the empty
                           // span was turned away at the start.
                           return count < results.size();
                       });
    return static_cast<int>(count);
}

}  // namespace engine
