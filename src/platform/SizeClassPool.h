#pragma once
// Small blocks by size class: each class hands out cells of one size from 64 KiB slabs, in
// the order they were asked for, and takes freed cells back for the next request of that
// class. Every object of the scenes (game objects, transforms, components) lives here, so the
// parts of a crowd that a frame visits lie next to each other in the order they were made,
// not strewn across the heap between their names, lists and strings: the per-frame passes
// then read memory nearly in order, and a crowd of 10,000 costs per soldier what 1,000 do.
//
// Slabs are kept for the life of the process; a freed cell goes back to its class only.
// Sanitizer builds take every block from the heap, so that a use after free is caught.
#include <cstddef>

namespace engine {

class SizeClassPool {
public:
    static constexpr std::size_t kGrain = 16;      // cell sizes are multiples of this
    static constexpr std::size_t kLargest = 1024;  // larger blocks come from the heap
    static constexpr std::size_t kSlabBytes = 64 * 1024;

    SizeClassPool() = default;
    SizeClassPool(const SizeClassPool&) = delete;
    SizeClassPool& operator=(const SizeClassPool&) = delete;
    ~SizeClassPool();

    // Aligned to kGrain, blocks from the heap too. Throws std::bad_alloc as operator new does.
    void* Allocate(std::size_t size);
    // `size` is the size it was allocated with.
    void Free(void* block, std::size_t size) noexcept;

    // Whether this build pools at all (sanitizer builds do not).
    static constexpr bool Pooling();
    // Slab bytes taken from the heap so far.
    std::size_t SlabBytes() const { return slabCount_ * kSlabBytes; }

    // The pool of the scene objects.
    static SizeClassPool& Objects();

private:
    static constexpr std::size_t kClasses = kLargest / kGrain + 1;
    struct FreeCell {
        FreeCell* next;
    };
    struct Class {
        FreeCell* free = nullptr;
        char* next = nullptr;  // the unused rest of the class's newest slab
        char* end = nullptr;
    };
    struct Slab {
        Slab* previous;
    };

    Class classes_[kClasses];
    Slab* slabs_ = nullptr;  // every slab, newest first, freed with the pool
    std::size_t slabCount_ = 0;

    void* NewSlab(Class& cls, std::size_t cell);
};

constexpr bool SizeClassPool::Pooling() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

}  // namespace engine
