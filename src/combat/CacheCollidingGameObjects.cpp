#include "combat/CacheCollidingGameObjects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/BitCast.h"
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
    sortScratch_.clear();
    if (dictCache_.CollectionChanged.SubscriberCount() == 0 &&
        dictCache_.PropertyChanged.SubscriberCount() == 0) {
        // One visit per entry: a range of thousands read twice missed the cache twice. With no
        // listener, nothing changes the map while the gone are dropped.
        dictCache_.RemoveWhere([this](const engine::Ref<BaseSoldierModel>& key) {
            BaseSoldierModel* soldier = key.Get();
            if (!InRange(soldier)) return true;
            sortScratch_.emplace_back(soldier->transform()->position().z, soldier);
            return false;
        });
    } else {
        DropGoneEntries();
        for (const auto& entry : dictCache_) {
            BaseSoldierModel* soldier = entry.first.Get();
            sortScratch_.emplace_back(soldier->transform()->position().z, soldier);
        }
    }
    SortScratchByZ();
    for (const auto& item : sortScratch_) out.push_back(item.second);
}

void CacheCollidingGameObjects::SortScratchByZ() {
    // Both sorts are stable, so they give the same order. Insertion sort suits a small range
    // but costs in proportion to how far each entry is out of place, which grows with a
    // crowd's density; past kRadixFrom entries a radix sort costs the same whatever the order.
    if (sortScratch_.size() >= kRadixFrom && RadixSortScratch()) return;
    for (size_t i = 1; i < sortScratch_.size(); ++i) {
        const auto item = sortScratch_[i];
        size_t j = i;
        while (j > 0 && sortScratch_[j - 1].first > item.first) {
            sortScratch_[j] = sortScratch_[j - 1];
            --j;
        }
        sortScratch_[j] = item;
    }
}

bool CacheCollidingGameObjects::RadixSortScratch() {
    // The float's bits made to compare as unsigned integers in the float order: the sign bit
    // set for the positives, every bit flipped for the negatives. -0 sorts as +0, equal as
    // the comparison has it; a NaN compares with nothing, so a range holding one is left to
    // the insertion sort.
    const size_t n = sortScratch_.size();
    radixFrom_.resize(n);
    radixTo_.resize(n);
    constexpr int kDigits = 4, kBuckets = 256;
    uint32_t counts[kDigits][kBuckets] = {};
    for (size_t i = 0; i < n; ++i) {
        const auto [z, soldier] = sortScratch_[i];
        if (z != z) return false;
        const float positive0 = z == 0.f ? 0.f : z;
        const uint32_t bits = engine::BitCast<uint32_t>(positive0);
        const uint32_t key = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
        radixFrom_[i] = {key, z, soldier};
        for (int d = 0; d < kDigits; ++d) ++counts[d][(key >> (8 * d)) & (kBuckets - 1)];
    }
    // Least significant digit first; each pass keeps the order of equal digits.
    for (int d = 0; d < kDigits; ++d) {
        uint32_t start = 0;
        for (uint32_t& count : counts[d]) start += std::exchange(count, start);
        for (const RadixItem& item : radixFrom_)
            radixTo_[counts[d][(item.key >> (8 * d)) & (kBuckets - 1)]++] = item;
        radixFrom_.swap(radixTo_);
    }
    for (size_t i = 0; i < n; ++i) sortScratch_[i] = {radixFrom_[i].z, radixFrom_[i].soldier};
    return true;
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
