/*
 * Moves values and points toward a target in steps, and builds, blends, takes apart and measures
 * rotations. The damping functions keep nothing between calls: the caller passes the same velocity
 * back on each step, and position and velocity together carry the motion. The rotation functions
 * take and return degrees and convert to radians just around the calls into portable. Euler and
 * ToEuler share one turn order and must change together, and LookRotation falls back on
 * FromToRotation when up gives no sideways direction.
 */
#include "platform/Maths.h"

#include <algorithm>

#include "platform/PortableMaths.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
    // fmod keeps the sign of its input: -30 stays -30 and is then lifted to 330, while 750 gives
    // 30.
    float wrapped = std::fmod(degrees, 360.f);
    if (wrapped < 0.f) wrapped += 360.f;
    // A tiny negative angle wraps to 360 after rounding; -0 should read as 0.
    if (wrapped >= 360.f || wrapped == 0.f) wrapped = 0.f;
    return wrapped;
}

}  // namespace

// ---- Mathf --------------------------------------------------------------------------------

Vector3 Mathf::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = glm::dot(toTarget, toTarget);
    // Comparing squares puts off the square root until a step is needed. Squaring would hide the
    // sign of a negative step, which moves away from the target, so the sign is tested first. The
    // zero test keeps the division below from being 0 by 0.
    if (sqrDistance == 0.f || (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    // Without this guard a zero step at the target divides 0 by 0 into the velocity.
    if (!(deltaTime > 0.f)) return current;
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // The speed limit works by shortening the distance the spring sees; target is then moved to
    // match. An infinite maxSpeed leaves the distance as it is.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never step past the original target.
    if ((originalTarget - current > 0.f) == (output > originalTarget)) {
        output = originalTarget;
        // output was just set to the target, so this makes the velocity 0.
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

Vector3 Mathf::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                          float deltaTime, float maxSpeed) {
    if (!(deltaTime > 0.f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrChange = glm::dot(change, change);
    // Limits the length rather than each component, so the direction of travel is kept.
    if (sqrChange > maxChange * maxChange) change = change / std::sqrt(sqrChange) * maxChange;
    const Vector3 limitedTarget = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = limitedTarget + (change + temp) * decay;
    // Positive when output lies beyond target as seen from current: going from 0 to 10, an output
    // of 11 gives 10 * 1.
    if (glm::dot(target - current, output - target) > 0.f) {
        output = target;
        velocity = Vec3::zero;
    }
    return output;
}

// ---- Quat ---------------------------------------------------------------------------------

Quaternion Quat::Euler(const Vector3& degrees) {
    const Quaternion qx = portable::AngleAxis(degrees.x * Mathf::Deg2Rad, Vec3::right);
    const Quaternion qy = portable::AngleAxis(degrees.y * Mathf::Deg2Rad, Vec3::up);
    const Quaternion qz = portable::AngleAxis(degrees.z * Mathf::Deg2Rad, Vec3::forward);
    // The rightmost factor acts first. ToEuler reads its angles from the matrix of this very
    // product.
    return qy * qx * qz;
}

Vector3 Quat::ToEuler(const Quaternion& q) {
    // R = Ry Rx Rz. Its row 1 is (cx sz, cx cz, -sx); its column 2 is (sy cx, -sx, cy cx).
    // glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = -m[2][1];
    // A root is never negative, so x comes out between -90 and 90 before wrapping: -30 is returned
    // as 330.
    const float cx = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    float x = portable::Atan2(sx, cx);
    float y;
    float z;
    if (cx > 1e-6f) {
        y = portable::Atan2(m[2][0], m[2][2]);
        z = portable::Atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: z then turns about the same axis as y, so y carries both.
        y = portable::Atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
    const float forwardLength = glm::length(forward);
    if (!(forwardLength > 1e-6f)) return Identity();
    const Vector3 f = forward / forwardLength;
    Vector3 r = glm::cross(up, f);
    const float rightLength = glm::length(r);
    // f has length 1, so the cross product's length is up's length times the sine of the angle
    // between them. Scaling the limit by up's length makes the test depend on the angle alone; a
    // zero up fails it too.
    if (!(rightLength > 1e-6f * glm::length(up))) return FromToRotation(Vec3::forward, f);
    r /= rightLength;
    const Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(portable::Slerp(a, b, Mathf::Clamp01(t)));
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
    const float length = glm::length(axis);
    if (!(length > 1e-6f)) return Identity();
    return portable::AngleAxis(degrees * Mathf::Deg2Rad, axis / length);
}

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (!(fromLength > 1e-6f) || !(toLength > 1e-6f)) return Identity();
    const Vector3 a = from / fromLength;
    const Vector3 b = to / toLength;
    const float d = glm::dot(a, b);
    if (d >= 1.f - 1e-6f) return Identity();
    if (d <= -1.f + 1e-6f) {
        // Opposite directions: half a turn about any axis at right angles to from.
        Vector3 axis = glm::cross(Vec3::right, a);
        // Crossing with right gives almost nothing when from itself runs along x, so up is used
        // there.
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vec3::up, a);
        return portable::AngleAxis(Mathf::PI, glm::normalize(axis));
    }
    const Vector3 c = glm::cross(a, b);
    // For an angle t, 1 + cos t and sin t are in the ratio of cos(t/2) to sin(t/2), so normalising
    // yields the half-angle quaternion without trigonometry. At 90 degrees w is 1 / sqrt(2), the
    // cosine of 45. Near 180 both parts vanish, hence the branch above.
    return glm::normalize(Quaternion(1.f + d, c.x, c.y, c.z));
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    // The turn from a to b; atan2 keeps small angles exact where acos of the dot would not.
    const Quaternion delta = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    const float sinHalf = glm::length(Vector3(delta.x, delta.y, delta.z));
    // q and -q are the same rotation; taking the size of w picks the shorter turn, so the result
    // stays within 180.
    return 2.f * portable::Atan2(sinHalf, std::abs(delta.w)) * Mathf::Rad2Deg;
}

}  // namespace engine
