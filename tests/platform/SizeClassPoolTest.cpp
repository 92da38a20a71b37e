#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/SizeClassPool.h"

using engine::SizeClassPool;

namespace {

bool Aligned(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % SizeClassPool::kGrain == 0; }

}  // namespace

// Blocks of one class follow each other in the order asked for, and a freed block is the
// next one its class gives out, whatever other classes do meanwhile.
TEST(SizeClassPool, OneClassHandsOutItsBlocksInOrderAndReusesTheFreedOne) {
    if (!SizeClassPool::Pooling()) GTEST_SKIP() << "sanitizer builds take every block from the heap";
    SizeClassPool pool;
    char* a = static_cast<char*>(pool.Allocate(200));
    char* b = static_cast<char*>(pool.Allocate(208));  // the same class of 208 bytes
    char* c = static_cast<char*>(pool.Allocate(197));
    EXPECT_EQ(b - a, 208);
    EXPECT_EQ(c - b, 208);
    void* other = pool.Allocate(48);
    EXPECT_TRUE(other < static_cast<void*>(a) || other >= static_cast<void*>(c + 208))
        << "classes share no slab";
    pool.Free(b, 208);
    pool.Free(other, 48);
    EXPECT_EQ(pool.Allocate(48), other);
    EXPECT_EQ(pool.Allocate(201), b);
    EXPECT_EQ(pool.Allocate(208), c + 208);
    EXPECT_EQ(pool.SlabBytes(), 2 * SizeClassPool::kSlabBytes);
}

// Across many slabs of several classes no two live blocks overlap, every block is aligned,
// and what is written in one block stays there.
TEST(SizeClassPool, LiveBlocksNeverOverlapAcrossSlabs) {
    SizeClassPool pool;
    struct Block {
        unsigned char* at;
        std::size_t size;
    };
    std::vector<Block> live;
    const std::size_t sizes[] = {1, 16, 17, 100, 320, 1024, 1025, 4000};
    for (int round = 0; round < 3000; ++round) {
        const std::size_t size = sizes[static_cast<std::size_t>(round) % std::size(sizes)];
        auto* at = static_cast<unsigned char*>(pool.Allocate(size));
        ASSERT_TRUE(Aligned(at)) << size;
        std::memset(at, round & 0xff, size);
        live.push_back({at, size});
        if (round % 3 == 2) {  // free every third, out of order, so freed cells come back
            const Block gone = live[live.size() / 2];
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(live.size() / 2));
            pool.Free(gone.at, gone.size);
        }
    }
    std::set<std::pair<std::uintptr_t, std::uintptr_t>> spans;
    for (const Block& b : live) {
        const auto begin = reinterpret_cast<std::uintptr_t>(b.at);
        auto next = spans.lower_bound({begin, 0});
        if (next != spans.end()) {
            EXPECT_GE(next->first, begin + b.size);
        }
        if (next != spans.begin()) {
            EXPECT_LE(std::prev(next)->second, begin);
        }
        spans.insert({begin, begin + b.size});
        for (std::size_t i = 0; i < b.size; ++i)
            if (b.at[i] != b.at[0]) FAIL() << "a block of " << b.size << " bytes was written over";
    }
    if (SizeClassPool::Pooling()) {
        EXPECT_GT(pool.SlabBytes(), SizeClassPool::kSlabBytes);
    }
    for (const Block& b : live) pool.Free(b.at, b.size);
}
