/*
 * Builds a pool of projectiles for each weapon type and lends them out by their active state.
 * Start requests a pool per template entry, and FillPool creates the copies over several frames,
 * entering the finished list into the map only at the end. GetAmmunitionModel then hands out a
 * pointer to an inactive record; the caller takes it by activating its object, and the projectile
 * gives itself back by deactivating. Damage is looked up here both at launch and at impact.
 */
#include "combat/AmmunitionManager.h"

#include <algorithm>
#include <string>

#include "combat/AmmunitionController.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/World.h"

void AmmunitionManager::Init() { persistOnSceneLoad = false; }

void AmmunitionManager::Start() {
    Own(GameManager::OnGameStateChanged.Subscribe([this](GameState state) {
        // A new run lets each type report an empty or absent pool once more.
        if (state == GameState::Started) reportedMissing_.reset();
    }));
    // Has to come before the loop, since AddAmmunitionType skips a type that is already in the
    // map.
    currentAmmunitionModels.clear();
    for (const AmmunitionModel& entry : ammunitionModels) AddAmmunitionType(entry.ammunitionWeaponType);
}

void AmmunitionManager::AddAmmunitionType(SoldierType type) {
    if (currentAmmunitionModels.count(type) != 0 || addingAmmunitionTypes.count(type) != 0) return;
    // Marked before the routine runs because FillPool removes the mark itself. A fill that fails
    // ends without waiting, and a mark set afterwards could then stay and block the type.
    addingAmmunitionTypes.insert(type);
    engine::Scheduler::Run(FillPool(type), engine::RoutineTie::DestroyedOrInactive, gameObject());
}

engine::Routine AmmunitionManager::FillPool(SoldierType type) {
    const AmmunitionModel* base = GetBaseAmmunitionModel(type);
    if (!base || !base->objTemplate) {
        engine::Log::Warning(std::string("Couldn't find Ammunition Model: ") + SoldierTypeName(type));
        addingAmmunitionTypes.erase(type);
        co_return;
    }
    // Copies of what the fill needs: the template list may change while the fill waits.
    const std::shared_ptr<const engine::Template> objTemplate = base->objTemplate;
    const int amount = base->initialSpawnAmount;
    const float fireSpeed = base->fireSpeed;
    const int damage = base->damage;

    auto existing = currentAmmunitionModels.find(type);
    const bool wasInMap = existing != currentAmmunitionModels.end();
    std::vector<AmmunitionModel> fresh;
    std::vector<AmmunitionModel>& list = wasInMap ? existing->second : fresh;
    // A pool is complete within kFillFrames whatever its size (the largest are sized for a
    // body full of fast weapons): one projectile a frame for a small pool, more for a large one.
    const int perFrame = std::max(1, (amount + kFillFrames - 1) / kFillFrames);
    // Made to its full size now, so records never move once handed out.
    list.reserve(list.size() + static_cast<size_t>(amount > 0 ? amount : 0));

    for (int j = 0; j < amount; ++j) {
        engine::GameObject* copy = engine::Instantiate(*objTemplate, transform());
        AmmunitionModel record;
        record.ammunitionID = ammunitionID;
        record.ammunitionWeaponType = type;
        record.obj = copy;
        record.ammunitionController = copy->GetComponent<AmmunitionController>();
        record.fireSpeed = fireSpeed;
        record.damage = damage;
        // The controller keeps its own copy of the record, separate from the one in the list; a
        // later change to one does not reach the other.
        if (AmmunitionController* controller = record.ammunitionController.Get()) {
            controller->InitAmmunition(record);
            list.push_back(record);
        } else {
            engine::Log::Error(std::string("Ammunition template of ") + SoldierTypeName(type) +
                               " has no AmmunitionController on its root; the copy is left out of the pool");
        }
        // Inactive means free, so each copy is switched off as soon as it is set up.
        copy->SetActive(false);
        // For 70 projectiles perFrame is (70 + 29) / 30 = 3, which takes 24 frames: 23 full
        // batches and a last one of a single copy. For 10 it is 1. The second condition gives that
        // short last batch its own frame.
        if ((j + 1) % perFrame == 0 || j + 1 == amount) co_await engine::NextFrame{};
    }
    // Until this point lookups find no pool, so a half-filled one is never drawn from. Moving the
    // vector keeps its storage, and adding other types to the map does not move it either, so
    // record pointers stay valid.
    if (!wasInMap) currentAmmunitionModels.emplace(type, std::move(fresh));
    addingAmmunitionTypes.erase(type);
}

// Nothing is reserved by this call: asking twice without activating the object in between returns
// the same record.
AmmunitionModel* AmmunitionManager::GetAmmunitionModel(SoldierType type) {
    auto found = currentAmmunitionModels.find(type);
    if (found != currentAmmunitionModels.end()) {
        for (AmmunitionModel& record : found->second) {
            const engine::GameObject* object = record.obj.Get();
            if (object && !object->activeSelf()) return &record;
        }
    }
    const auto index = static_cast<std::size_t>(type);
    // The range check comes first because the bitset throws when asked for a position outside its
    // size.
    if (index < reportedMissing_.size() && !reportedMissing_.test(index)) {
        reportedMissing_.set(index);
        engine::Log::Info(std::string("no ammo model found for ") + SoldierTypeName(type));
    }
    return nullptr;
}

int AmmunitionManager::DamageForWeapon(SoldierType type) const {
    auto found = currentAmmunitionModels.find(type);
    if (found == currentAmmunitionModels.end() || found->second.empty()) return 0;
    // FillPool gives the copies of a pool the same damage, so the first record speaks for the
    // rest.
    return found->second.front().damage;
}

const AmmunitionModel* AmmunitionManager::GetBaseAmmunitionModel(SoldierType type) const {
    for (const AmmunitionModel& entry : ammunitionModels)
        if (entry.ammunitionWeaponType == type) return &entry;
    return nullptr;
}

const std::vector<AmmunitionModel>* AmmunitionManager::Pool(SoldierType type) const {
    auto found = currentAmmunitionModels.find(type);
    return found == currentAmmunitionModels.end() ? nullptr : &found->second;
}

// Inactive projectiles have no flight to stop and are passed over, as are records whose object or
// controller is gone.
void AmmunitionManager::CleanUp() {
    for (auto& [type, pool] : currentAmmunitionModels)
        for (AmmunitionModel& record : pool)
            if (record.obj && record.obj->activeSelf() && record.ammunitionController)
                record.ammunitionController->CleanUp();
}
