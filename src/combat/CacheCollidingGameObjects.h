#pragma once
// A trigger volume around a combatant that keeps the living opponents inside it, keyed by
// their soldier component. It supplies the weapon set's targets and tells the mover whether
// anything is in range.
#include <utility>
#include <vector>

#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/LayerMask.h"
#include "platform/Object.h"
#include "units/ObservableDictionary.h"

class BaseSoldierModel;

class CacheCollidingGameObjects : public engine::Behaviour {
public:
    // Weak keys: a combatant destroyed while cached reads as an empty key and is left out.
    using Cache = ObservableDictionary<engine::Ref<BaseSoldierModel>, engine::Ref<engine::Collider>>;

    CacheCollidingGameObjects();

    // The map itself is never replaced; its entries may be changed through it.
    const Cache& DictCache() const { return dictCache_; }
    Cache& DictCache() { return dictCache_; }
    // The number of cached combatants that still exist.
    int ObjectAmountWithinRange() const;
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

    // One death handler per combatant registered with this cache.
    struct Watch {
        engine::Ref<BaseSoldierModel> soldier;
        engine::Subscription subscription;
    };
    std::vector<Watch> watches_;
    // Sort scratch: (z, combatant), kept to avoid allocating per frame.
    std::vector<std::pair<float, BaseSoldierModel*>> sortScratch_;

    void OnSoldierHpChanged(BaseSoldierModel* soldier);
    void DropDestroyedEntries();
};
