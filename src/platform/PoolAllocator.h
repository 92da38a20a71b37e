#pragma once
// A standard allocator over the scene objects' pool (SizeClassPool::Objects()), for the small
// lists that a crowd reads every frame (a range's entries, an animator's parameters, a
// weapon set's weapons): they then lie among the objects made with them instead of far off in
// the heap. Stateless: any two compare equal.
#include <cstddef>
#include <new>

#include "platform/SizeClassPool.h"

namespace engine {

template <class T>
class PoolAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= SizeClassPool::kGrain, "the pool aligns to its grain only");

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(SizeClassPool::Objects().Allocate(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { SizeClassPool::Objects().Free(block, n * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
