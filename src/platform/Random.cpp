#include "platform/Random.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {
namespace detail {

Xoshiro128 Xoshiro128::FromSeed(uint64_t seed) {
    auto splitmix64 = [&seed] {
        uint64_t z = (seed += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    };
    Xoshiro128 g{};
    const uint64_t a = splitmix64();
    const uint64_t b = splitmix64();
    g.s[0] = static_cast<uint32_t>(a);
    g.s[1] = static_cast<uint32_t>(a >> 32);
    g.s[2] = static_cast<uint32_t>(b);
    g.s[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would stay zero forever.
    if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) g.s[0] = 1;
    return g;
}

uint32_t Xoshiro128::Below(uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: the rejected low range keeps every result equally likely.
    uint64_t m = uint64_t(Next()) * bound;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < bound) {
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = uint64_t(Next()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

}  // namespace detail

namespace {

detail::Xoshiro128 g_state = detail::Xoshiro128::FromSeed(0);

float UnitInclusive(uint32_t bits) {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    return static_cast<float>(bits >> 8) / 16777215.f;
}

// Uniform in the cube [-1, 1]^3 until the point falls in the ball.
Vector3 PointInBall(float minSqrLength) {
    for (;;) {
        // One draw per statement: argument evaluation order differs between compilers.
        const float x = Random::Range(-1.f, 1.f);
        const float y = Random::Range(-1.f, 1.f);
        const float z = Random::Range(-1.f, 1.f);
        const Vector3 p(x, y, z);
        const float sqrLength = glm::dot(p, p);
        if (sqrLength <= 1.f && sqrLength >= minSqrLength) return p;
    }
}

}  // namespace

// ---- Random -------------------------------------------------------------------------------

void Random::InitState(uint32_t seed) { g_state = detail::Xoshiro128::FromSeed(seed); }

uint32_t Random::NextUInt() { return g_state.Next(); }

float Random::Value() { return UnitInclusive(g_state.Next()); }

float Random::Range(float min, float max) {
    const float v = Value();
    // This form lands exactly on min at 0 and on max at 1.
    const float r = min * (1.f - v) + max * v;
    return std::clamp(r, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint32_t span = static_cast<uint32_t>(int64_t(max) - int64_t(min));
    return static_cast<int>(int64_t(min) + g_state.Below(span));
}

Vector3 Random::InsideUnitSphere() { return PointInBall(0.f); }

Vector3 Random::OnUnitSphere() {
    // Points too near the centre would lose precision when stretched to the surface.
    const Vector3 p = PointInBall(1e-6f);
    return p / std::sqrt(glm::dot(p, p));
}

// ---- ShuffleRandom ------------------------------------------------------------------------

namespace {
uint64_t SeedFromEngineRandom() {
    const uint64_t high = Random::NextUInt();
    const uint64_t low = Random::NextUInt();
    return (high << 32) | low;
}
}  // namespace

ShuffleRandom::ShuffleRandom() : state_(detail::Xoshiro128::FromSeed(SeedFromEngineRandom())) {}

int ShuffleRandom::Next() { return static_cast<int>(state_.Below(std::numeric_limits<int32_t>::max())); }

int ShuffleRandom::Next(int maxExclusive) {
    if (maxExclusive < 0)
        throw std::out_of_range("ShuffleRandom::Next: maxExclusive " + std::to_string(maxExclusive) +
                                " is negative");
    return static_cast<int>(state_.Below(static_cast<uint32_t>(maxExclusive)));
}

int ShuffleRandom::Next(int min, int maxExclusive) {
    if (min > maxExclusive)
        throw std::out_of_range("ShuffleRandom::Next: min " + std::to_string(min) +
                                " is greater than maxExclusive " + std::to_string(maxExclusive));
    const uint32_t span = static_cast<uint32_t>(int64_t(maxExclusive) - int64_t(min));
    return static_cast<int>(int64_t(min) + state_.Below(span));
}

double ShuffleRandom::NextDouble() {
    const uint64_t high = state_.Next() >> 5;  // 27 bits, drawn first
    const uint64_t low = state_.Next() >> 6;   // 26 bits
    return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);
}

}  // namespace engine
