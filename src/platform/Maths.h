#pragma once
// Vectors, rotations and scalar helpers under the engine's names, with glm underneath.
// Conventions: x right, y up, z forward (+z is the road's forward direction); angles are in
// degrees unless a name says otherwise; Euler angles turn about z, then x, then y
// (q = qy * qx * qz). Included almost everywhere, so it pulls in glm's core headers only.
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;
// RGBA, each channel 0..1.
using Color = glm::vec4;

struct Vec2 {
    static constexpr Vector2 zero{0.f, 0.f};
    static constexpr Vector2 one{1.f, 1.f};
    static constexpr Vector2 up{0.f, 1.f};
    static constexpr Vector2 right{1.f, 0.f};
};

struct Colors {
    static constexpr Color white{1.f, 1.f, 1.f, 1.f};
    static constexpr Color black{0.f, 0.f, 0.f, 1.f};
    static constexpr Color clear{0.f, 0.f, 0.f, 0.f};
};

// ---- scalars ------------------------------------------------------------------------------

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : value > max ? max : value;
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : value > max ? max : value;
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b: there is no place between equal ends.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.f;
    }

    // Wraps t into [0, length].
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.f, length);
    }
    // Goes 0 → length → 0 as t grows by 2 × length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.f);
        return length - std::abs(t - length);
    }

    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);

    // The critically damped spring: eases current towards target in about smoothTime seconds,
    // never faster than maxSpeed and never past the target. velocity is the caller's state.
    // A step of no time (deltaTime <= 0, as with a paused game) leaves both unchanged.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                              float smoothTime, float deltaTime, float maxSpeed = Infinity);

    // Equal within a relative tolerance of 1e-6 (or a few of the smallest normal floats near 0).
    static bool Approximately(float a, float b) {
        const float larger = std::abs(a) > std::abs(b) ? std::abs(a) : std::abs(b);
        const float tolerance = 1e-6f * larger;
        const float floor = std::numeric_limits<float>::min() * 8.f;
        return std::abs(b - a) < (tolerance > floor ? tolerance : floor);
    }
    // Halves go to the even neighbour: 0.5 → 0, 1.5 → 2, 2.5 → 2, -0.5 → -0.
    static float RoundToEven(float value) { return std::nearbyint(value); }
    // The shortest signed turn from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.f);
        if (delta > 180.f) delta -= 360.f;
        return delta;
    }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float value) { return value >= 0.f ? 1.f : -1.f; }
};

namespace portable {
float Atan2(float y, float x);  // the same bits everywhere: platform/PortableMaths.h
}

// ---- vectors ------------------------------------------------------------------------------

struct Vec3 {
    static constexpr Vector3 zero{0.f, 0.f, 0.f};
    static constexpr Vector3 one{1.f, 1.f, 1.f};
    static constexpr Vector3 up{0.f, 1.f, 0.f};
    static constexpr Vector3 down{0.f, -1.f, 0.f};
    static constexpr Vector3 right{1.f, 0.f, 0.f};
    static constexpr Vector3 left{-1.f, 0.f, 0.f};
    static constexpr Vector3 forward{0.f, 0.f, 1.f};
    static constexpr Vector3 back{0.f, 0.f, -1.f};

    static float Distance(const Vector3& a, const Vector3& b) { return glm::length(b - a); }
    // The zero vector for vectors too short to have a direction.
    static Vector3 SafeNormalize(const Vector3& v) {
        const float length = glm::length(v);
        return length > 1e-5f ? v / length : zero;
    }
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        const float sqrLength = glm::dot(planeNormal, planeNormal);
        if (sqrLength < std::numeric_limits<float>::epsilon()) return v;
        return v - planeNormal * (glm::dot(v, planeNormal) / sqrLength);
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        const float sqrLength = glm::dot(v, v);
        if (sqrLength <= maxLength * maxLength) return v;
        return v * (maxLength / std::sqrt(sqrLength));
    }
    // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        // atan2 of |cross| and dot stays exact for tiny and near-opposite angles, unlike acos.
        return portable::Atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * Mathf::Rad2Deg;
    }
};

// ---- rotations ----------------------------------------------------------------------------

struct Quat {
    static Quaternion Identity() { return Quaternion(1.f, 0.f, 0.f, 0.f); }

    static Quaternion Euler(const Vector3& degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
    // The Euler angles of q, each in [0, 360). Near x = ±90 (gimbal lock) z is 0.
    static Vector3 ToEuler(const Quaternion& q);

    // Turns local +z to forward and local +y as close to up as possible; identity for a zero
    // forward; when forward is parallel to up, the smallest turn from +z to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
    // Shortest-path spherical blend, t clamped to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // Identity for a zero axis.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    static Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
    // The smallest turn that takes the direction of from to the direction of to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // The angle in degrees (0..180) of the turn between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
};

}  // namespace engine
