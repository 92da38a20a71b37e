#pragma once
// The game's own sine, cosine, tangent, arc tangent and arc cosine: the same bits on every
// machine and in every browser, so that a run recorded in one replays in another. The C
// libraries' float functions differ in their last bit for about 1 % of the game's angles
// (glibc's and emscripten's musl, measured on 200,000 inputs each: sinf 1.3 %, cosf 1.2 %,
// tanf 13.8 %, atan2f 0.3 %, acosf 2.3 %), and glibc picks its code by the processor's
// features at start-up.
//
// Each is computed in double precision with additions, multiplications, divisions, square
// roots and rounding to an integer only, which IEEE 754 defines exactly, in a fixed order,
// then rounded once to float: within an ulp of the true value and reproducible everywhere.
// Every source that uses them is built with floating-point contraction off.
#include "platform/Maths.h"

namespace engine::portable {

float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
// IEEE's signed zeros and infinities are kept (atan2(+0, -1) is pi, atan2(-0, -1) is -pi).
float Atan2(float y, float x);
// NaN outside [-1, 1].
float Acos(float x);

// glm::angleAxis and glm::slerp, with the functions above (glm's call the C library).
Quaternion AngleAxis(float radians, const Vector3& unitAxis);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

}  // namespace engine::portable
