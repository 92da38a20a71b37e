#include "combat/CacheCollidingGameObjects.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "units/BaseSoldierModel.h"

namespace {
bool InRange(const BaseSoldierModel* soldier) { return soldier && soldier->CurrentHP() > 0; }
}  // namespace

CacheCollidingGameObjects::CacheCollidingGameObjects() {
    // Room for a crowded range, so entries come and go without allocating in play.
    dictCache_.Reserve(32);
    sortScratch_.reserve(32);
}

int CacheCollidingGameObjects::ObjectAmountWithinRange() const {
    int count = 0;
    for (const auto& entry : dictCache_)
        if (InRange(entry.first.Get())) ++count;
    return count;
}

bool CacheCollidingGameObjects::AnyWithinRange() const {
    for (const auto& entry : dictCache_)
        if (InRange(entry.first.Get())) return true;
    return false;
}

std::vector<BaseSoldierModel*> CacheCollidingGameObjects::GetAllEnemies() {
    std::vector<BaseSoldierModel*> out;
    GetAllEnemies(out);
    return out;
}

void CacheCollidingGameObjects::GetAllEnemies(std::vector<BaseSoldierModel*>& out) {
    out.clear();
    DropGoneEntries();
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

void CacheCollidingGameObjects::DropGoneEntries() {
    // One pass, whatever the number gone: a crowd of thousands loses several a frame.
    dictCache_.RemoveWhere([](const engine::Ref<BaseSoldierModel>& key) { return !InRange(key.Get()); });
}

void CacheCollidingGameObjects::OnTriggerEnter(engine::Collider* other) {
    if (!other || other->gameObject() == gameObject()) return;
    if (!filterLayer.Contains(other->gameObject()->layer())) return;
    BaseSoldierModel* soldier = other->gameObject()->GetComponentInParent<BaseSoldierModel>();
    if (!soldier || soldier->CurrentHP() <= 0) return;
    DropGoneEntries();  // a range read only for its count would keep the gone ones otherwise
    dictCache_.Add(engine::Ref<BaseSoldierModel>(soldier), engine::Ref<engine::Collider>(other));
}

void CacheCollidingGameObjects::OnTriggerExit(engine::Collider* other) {
    if (!other || other->gameObject() == gameObject()) return;
    // Only the combatant on the leaving collider's own object: one entered through a child
    // collider leaves the cache by its death alone.
    if (BaseSoldierModel* soldier = other->gameObject()->GetComponent<BaseSoldierModel>())
        dictCache_.Remove(engine::Ref<BaseSoldierModel>(soldier));
}
