/*
 * Turns points, angles and the engine's random draws into new values, keeping no state of its own.
 * The Bezier functions feed each other: the four points from GetBezierControlPoints are in the
 * order CalculateBezierPoint takes them, and its shorter overload passes world up to the longer
 * one, which adds a sine arc to the plain cubic.
 */
#include "util/MathUtilities.h"

#include <cmath>

#include "platform/PortableMaths.h"
#include "platform/Random.h"

using engine::Mathf;
using engine::Quat;
using engine::Random;
using engine::Vec3;
using engine::Vector2;
using engine::Vector3;

namespace {

Vector3 Blend(const Vector3& x, const Vector3& y, float u) { return x + (y - x) * u; }

// De Casteljau: repeated blends stay on the curve without forming the cubic's powers.
Vector3 CubicBezier(const Vector3& start, const Vector3& a, const Vector3& b, const Vector3& end, float t) {
    // Held to 0..1 because Blend itself extrapolates: a t of 1.2 gives the curve's end.
    const float u = Mathf::Clamp01(t);
    const Vector3 p01 = Blend(start, a, u);
    const Vector3 p12 = Blend(a, b, u);
    const Vector3 p23 = Blend(b, end, u);
    const Vector3 p012 = Blend(p01, p12, u);
    const Vector3 p123 = Blend(p12, p23, u);
    // Along one axis, points 0, 0, 1, 1 at 0.5 blend to 0, 0.5, 1, then to 0.25 and 0.75, and
    // finally to 0.5.
    return Blend(p012, p123, u);
}

}  // namespace

Vector3 MathUtilities::CalculateBezierPoint(const Vector3& startPoint, const Vector3& pointA,
                                            const Vector3& pointB, const Vector3& endPoint, float t,
                                            float curveHeight) {
    return CalculateBezierPoint(startPoint, pointA, pointB, endPoint, Vec3::up, t, curveHeight);
}

// The arc adds nothing at t = 0, the full curveHeight at 0.5 and practically nothing at 1, so both
// ends stay put. The length of dir multiplies the height, since it is not normalized here.
Vector3 MathUtilities::CalculateBezierPoint(const Vector3& startPoint, const Vector3& pointA,
                                            const Vector3& pointB, const Vector3& endPoint,
                                            const Vector3& dir, float t, float curveHeight) {
    // The arc uses t unclamped, so past the end it swings below the curve's end point.
    return CubicBezier(startPoint, pointA, pointB, endPoint, t) +
           dir * (curveHeight * engine::portable::Sin(Mathf::PI * t));
}

std::vector<Vector3> MathUtilities::GetBezierControlPoints(const Vector3& startPoint, const Vector3& endPoint,
                                                           const Vector3& direction, float height) {
    // The offset is added at the start and subtracted at the end. From (0,0,0) to (10,0,0) with
    // direction up and height 2, the control points are (0,2,0) and (10,-2,0), which gives an S
    // shape.
    return {startPoint, startPoint + direction * height, endPoint - direction * height, endPoint};
}

Vector3 MathUtilities::GetRandomRotation() {
    // One draw per statement, x first: argument evaluation order would differ between compilers.
    const float x = Random::Range(-360.f, 360.f);
    const float y = Random::Range(-360.f, 360.f);
    const float z = Random::Range(-360.f, 360.f);
    return {x, y, z};
}

// Draws x, y, z in separate statements for the same reason as GetRandomRotation; another order
// would change what a seed replays.
Vector3 MathUtilities::GetRandomRotationNormalized() {
    const float x = Random::Value();
    const float y = Random::Value();
    const float z = Random::Value();
    return {x, y, z};
}

engine::Quaternion MathUtilities::GetLookAtRotation(const Vector3& objPosition,
                                                    const Vector3& targetPosition) {
    return Quat::LookRotation(targetPosition - objPosition, Vec3::up);
}

float MathUtilities::TriangleArea(const Vector3& vertexA, const Vector3& vertexB, const Vector3& vertexC) {
    // The cross product's length is the area of the parallelogram on the two edges, hence the
    // half: perpendicular edges of 3 and 4 give 12, then 6. Points in a line give 0.
    return glm::length(glm::cross(vertexB - vertexA, vertexC - vertexA)) * 0.5f;
}

Vector2 MathUtilities::RotatePoint2D(const Vector2& point, const Vector2& pivot, float angle) {
    const float dx = point.x - pivot.x;
    const float dy = point.y - pivot.y;
    const float c = engine::portable::Cos(angle);
    const float s = engine::portable::Sin(angle);
    // Rotates the offset from the pivot, then adds the pivot back: (2,0) about (1,0) by π/2 has
    // offset (1,0), which becomes (0,1), giving (1,1).
    return {pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}

Vector3 MathUtilities::RotatePoint3D(const Vector3& point, const Vector3& pivot, const Vector3& axis,
                                     float angle) {
    return pivot + Quat::AngleAxis(angle, axis) * (point - pivot);
}

float MathUtilities::GetDistanceOptimised(const Vector3& firstPos, const Vector3& secondPos) {
    const Vector3 d = firstPos - secondPos;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

bool MathUtilities::IsPlayerInsideRadius(const Vector3& areaCenter, float radius,
                                         const Vector3& playerPosition) {
    const Vector3 d = areaCenter - playerPosition;
    return glm::dot(d, d) <= radius;
}
