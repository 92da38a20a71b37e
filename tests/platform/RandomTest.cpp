/*
 * Checks the engine's two random sources: the global Random stream and the ShuffleRandom generator
 * objects. Random keeps one state for the whole process, so every test that draws from it calls
 * InitState first and does not depend on which tests ran before. ShuffleRandom instances carry
 * their own state and start from a given seed or, without one, from the engine's stream. Exact
 * expectations cover replay and edge arguments, while distribution checks compare averages and
 * counts from fixed seeds against tolerances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <numeric>
#include <set>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/Random.h"

using namespace engine;

namespace {

// A mix of every kind of draw, so a change anywhere in the sequence shows.
std::vector<float> DrawMix(uint32_t seed) {
    // Reseeding here makes each call self-contained, so the order in which a comparison evaluates
    // its two calls does not matter.
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 10; ++i) {
        out.push_back(Random::Value());
        out.push_back(Random::Range(-5.f, 5.f));
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        const Vector3 p = Random::InsideUnitSphere();
        const Vector3 q = Random::OnUnitSphere();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z});
    }
    return out;
}

}  // namespace

TEST(Random, ASeedReplaysTheSameSequence) {
    EXPECT_EQ(DrawMix(42), DrawMix(42));
    EXPECT_NE(DrawMix(42), DrawMix(43));
}

// Pinned outputs: native and wasm builds must agree on them bit for bit.
TEST(Random, SequenceFromASeedIsPinned) {
    Random::InitState(12345);
    // A braced list evaluates its elements left to right, so the four draws land in stream order.
    const std::vector<uint32_t> bits = {Random::NextUInt(), Random::NextUInt(), Random::NextUInt(),
                                        Random::NextUInt()};
    EXPECT_EQ(bits, (std::vector<uint32_t>{2314518269u, 2498321016u, 2055377852u, 4042509560u}));

    // Same seed, so these integers come from the raw outputs above: 2314518269 / 2^32 is about
    // 0.539, which scaled to 100 gives 53, and 2498321016 gives 58.
    Random::InitState(12345);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(Random::Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{53, 58, 47, 94, 29, 11, 33, 80}));

    Random::InitState(12345);
    // 9041086 is the first raw output, 2314518269, shifted right by 8 bits. Dividing by 2^24 - 1
    // rather than 2^24 is what lets Value reach 1 exactly.
    EXPECT_EQ(Random::Value(), 9041086.f / 16777215.f);

    ShuffleRandom shuffle(7);
    std::vector<int> shuffleInts;
    for (int i = 0; i < 4; ++i) shuffleInts.push_back(shuffle.Next(1000));
    EXPECT_EQ(shuffleInts, (std::vector<int>{419, 361, 696, 835}));
}

TEST(Random, IntRangeExcludesTheTopAndCoversTheRest) {
    Random::InitState(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));

    // An empty or reversed range returns its first argument instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(7, 8), 7);
    // The width of this range, 2^32 - 1, does not fit in an int, so a signed subtraction inside
    // Range would overflow.
    for (int i = 0; i < 100; ++i) {
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeAndValueStayWithinTheirInclusiveEnds) {
    Random::InitState(2);
    struct Case {
        float min;
        float max;
    };
    // Unlike the integer overload, reversed ends span the same interval, hence the min and max in
    // the checks below.
    for (const Case c : {Case{2.f, 3.f}, Case{3.f, 2.f}, Case{-360.f, 360.f}, Case{-1e30f, 1e30f}}) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        double sum = 0;
        for (int i = 0; i < 5000; ++i) {
            const float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, std::min(c.min, c.max));
            ASSERT_LE(v, std::max(c.min, c.max));
            sum += v;
        }
        const double middle = (double(c.min) + c.max) / 2;
        // The tolerance is 2% of the width, 14.4 for -360..360; abs keeps it positive for the
        // reversed case.
        EXPECT_NEAR(sum / 5000, middle, std::abs(double(c.max) - c.min) * 0.02);
    }
    EXPECT_EQ(Random::Range(4.5f, 4.5f), 4.5f);
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
    }
}

TEST(Random, SpherePointsAreUniform) {
    Random::InitState(3);
    const int n = 20000;
    int withinHalf = 0;
    Vector3 insideSum(0), surfaceSum(0);
    for (int i = 0; i < n; ++i) {
        const Vector3 p = Random::InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.f + 1e-6f);
        if (glm::length(p) <= 0.5f) ++withinHalf;
        insideSum += p;

        const Vector3 q = Random::OnUnitSphere();
        ASSERT_NEAR(glm::length(q), 1.f, 1e-5f);
        surfaceSum += q;
    }
    // Uniform in volume: an eighth of the points lie within half the radius.
    EXPECT_NEAR(double(withinHalf) / n, 0.125, 0.015);
    // Directions without bias cancel out, so each axis averages close to zero.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(insideSum[axis] / n, 0.f, 0.02f);
        EXPECT_NEAR(surfaceSum[axis] / n, 0.f, 0.02f);
    }
}

TEST(ShuffleRandom, SeededGeneratorsReplayAndKeepTheirBounds) {
    ShuffleRandom a(99), b(99), c(100);
    std::vector<int> fromA, fromB, fromC;
    // The draws are interleaved, so a and b can match only if no generator disturbs another's
    // state.
    for (int i = 0; i < 20; ++i) {
        fromA.push_back(a.Next());
        fromB.push_back(b.Next());
        fromC.push_back(c.Next());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);

    ShuffleRandom r(5);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_GE(r.Next(), 0);
        ASSERT_LT(r.Next(), INT_MAX);
        const int below = r.Next(3);
        ASSERT_TRUE(below >= 0 && below < 3);
        const int between = r.Next(-4, -1);
        ASSERT_TRUE(between >= -4 && between < -1);
        const double d = r.NextDouble();
        ASSERT_TRUE(d >= 0.0 && d < 1.0);
    }
    // An empty range yields its lower bound, but a negative or reversed one throws, where
    // Random::Range(5, 2) quietly returns 5.
    EXPECT_EQ(r.Next(0), 0);
    EXPECT_EQ(r.Next(3, 3), 3);
    EXPECT_THROW(r.Next(-1), std::out_of_range);
    EXPECT_THROW(r.Next(5, 3), std::out_of_range);
}

TEST(ShuffleRandom, UnseededGeneratorFollowsTheEngineSeed) {
    Random::InitState(8);
    ShuffleRandom first;
    // The engine is seeded again right before this construction, so both generators start from the
    // same engine state.
    Random::InitState(8);
    ShuffleRandom second;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(first.Next(), second.Next());
}

TEST(ShuffleRandom, ShuffleIsAPermutationWithEveryOrderEquallyLikely) {
    ShuffleRandom r(11);
    std::vector<int> items(50);
    std::iota(items.begin(), items.end(), 0);
    r.Shuffle(items);
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(50);
    std::iota(expected.begin(), expected.end(), 0);
    // Equal once sorted means that no element was lost or duplicated.
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(items, expected);

    std::vector<int> empty;
    r.Shuffle(empty);
    int single[] = {7};
    r.Shuffle(single);
    EXPECT_EQ(single[0], 7);

    // A biased shuffle (e.g. swapping with any index) skews these six counts.
    std::map<std::vector<int>, int> counts;
    const int runs = 12000;
    for (int i = 0; i < runs; ++i) {
        // Every run starts from the same order, so the resulting order alone identifies the
        // permutation that was applied.
        std::vector<int> three = {0, 1, 2};
        r.Shuffle(std::span<int>(three));
        ++counts[three];
    }
    // The map holds only orders that occurred, so the loop below could not notice a missing one.
    EXPECT_EQ(counts.size(), 6u);
    // Each order is expected 2000 times in 12000 runs, and 0.02 allows 240 either way.
    for (const auto& [order, count] : counts) EXPECT_NEAR(double(count) / runs, 1.0 / 6, 0.02);
}
