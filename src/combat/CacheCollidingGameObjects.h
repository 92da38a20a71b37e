#pragma once
// A trigger volume around a combatant that keeps the living opponents inside it, keyed by
// their soldier component. It supplies the weapon set's targets and tells the mover whether
// anything is in range.
//
// No exit notice comes for a destroyed or disabled collider, and a death sends none: the reads
// leave out (and GetAllEnemies drops) every combatant destroyed or at no hit points, rather
// than each enter subscribing to the combatant's hit points, which allocated in steady play.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/LayerMask.h"
#include "platform/Object.h"
#include "platform/PoolAllocator.h"
#include "units/ObservableDictionary.h"

class BaseSoldierModel;

class CacheCollidingGameObjects : public engine::Behaviour {
public:
    // Weak keys: a combatant destroyed while cached reads as an empty key. Until the next
    // GetAllEnemies the map may still hold one destroyed or killed since.
    using Cache = ObservableDictionary<engine::Ref<BaseSoldierModel>, engine::Ref<engine::Collider>>;

    CacheCollidingGameObjects();

    // The map itself is never replaced; its entries may be changed through it.
    const Cache& DictCache() const { return dictCache_; }
    Cache& DictCache() { return dictCache_; }
    // The number of cached combatants that still exist and live.
    int ObjectAmountWithinRange() const;
    // Whether any of them does: stops at the first, as a mover asks every frame.
    bool AnyWithinRange() const;
    // The cached combatants ordered by world z, smallest first; equal z keep the cache's order.
    std::vector<BaseSoldierModel*> GetAllEnemies();
    // The same into the caller's buffer (cleared first), so a caller that keeps its buffer
    // allocates nothing per frame.
    void GetAllEnemies(std::vector<BaseSoldierModel*>& out);

    // --- hooks ------------------------------------------------------------------------------
    void OnTriggerEnter(engine::Collider* other);
    void OnTriggerExit(engine::Collider* other);

    // --- state, in declared order -----------------------------------------------------------
    // Only colliders on these layers are considered.
    engine::LayerMask filterLayer;

private:
    Cache dictCache_;  // DictCache

    // Sort scratch: (z, combatant), kept to avoid allocating per frame.
    std::vector<std::pair<float, BaseSoldierModel*>,
                engine::PoolAllocator<std::pair<float, BaseSoldierModel*>>>
        sortScratch_;

    // The radix sort's two buffers: (key, z, combatant).
    struct RadixItem {
        uint32_t key;
        float z;
        BaseSoldierModel* soldier;
    };
    std::vector<RadixItem> radixFrom_, radixTo_;
    static constexpr size_t kRadixFrom = 256;

    void DropGoneEntries();
    // Orders the scratch by z, smallest first, equal z in the cache's order.
    void SortScratchByZ();
    // The same for a large range: false (and the scratch untouched) when a z is NaN.
    bool RadixSortScratch();
};
