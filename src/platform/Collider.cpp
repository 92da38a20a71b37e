/*
 * Holds the collision geometry shared by the colliders and the link between a collider and the
 * physics system. Shapes come in two kinds, a segment with a radius and an oriented box, so
 * touching needs three pair routines, and Shape::Touch picks one and turns the normal where it
 * swapped the pair. Box work is mostly done in the box's own frame, where the faces line up with
 * the axes. Setters only mark the shape dirty; the public queries on a collider call RefreshShape
 * first, which rebuilds from the transform when needed. Registration follows OnEnable and
 * OnDisable.
 */
#include "platform/Collider.h"

#include <cmath>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace engine {
namespace {

using Shape = Collider::Shape;
using Contact = Collider::Contact;

// Compared with squared lengths, so a segment shorter than about 1e-6 is treated as a point and
// its length is not divided by.
constexpr float kTinySquared = 1e-12f;
// A box axis this close to perpendicular to a contact normal lies flat on the contact: the
// contact point is then the middle of that face or edge, not one corner.
constexpr float kFlatAxis = 0.02f;

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    if (lengthSquared < kTinySquared) return a;
    return a + ab * Mathf::Clamp01(glm::dot(p - a, ab) / lengthSquared);
}

// Closest points of segments p1-q1 and p2-q2 (Ericson, Real-Time Collision Detection, 5.1.9).
void ClosestSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2,
                           Vector3& c1, Vector3& c2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.f, t = 0.f;
    if (a <= kTinySquared && e <= kTinySquared) {
        // both points
    } else if (a <= kTinySquared) {
        // The first segment is a point, so s stays 0 and this projects that point onto the second
        // one.
        t = Mathf::Clamp01(f / e);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTinySquared) {
            s = Mathf::Clamp01(-c / a);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments the denominator vanishes and many pairs are equally close, so
            // s = 0 is taken and t is solved to match it.
            s = denom > kTinySquared ? Mathf::Clamp01((b * f - c * e) / denom) : 0.f;
            t = (b * s + f) / e;
            // When t falls off the second segment it is pinned to that end, and s has to be solved
            // again for the pinned point: the earlier s belonged to the unclamped t.
            if (t < 0.f) {
                t = 0.f;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1.f) {
                t = 1.f;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Dot products with the axes undo the rotation because the axes are unit length and perpendicular.
// No scale is involved, so distances measured in the local frame are world distances.
Vector3 ToLocal(const Shape& box, const Vector3& p) {
    const Vector3 d = p - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}
Vector3 ToLocalDir(const Shape& box, const Vector3& v) {
    return {glm::dot(v, box.axes[0]), glm::dot(v, box.axes[1]), glm::dot(v, box.axes[2])};
}
Vector3 FromLocalDir(const Shape& box, const Vector3& v) {
    return box.axes[0] * v.x + box.axes[1] * v.y + box.axes[2] * v.z;
}
Vector3 FromLocal(const Shape& box, const Vector3& p) { return box.center + FromLocalDir(box, p); }

// Outside, the length of the positive excesses is the distance; inside, the largest (least
// negative) excess is the way to the nearest face. With half (1, 1, 1), the point (3, 0, 0) gives
// 2 and (0.5, 0, 0) gives -0.5.
float BoxSignedDistanceLocal(const Vector3& half, const Vector3& p) {
    const Vector3 q = glm::abs(p) - half;
    const float outside = glm::length(glm::max(q, Vector3(0.f)));
    const float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.f);
    return outside + inside;
}

Vector3 SafeUnit(const Vector3& v, const Vector3& fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}

// Slab test in the box's own frame. False when the ray misses, starts inside or enters
// beyond maxDistance; otherwise the entering distance and the face it enters through.
bool RayBoxLocal(const Vector3& o, const Vector3& d, const Vector3& half, float maxDistance, float& tHit,
                 Vector3& normal) {
    float tEnter = -Mathf::Infinity, tExit = Mathf::Infinity;
    int axis = -1;
    float sign = 0.f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces there is no crossing to divide out: the ray is either
        // between them for its whole length or misses the box.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        const float inv = 1.f / d[i];
        float t1 = (-half[i] - o[i]) * inv, t2 = (half[i] - o[i]) * inv;
        float s = -1.f;  // moving towards +i, the ray enters through the -i face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.f;
        }
        // The ray is inside the box only once it has entered all three slabs, so the latest entry
        // decides both the distance and the face. From (-3, 0, 0) along +x with half 1 the entry
        // is at 2 and the normal is -x.
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
            sign = s;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    // A negative entry means that the start is inside or the box lies behind; axis stays -1 if the
    // direction had no usable component.
    if (axis < 0 || tEnter < 0.f || tEnter > maxDistance) return false;
    tHit = tEnter;
    normal = Vector3(0.f);
    normal[axis] = sign;
    return true;
}

// A ray from outside against the segment a-b thickened by radius r: the two end spheres and
// the cylinder between them.
bool RayRound(const Vector3& a, const Vector3& b, float r, const Vector3& o, const Vector3& d,
              float maxDistance, float& tHit) {
    float best = Mathf::Infinity;
    auto sphere = [&](const Vector3& c) {
        const Vector3 oc = o - c;
        // Half of the usual linear coefficient. The squared term is left out, which holds only for
        // a unit-length d.
        const float half = glm::dot(oc, d);
        const float h = half * half - (glm::dot(oc, oc) - r * r);
        if (h < 0.f) return;
        const float t = -half - std::sqrt(h);
        if (t >= 0.f && t < best) best = t;
    };
    sphere(a);
    const Vector3 ba = b - a;
    const float baba = glm::dot(ba, ba);
    // A sphere has both ends in one place, so the first test already covers it.
    if (baba > kTinySquared) {
        sphere(b);
        const Vector3 oa = o - a;
        const float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa), rdoa = glm::dot(d, oa),
                    oaoa = glm::dot(oa, oa);
        const float qa = baba - bard * bard;
        // qa shrinks to 0 as the ray lines up with the segment. Such a ray can enter only through
        // an end sphere, so the cylinder is skipped and the division avoided.
        if (qa > 1e-9f * baba) {
            const float qb = baba * rdoa - baoa * bard;
            const float qc = baba * oaoa - baoa * baoa - r * r * baba;
            const float h = qb * qb - qa * qc;
            if (h >= 0.f) {
                const float t = (-qb - std::sqrt(h)) / qa;
                // Position along the segment, scaled by its squared length: 0 is at a and baba at
                // b. Outside that span the hit is on the endless cylinder, where the end spheres
                // have the say.
                const float y = baoa + t * bard;
                if (t >= 0.f && y > 0.f && y < baba && t < best) best = t;
            }
        }
    }
    if (best > maxDistance) return false;
    tHit = best;
    return true;
}

// The point of the box reached furthest along dir; axes lying flat against dir contribute
// their middle, so a face or an edge yields its centre.
Vector3 Support(const Shape& box, const Vector3& dir, int& flatAxes, float& flatArea) {
    Vector3 p = box.center;
    flatAxes = 0;
    flatArea = 1.f;
    for (int i = 0; i < 3; ++i) {
        const float along = glm::dot(box.axes[i], dir);
        // At 0.02 an axis is within about 1.1 degrees of perpendicular to dir.
        if (std::abs(along) <= kFlatAxis) {
            ++flatAxes;
            flatArea *= box.half[i];
        } else {
            p += box.axes[i] * (along > 0.f ? box.half[i] : -box.half[i]);
        }
    }
    return p;
}

bool RoundRound(const Shape& a, const Shape& b, float margin, Contact& out) {
    Vector3 ca, cb;
    ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, ca, cb);
    const Vector3 diff = cb - ca;
    const float distance = glm::length(diff);
    const float depth = a.radius + b.radius - distance;
    // A positive margin lets near misses through with a negative depth: a gap of 0.01 under a
    // margin of 0.02 is reported with depth -0.01.
    if (depth <= -margin) return false;
    // When the closest points coincide their difference has no direction, so the line between the
    // centres is used, and straight up if those coincide too.
    const Vector3 n =
        distance > 1e-6f ? diff / distance : SafeUnit(b.center - a.center, Vector3(0.f, 1.f, 0.f));
    out.normal = n;
    out.depth = depth;
    // Midway between the two surfaces. Radii of 0.5 with the closest points 0.8 apart put the
    // surfaces at 0.5 and 0.3 along n, so the point is at 0.4 and the depth is 0.2.
    out.point = ((ca + n * a.radius) + (cb - n * b.radius)) * 0.5f;
    return true;
}

// Normal from the box towards the round shape.
bool BoxRound(const Shape& box, const Shape& round, float margin, Contact& out) {
    const Vector3 a = ToLocal(box, round.p0), b = ToLocal(box, round.p1);
    const Vector3 ab = b - a;
    float t = 0.f;
    if (glm::dot(ab, ab) > kTinySquared) {
        // The signed distance to a box is convex, so along the segment it has one minimum:
        // golden-section search finds the segment point deepest in (or nearest to) the box.
        auto f = [&](float x) { return BoxSignedDistanceLocal(box.half, a + ab * x); };
        constexpr float kGolden = 0.618034f;
        float lo = 0.f, hi = 1.f;
        float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
        float f1 = f(x1), f2 = f(x2);
        // Each round keeps 0.618 of the interval and reuses one of the two samples, so f runs once
        // per round. After 24 rounds about a hundred-thousandth of the segment is left.
        for (int i = 0; i < 24; ++i) {
            if (f1 < f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - kGolden * (hi - lo);
                f1 = f(x1);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + kGolden * (hi - lo);
                f2 = f(x2);
            }
        }
        t = (lo + hi) * 0.5f;
        // The search closes in on an end without quite reaching it, so both ends are tried
        // outright. On a tie the p0 end wins, as only this first test accepts equality.
        if (f(0.f) <= f(t)) t = 0.f;
        if (f(1.f) < f(t)) t = 1.f;
    }
    const Vector3 s = a + ab * t;
    const float sd = BoxSignedDistanceLocal(box.half, s);
    if (sd - round.radius >= margin) return false;
    Vector3 normalLocal, surface;
    if (sd > 0.f) {
        surface = glm::clamp(s, -box.half, box.half);
        normalLocal = SafeUnit(s - surface, Vector3(0.f, 1.f, 0.f));
    } else {
        // Inside: leave through the nearest face.
        int axis = 0;
        float nearest = -Mathf::Infinity;
        for (int i = 0; i < 3; ++i) {
            // Gaps are zero or negative here and the largest marks the nearest face. With half (1,
            // 1, 1) and s = (0.2, -0.9, 0) they are -0.8, -0.1 and -1, so the normal is -y.
            const float gap = std::abs(s[i]) - box.half[i];
            if (gap > nearest) {
                nearest = gap;
                axis = i;
            }
        }
        normalLocal = Vector3(0.f);
        normalLocal[axis] = s[axis] >= 0.f ? 1.f : -1.f;
        surface = s;
        surface[axis] = normalLocal[axis] * box.half[axis];
    }
    const Vector3 n = FromLocalDir(box, normalLocal);
    out.normal = n;
    // Inside the box sd is negative and adds to the depth: the round shape must back out to the
    // face and then by its own radius.
    out.depth = round.radius - sd;
    out.point = (FromLocal(box, surface) + (FromLocal(box, s) - n * round.radius)) * 0.5f;
    return true;
}

// Separating axes: three faces of each box and the nine edge-edge crossings.
bool BoxBox(const Shape& a, const Shape& b, float margin, Contact& out) {
    const Vector3 t = b.center - a.center;
    // Faces and edges keep separate bests so they can be weighed against each other below. If
    // every edge pair is parallel, edgeBest stays infinite and a face axis is used.
    float faceBest = Mathf::Infinity, edgeBest = Mathf::Infinity;
    Vector3 faceAxis(0.f, 1.f, 0.f), edgeAxis(0.f, 1.f, 0.f);
    // Half the box's width along the axis; the centres may be as far apart as the two half widths
    // together before a gap opens.
    auto project = [](const Shape& box, const Vector3& axis) {
        return box.half.x * std::abs(glm::dot(box.axes[0], axis)) +
               box.half.y * std::abs(glm::dot(box.axes[1], axis)) +
               box.half.z * std::abs(glm::dot(box.axes[2], axis));
    };
    auto test = [&](const Vector3& axis, float& best, Vector3& bestAxis) {
        const float along = glm::dot(t, axis);
        const float overlap = project(a, axis) + project(b, axis) - std::abs(along);
        if (overlap <= -margin) return false;
        if (overlap < best) {
            best = overlap;
            // Flipped where needed so that the axis points from a to b, as the contact normal
            // must.
            bestAxis = along >= 0.f ? axis : -axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        if (!test(a.axes[i], faceBest, faceAxis)) return false;
        if (!test(b.axes[i], faceBest, faceAxis)) return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Vector3 cross = glm::cross(a.axes[i], b.axes[j]);
            const float length = glm::length(cross);
            if (length < 1e-4f) continue;  // parallel edges: the face axes already cover them
            if (!test(cross / length, edgeBest, edgeAxis)) return false;
        }
    // Prefer a face axis unless an edge is clearly shallower, so resting boxes don't flicker
    // between the two.
    const bool useEdge = edgeBest + 0.005f < faceBest;
    // With a face overlap of 0.1, an edge overlap of 0.097 still leaves the face in charge, while
    // 0.09 hands over to the edge.
    const Vector3 n = useEdge ? edgeAxis : faceAxis;
    const float depth = useEdge ? edgeBest : faceBest;
    int flatA = 0, flatB = 0;
    float areaA = 0.f, areaB = 0.f;
    const Vector3 supportA = Support(a, n, flatA, areaA);
    const Vector3 supportB = Support(b, -n, flatB, areaB);
    // The pointier (or smaller) feature lies inside the other one's: take its centre,
    // halfway between the surfaces.
    const bool fromB = flatB < flatA || (flatB == flatA && areaB <= areaA);
    out.normal = n;
    out.depth = depth;
    out.point = fromB ? supportB + n * (depth * 0.5f) : supportA - n * (depth * 0.5f);
    return true;
}

}  // namespace

// --- world shape ---------------------------------------------------------------------------

void Shape::UpdateAabb() {
    if (kind == Kind::Round) {
        aabbMin = glm::min(p0, p1) - Vector3(radius);
        aabbMax = glm::max(p0, p1) + Vector3(radius);
        return;
    }
    Vector3 extents(0.f);
    // A turned box reaches as far as its three half edges add up to on each world axis. A cube of
    // half 1 turned 45 degrees about y extends about 1.41 along x and z and 1 along y.
    for (int i = 0; i < 3; ++i) extents += glm::abs(axes[i]) * half[i];
    aabbMin = center - extents;
    aabbMax = center + extents;
}

Vector3 Shape::ClosestPoint(const Vector3& p) const {
    if (kind == Kind::Round) {
        const Vector3 q = ClosestOnSegment(p0, p1, p);
        const Vector3 diff = p - q;
        const float distance = glm::length(diff);
        // A point inside is returned as it is, which also keeps a zero distance away from the
        // division.
        return distance <= radius ? p : q + diff * (radius / distance);
    }
    const Vector3 local = ToLocal(*this, p);
    if (BoxSignedDistanceLocal(half, local) <= 0.f) return p;
    return FromLocal(*this, glm::clamp(local, -half, half));
}

float Shape::SignedDistance(const Vector3& p) const {
    if (kind == Kind::Round) return glm::length(p - ClosestOnSegment(p0, p1, p)) - radius;
    return BoxSignedDistanceLocal(half, ToLocal(*this, p));
}

bool Shape::Cast(const Vector3& origin, const Vector3& dir, float maxDistance, float inflate,
                 RaycastHit& hit) const {
    // The swept box below is made of overlapping pieces, so a start inside one piece could
    // otherwise report a hit on the surface of another.
    if (SignedDistance(origin) < inflate) return false;  // starts touching: no hit, as casts usually go
    if (kind == Kind::Round) {
        float t = 0.f;
        // Moving a sphere against the shape is the same as moving its centre against the shape
        // grown by the sphere's radius.
        if (!RayRound(p0, p1, radius + inflate, origin, dir, maxDistance, t)) return false;
        const Vector3 centre = origin + dir * t;
        hit.distance = t;
        hit.normal = SafeUnit(centre - ClosestOnSegment(p0, p1, centre), -dir);
        // The ray tracks the sphere's centre, so the touching point lies one inflate back along
        // the normal.
        hit.point = centre - hit.normal * inflate;
        return true;
    }
    const Vector3 o = ToLocal(*this, origin), d = ToLocalDir(*this, dir);
    float best = Mathf::Infinity;
    Vector3 bestNormal(0.f);
    float t = 0.f;
    Vector3 n(0.f);
    if (inflate <= 0.f) {
        if (!RayBoxLocal(o, d, half, maxDistance, best, bestNormal)) return false;
    } else {
        // The box swept by a sphere is the union of the box grown along each axis alone and
        // capsules along its twelve edges.
        for (int k = 0; k < 3; ++k) {
            Vector3 grown = half;
            grown[k] += inflate;
            // Passing the best distance so far as the limit drops pieces that would be reached
            // later.
            if (RayBoxLocal(o, d, grown, std::min(best, maxDistance), t, n) && t < best) {
                best = t;
                bestNormal = n;
            }
        }
        for (int k = 0; k < 3; ++k) {
            const int i = (k + 1) % 3, j = (k + 2) % 3;
            // The two bits of corner choose the signs on the other two axes: corner 1 is +i and
            // -j. Four corners for each of three directions make the twelve edges.
            for (int corner = 0; corner < 4; ++corner) {
                Vector3 a(0.f);
                a[i] = (corner & 1) ? half[i] : -half[i];
                a[j] = (corner & 2) ? half[j] : -half[j];
                Vector3 b = a;
                a[k] = -half[k];
                b[k] = half[k];
                if (RayRound(a, b, inflate, o, d, std::min(best, maxDistance), t) && t < best) {
                    best = t;
                    const Vector3 c = o + d * t;
                    bestNormal = SafeUnit(c - ClosestOnSegment(a, b, c), -d);
                }
            }
        }
        if (best > maxDistance) return false;
    }
    hit.distance = best;
    hit.normal = FromLocalDir(*this, bestNormal);
    hit.point = origin + dir * best - hit.normal * inflate;
    return true;
}

bool Shape::Touch(const Shape& other, float margin, Contact& out) const {
    if (kind == Kind::Round && other.kind == Kind::Round) return RoundRound(*this, other, margin, out);
    if (kind == Kind::Box && other.kind == Kind::Box) return BoxBox(*this, other, margin, out);
    if (kind == Kind::Box) return BoxRound(*this, other, margin, out);
    // BoxRound expects the box first and gives a normal pointing away from it, so with the pair
    // swapped the normal is turned to run from this shape to the other.
    if (!BoxRound(other, *this, margin, out)) return false;
    out.normal = -out.normal;
    return true;
}

bool Shape::TouchGround(float height, float margin, Contact& out) const {
    Vector3 point;
    float lowest;
    if (kind == Kind::Round) {
        lowest = std::min(p0.y, p1.y) - radius;
        // A capsule lying flat rests on its middle.
        point = std::abs(p0.y - p1.y) < 1e-3f ? (p0 + p1) * 0.5f : (p0.y < p1.y ? p0 : p1);
    } else {
        lowest = center.y;
        point = center;
        for (int i = 0; i < 3; ++i) {
            lowest -= std::abs(axes[i].y) * half[i];
            // Each tilted axis moves the point to its lower end, while a level one leaves it in
            // the middle. A box standing flat thus rests on the centre of its bottom face, and one
            // on edge rests on the middle of that edge.
            if (std::abs(axes[i].y) > kFlatAxis) point -= axes[i] * (axes[i].y > 0.f ? half[i] : -half[i]);
        }
    }
    const float depth = height - lowest;
    if (depth <= -margin) return false;
    out.normal = Vector3(0.f, -1.f, 0.f);
    out.depth = depth;
    out.point = Vector3(point.x, height, point.z);
    return true;
}

// --- collider ------------------------------------------------------------------------------

Collider::~Collider() = default;

// The geometry stays the same, but ShapeChanged also wakes the attached body and queues the
// collider for the physics sync.
void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetFriction(float friction) { friction_ = friction > 0.f ? friction : 0.f; }
void Collider::SetBounciness(float bounciness) { bounciness_ = Mathf::Clamp01(bounciness); }

// Nothing is rebuilt here, so several setters in a row cost one rebuild at the next RefreshShape.
// The physics_ pointer is used only while registered.
void Collider::ShapeChanged() {
    shapeDirty_ = true;
    if (body_) body_->WakeUp();
    if (registered_) physics_->QueueSync(this);
}

void Collider::RefreshShape() const { RefreshShape(*transform()); }

void Collider::RefreshShape(const Transform& own) const {
    const Matrix4x4& world = own.localToWorldMatrix();
    // The matrix is compared whole, so moving, turning or scaling the object or a parent triggers
    // a rebuild without having to set the dirty flag.
    if (!shapeDirty_ && world == builtFrom_) return;
    builtFrom_ = world;
    BuildShape(world, shape_);
    shape_.UpdateAabb();
    shapeDirty_ = false;
    ++shapeVersion_;
}

// While registered the cached body answers, and null then means there is none; otherwise the body
// is looked up afresh.
Rigidbody* Collider::attachedRigidbody() const { return registered_ ? body_ : Physics::FindBody(this); }

Bounds Collider::bounds() const {
    RefreshShape();
    return {(shape_.aabbMin + shape_.aabbMax) * 0.5f, (shape_.aabbMax - shape_.aabbMin) * 0.5f};
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
    RefreshShape();
    return shape_.ClosestPoint(point);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const Vector3 dir = Vec3::SafeNormalize(ray.direction);
    // Written this way round so that a NaN distance is turned down together with a negative one.
    if (dir == Vec3::zero || !(maxDistance >= 0.f)) return false;
    RefreshShape();
    // A local result keeps the caller's hit untouched when the cast fails.
    RaycastHit found;
    if (!shape_.Cast(ray.origin, dir, maxDistance, 0.f, found)) return false;
    found.collider = const_cast<Collider*>(this);
    hit = found;
    return true;
}

void Collider::OnEnable() { World::Current().System<Physics>().RegisterCollider(this); }

void Collider::OnDisable() {
    if (!registered_) return;
    // FindSystem may return null, in which case there is no physics system to leave.
    if (Physics* physics = World::Current().FindSystem<Physics>()) physics->UnregisterCollider(this);
}

}  // namespace engine
