#pragma once
// Object is the base of everything that lives in a scene (game objects and components).
// Every object has a slot in one registry; Ref<T> names a slot and the generation it was
// taken at, so a Ref reads empty from the moment its target is destroyed and never dangles,
// even though the memory itself is reclaimed only after the frame.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Scene objects live in SizeClassPool::Objects(), near the objects made before and after.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    // Over-aligned kinds (none so far) take the heap's aligned blocks.
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(block, alignment);
    }

    // A stable id, unique for the life of the process (slot and generation packed).
    uint64_t InstanceId() const { return (uint64_t(generation_) << 32) | slot_; }
    bool IsDestroyed() const { return destroyed_; }

private:
    template <class T>
    friend class Ref;
    friend class ObjectRegistry;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool destroyed_ = false;
};

// The slot table behind Ref. Process-wide: a Ref stays safe to read after its world is gone.
class ObjectRegistry {
public:
    static Object* Lookup(uint32_t slot, uint32_t generation) {
        auto& entries = Entries();
        if (slot >= entries.size()) return nullptr;
        const Entry& e = entries[slot];
        return e.generation == generation ? e.object : nullptr;
    }
    // Makes every Ref to the object read empty; the object's memory is untouched.
    static void Retire(Object& object);

private:
    friend class Object;
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Inline: every Ref read looks here, and an out-of-line call cost a tenth of a crowd's frame.
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
    static void Register(Object& object);
};

// A weak reference to an object. Empty when default-made, when its target was destroyed,
// and when made from nullptr.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit on purpose, Refs are assigned from raw pointers everywhere
        if (object) {
            const Object& base = *object;
            slot_ = base.slot_;
            generation_ = base.destroyed_ ? 0 : base.generation_;
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(ObjectRegistry::Lookup(slot_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { generation_ = 0; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0 never names a live object
};

}  // namespace engine
