#include "combat/CacheCollidingGameObjects.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "units/BaseSoldierModel.h"

CacheCollidingGameObjects::CacheCollidingGameObjects() {
    // Room for a crowded range, so entries come and go without allocating in play.
    watches_.reserve(32);
    sortScratch_.reserve(32);
}

int CacheCollidingGameObjects::ObjectAmountWithinRange() const {
    int count = 0;
    for (const auto& entry : dictCache_)
        if (entry.first) ++count;
    return count;
}

std::vector<BaseSoldierModel*> CacheCollidingGameObjects::GetAllEnemies() {
    std::vector<BaseSoldierModel*> out;
    GetAllEnemies(out);
    return out;
}

void CacheCollidingGameObjects::GetAllEnemies(std::vector<BaseSoldierModel*>& out) {
    out.clear();
    DropDestroyedEntries();
    sortScratch_.clear();
    for (const auto& entry : dictCache_) {
        BaseSoldierModel* soldier = entry.first.Get();
        sortScratch_.emplace_back(soldier->transform()->position().z, soldier);
    }
    // Insertion sort: stable, allocation-free, and near linear on a range that changes slowly.
    for (size_t i = 1; i < sortScratch_.size(); ++i) {
        const auto item = sortScratch_[i];
        size_t j = i;
        while (j > 0 && sortScratch_[j - 1].first > item.first) {
            sortScratch_[j] = sortScratch_[j - 1];
            --j;
        }
        sortScratch_[j] = item;
    }
    for (const auto& item : sortScratch_) out.push_back(item.second);
}

void CacheCollidingGameObjects::DropDestroyedEntries() {
    // No exit notice comes for a destroyed collider, so a combatant destroyed in range would
    // otherwise stay cached (an empty key) and hold its neighbour's mover for good.
    while (dictCache_.ContainsKey(engine::Ref<BaseSoldierModel>()))
        dictCache_.Remove(engine::Ref<BaseSoldierModel>());
}

void CacheCollidingGameObjects::OnTriggerEnter(engine::Collider* other) {
    if (!other || other->gameObject() == gameObject()) return;
    if (!filterLayer.Contains(other->gameObject()->layer())) return;
    BaseSoldierModel* soldier = other->gameObject()->GetComponentInParent<BaseSoldierModel>();
    if (!soldier || soldier->CurrentHP() <= 0) return;
    dictCache_.Add(engine::Ref<BaseSoldierModel>(soldier), engine::Ref<engine::Collider>(other));
    for (const Watch& watch : watches_)
        if (watch.soldier == soldier) return;  // its death handler is already registered
    watches_.erase(
        std::remove_if(watches_.begin(), watches_.end(), [](const Watch& w) { return !w.soldier; }),
        watches_.end());
    watches_.push_back(Watch{
        soldier, soldier->OnHpChanged.Subscribe([this](BaseSoldierModel* s) { OnSoldierHpChanged(s); })});
}

void CacheCollidingGameObjects::OnTriggerExit(engine::Collider* other) {
    if (!other || other->gameObject() == gameObject()) return;
    // Only the combatant on the leaving collider's own object: one entered through a child
    // collider leaves the cache by its death alone.
    if (BaseSoldierModel* soldier = other->gameObject()->GetComponent<BaseSoldierModel>())
        dictCache_.Remove(engine::Ref<BaseSoldierModel>(soldier));
}

void CacheCollidingGameObjects::OnSoldierHpChanged(BaseSoldierModel* soldier) {
    if (soldier->CurrentHP() > 0) return;
    dictCache_.Remove(engine::Ref<BaseSoldierModel>(soldier));
    // Unregisters once; the broadcast in progress holds its own copy of the handler.
    for (size_t i = 0; i < watches_.size(); ++i) {
        if (watches_[i].soldier == soldier) {
            watches_.erase(watches_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}
