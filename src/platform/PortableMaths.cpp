#include "platform/PortableMaths.h"

#include <cmath>
#include <limits>

namespace engine::portable {
namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in three parts of 33 bits each: k times a part is exact for |k| < 2^20, so the
// remainder keeps its accuracy for every angle up to a million radians.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624871116645580e-21;
// Beyond this the remainder is taken of 2 pi first (still exact arithmetic, less accurate).
constexpr double kLargeAngle = 1.0e6;

// sin and cos of |r| <= pi/4 by their Taylor series: the first term left out is below 5e-17.
double SinCore(double r) {
    const double z = r * r;
    const double p =
        -1.0 / 6.0 +
        z * (1.0 / 120.0 +
             z * (-1.0 / 5040.0 +
                  z * (1.0 / 362880.0 +
                       z * (-1.0 / 39916800.0 + z * (1.0 / 6227020800.0 + z * (-1.0 / 1307674368000.0))))));
    return r + r * z * p;
}

double CosCore(double r) {
    const double z = r * r;
    const double p =
        1.0 / 24.0 +
        z * (-1.0 / 720.0 +
             z * (1.0 / 40320.0 +
                  z * (-1.0 / 3628800.0 +
                       z * (1.0 / 479001600.0 + z * (-1.0 / 87178291200.0 + z * (1.0 / 20922789888000.0))))));
    return 1.0 - 0.5 * z + z * z * p;
}

// The angle as a quarter turn count k (mod 4) and a remainder in [-pi/4, pi/4].
int Reduce(double x, double& r) {
    if (std::fabs(x) > kLargeAngle) x = std::fmod(x, 2.0 * kPi);
    const double k = std::nearbyint(x * kTwoOverPi);
    r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    return static_cast<int>(static_cast<long long>(k) & 3);
}

double SinD(double x) {
    double r;
    switch (Reduce(x, r)) {
        case 0:
            return SinCore(r);
        case 1:
            return CosCore(r);
        case 2:
            return -SinCore(r);
        default:
            return -CosCore(r);
    }
}

double CosD(double x) {
    double r;
    switch (Reduce(x, r)) {
        case 0:
            return CosCore(r);
        case 1:
            return -SinCore(r);
        case 2:
            return -CosCore(r);
        default:
            return SinCore(r);
    }
}

// atan of t in [0, 1]: halved twice (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))) to at most
// tan(pi/16), then its series to t^15: the first term left out is below 7e-13 of the value,
// far under a float's last bit.
double AtanUnit(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double z = t * t;
    const double p =
        -1.0 / 3 +
        z * (1.0 / 5 + z * (-1.0 / 7 + z * (1.0 / 9 + z * (-1.0 / 11 + z * (1.0 / 13 + z * (-1.0 / 15))))));
    return 4.0 * (t + t * z * p);
}

double Atan2D(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    const bool left = std::signbit(x);
    if (y == 0.0) return left ? std::copysign(kPi, y) : y;
    if (x == 0.0) return std::copysign(kHalfPi, y);
    const double ax = std::fabs(x), ay = std::fabs(y);
    double a;
    if (std::isinf(ax) && std::isinf(ay))
        a = kPi / 4.0;
    else if (std::isinf(ax))
        a = 0.0;
    else if (std::isinf(ay))
        a = kHalfPi;
    else
        a = ay <= ax ? AtanUnit(ay / ax) : kHalfPi - AtanUnit(ax / ay);
    if (left) a = kPi - a;
    return std::copysign(a, y);
}

float NaN() { return std::numeric_limits<float>::quiet_NaN(); }

}  // namespace

// A zero keeps its sign (sin(-0) is -0), as the remainder of a zero angle would not.
float Sin(float radians) {
    if (radians == 0.f) return radians;
    return std::isfinite(radians) ? static_cast<float>(SinD(radians)) : NaN();
}
float Cos(float radians) { return std::isfinite(radians) ? static_cast<float>(CosD(radians)) : NaN(); }

float Tan(float radians) {
    if (radians == 0.f) return radians;
    if (!std::isfinite(radians)) return NaN();
    double r;
    const int quarter = Reduce(radians, r);
    const double s = SinCore(r), c = CosCore(r);
    return static_cast<float>(quarter % 2 == 0 ? s / c : -c / s);
}

float Atan2(float y, float x) { return static_cast<float>(Atan2D(y, x)); }

float Acos(float x) {
    if (!(x >= -1.f && x <= 1.f)) return NaN();
    const double d = x;
    return static_cast<float>(Atan2D(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

Quaternion AngleAxis(float radians, const Vector3& unitAxis) {
    const float half = radians * 0.5f;
    const float s = Sin(half);
    return Quaternion(Cos(half), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion z = b;
    float cosTheta = glm::dot(a, b);
    // The shorter way round.
    if (cosTheta < 0.f) {
        z = -b;
        cosTheta = -cosTheta;
    }
    // Nearly equal: the blend of the two, where sin(angle) would divide by almost nothing.
    if (cosTheta > 1.f - std::numeric_limits<float>::epsilon())
        return Quaternion(glm::mix(a.w, z.w, t), glm::mix(a.x, z.x, t), glm::mix(a.y, z.y, t),
                          glm::mix(a.z, z.z, t));
    const float angle = Acos(cosTheta);
    return (Sin((1.f - t) * angle) * a + Sin(t * angle) * z) / Sin(angle);
}

}  // namespace engine::portable
