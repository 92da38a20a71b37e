#pragma once
// The engine's random numbers. Everything is built on xoshiro128** seeded through
// splitmix64, with integer-only range reduction, so a seed gives the same sequence natively
// and in the wasm build; every simulator run is reproducible from its seed.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/Maths.h"

namespace engine {
namespace detail {

// xoshiro128**: small, fast and well tested; its 128-bit state is seeded by splitmix64.
struct Xoshiro128 {
    uint32_t s[4];

    static Xoshiro128 FromSeed(uint64_t seed);
    uint32_t Next() {
        const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
    // Uniform in [0, bound) without modulo bias; 0 when bound is 0.
    uint32_t Below(uint32_t bound);

private:
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
};

}  // namespace detail

// One process-wide source for game logic. Until InitState is called it runs as if seeded with 0.
class Random {
public:
    static void InitState(uint32_t seed);

    // Uniform in [min, max], both ends included (the order of min and max does not matter).
    static float Range(float min, float max);
    // Uniform in [min, max): max is never returned; min when max <= min.
    static int Range(int min, int max);
    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform in the ball of radius 1.
    static Vector3 InsideUnitSphere();
    // Uniform on the sphere of radius 1.
    static Vector3 OnUnitSphere();
    // 32 raw bits, for seeding other generators from this one.
    static uint32_t NextUInt();
};

// A generator object of its own, for shuffles that must not disturb the engine's sequence.
class ShuffleRandom {
public:
    explicit ShuffleRandom(uint64_t seed) : state_(detail::Xoshiro128::FromSeed(seed)) {}
    // Seeded from the engine source, so an unseeded shuffle still replays with the run's seed.
    ShuffleRandom();

    // Uniform in [0, 2^31 - 1).
    int Next();
    // Uniform in [0, maxExclusive); 0 when maxExclusive is 0. Throws std::out_of_range when negative.
    int Next(int maxExclusive);
    // Uniform in [min, maxExclusive); min when they are equal. Throws std::out_of_range when min >
    // maxExclusive.
    int Next(int min, int maxExclusive);
    // Uniform in [0, 1), 53 random bits.
    double NextDouble();

    // Fisher-Yates: every order is equally likely. Random-access iterators.
    template <class Iterator>
    void Shuffle(Iterator first, Iterator last) {
        const auto count = std::distance(first, last);
        for (auto i = count - 1; i > 0; --i) {
            const auto j = static_cast<decltype(i)>(state_.Below(static_cast<uint32_t>(i + 1)));
            std::iter_swap(first + i, first + j);
        }
    }
    // Any container or view with random-access iterators (vector, array, span).
    template <class Container>
    void Shuffle(Container&& items) {
        Shuffle(std::begin(items), std::end(items));
    }

private:
    detail::Xoshiro128 state_;
};

}  // namespace engine
