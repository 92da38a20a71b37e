/*
 * Gives each Object a registry slot on construction and takes it back on retirement. Freed slots
 * are reused last-in, first-out with a raised generation: slot 3 retired at generation 1 returns
 * as 2, so an old Ref holding 1 no longer matches.
 */
#include "platform/Object.h"

#include "platform/SizeClassPool.h"

namespace engine {
namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
}  // namespace

void ObjectRegistry::Register(Object& object) {
    auto& entries = Entries();
    auto& free = FreeSlots();
    uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries.size());
        entries.push_back({});
    }
    entries[slot].object = &object;
    object.slot_ = slot;
    object.generation_ = entries[slot].generation;
}

void ObjectRegistry::Retire(Object& object) {
    // Retire can run before the destructor calls it again; without this check the slot would be
    // freed twice and shared by two objects.
    if (object.destroyed_) return;
    object.destroyed_ = true;
    Entry& e = Entries()[object.slot_];
    e.object = nullptr;
    // Generation 0 is reserved for "no object", so skip it on wrap-around.
    if (++e.generation == 0) e.generation = 1;
    FreeSlots().push_back(object.slot_);
}

void* Object::operator new(std::size_t size) { return SizeClassPool::Objects().Allocate(size); }
void Object::operator delete(void* block, std::size_t size) noexcept {
    SizeClassPool::Objects().Free(block, size);
}

Object::Object() { ObjectRegistry::Register(*this); }
Object::~Object() { ObjectRegistry::Retire(*this); }

}  // namespace engine
