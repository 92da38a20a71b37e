#include "platform/SizeClassPool.h"

#include <new>

namespace engine {

namespace {
// The slab's link to the one before sits in its first cell-sized block.
constexpr std::size_t kSlabHeader = SizeClassPool::kGrain;
// Asked of the heap explicitly: wasm's heap aligns to 8 bytes only.
constexpr std::align_val_t kAlignment{SizeClassPool::kGrain};
}  // namespace

SizeClassPool::~SizeClassPool() {
    while (slabs_) {
        Slab* previous = slabs_->previous;
        ::operator delete(static_cast<void*>(slabs_), kAlignment);
        slabs_ = previous;
    }
}

void* SizeClassPool::Allocate(std::size_t size) {
    const std::size_t index = (size + kGrain - 1) / kGrain;
    if (!Pooling() || size == 0 || index >= kClasses) return ::operator new(size, kAlignment);
    Class& cls = classes_[index];
    if (FreeCell* cell = cls.free) {
        cls.free = cell->next;
        return cell;
    }
    const std::size_t cell = index * kGrain;
    if (static_cast<std::size_t>(cls.end - cls.next) < cell) return NewSlab(cls, cell);
    void* block = cls.next;
    cls.next += cell;
    return block;
}

void SizeClassPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t index = (size + kGrain - 1) / kGrain;
    if (!Pooling() || size == 0 || index >= kClasses) {
        ::operator delete(block, kAlignment);
        return;
    }
    Class& cls = classes_[index];
    auto* cell = static_cast<FreeCell*>(block);
    cell->next = cls.free;
    cls.free = cell;
}

void* SizeClassPool::NewSlab(Class& cls, std::size_t cell) {
    char* memory = static_cast<char*>(::operator new(kSlabBytes, kAlignment));
    auto* slab = reinterpret_cast<Slab*>(memory);
    slab->previous = slabs_;
    slabs_ = slab;
    ++slabCount_;
    // The tail of the old slab too small for a cell is left unused.
    cls.next = memory + kSlabHeader + cell;
    cls.end = memory + kSlabBytes;
    return memory + kSlabHeader;
}

SizeClassPool& SizeClassPool::Objects() {
    // Never destroyed: an object freed during static destruction still finds its pool.
    static SizeClassPool* pool = new SizeClassPool;
    return *pool;
}

}  // namespace engine
