#include "combat/PlayerWeapons.h"

#include <algorithm>

#include "combat/BaseWeaponModel.h"
#include "combat/ITankLayout.h"
#include "core/GameManager.h"
#include "core/IMenu.h"
#include "core/Provider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "units/BaseSoldierModel.h"
#include "units/SoldierController.h"
#include "units/SoldierModel.h"

PlayerWeapons::PlayerWeapons()
    : weapons(std::allocate_shared<BaseWeaponModelList>(engine::PoolAllocator<BaseWeaponModelList>())) {
    // Targets in range are few; room for a crowd keeps the firing loop allocation-free.
    targets_.reserve(32);
    ready_.reserve(16);
}

void PlayerWeapons::AddWeapon(BaseWeaponModel* weapon) {
    // A second entry for the same weapon would be boosted twice by DoubleWeaponsFireRate.
    if (weapon && std::find(weapons->begin(), weapons->end(), weapon) == weapons->end())
        weapons->push_back(engine::Ref<BaseWeaponModel>(weapon));
    RefreshPlayButtons();
}

void PlayerWeapons::RemoveWeapon(BaseWeaponModel* weapon) {
    auto found = std::find(weapons->begin(), weapons->end(), weapon);
    if (weapon && found != weapons->end()) weapons->erase(found);
    RefreshPlayButtons();
    if (ITankLayout* layout = Provider<ITankLayout>::Get()) layout->WeaponDetached(weapon);
}

void PlayerWeapons::RefreshPlayButtons() const {
    if (IMenu* menu = Provider<IMenu>::Get()) menu->SetPlayButtonsActive(!weapons->empty());
}

void PlayerWeapons::DoubleWeaponsFireRate(float duration) {
    for (const auto& weapon : *weapons)
        if (weapon) weapon->IncreaseFireRate(duration);
}

void PlayerWeapons::InitSoldier() {}

void PlayerWeapons::Start() {
    BaseSoldierModel* soldier = GetComponent<BaseSoldierModel>();
    if (!soldier) {
        engine::Log::Error("PlayerWeapons on '" + name() +
                           "' has no BaseSoldierModel on its object; it will not fire");
        SetEnabled(false);
        return;
    }
    // Subscribed before InitSoldier, so a change raised during set-up is not missed. The flag
    // follows the latest value: healing above 0 clears it again.
    Own(soldier->OnHpChanged.Subscribe([this](BaseSoldierModel* s) { soldierIsDead = s->CurrentHP() <= 0; }));

    const EnemySoldierInitData initData =
        enemySoldierInitData ? *enemySoldierInitData : EnemySoldierInitData{};
    SoldierModel model;
    model.baseHealth = initData.baseHealth;
    model.fireRate = initData.fireRate;
    model.baseSoldierModel = GetComponent<SoldierController>();
    model.obj = gameObject();
    model.soldierID = 0;
    soldier->InitSoldier(weapons, model, 1);
}

void PlayerWeapons::Update() {
    if (soldierIsDead) return;
    GameManager* game = GameManager::instance();
    if (!game || game->gameState() != GameState::Started) return;
    // Only the weapons ready now are offered targets; a weapon leaves the list once it has
    // fired (a weapon that found no shot stays for the next target), and the pass ends when
    // none is left. Most frames no weapon is ready, and then the range is not even looked up.
    ready_.clear();
    for (const auto& ref : *weapons)
        if (BaseWeaponModel* weapon = ref.Get(); weapon && weapon->CanShootWeapon()) ready_.push_back(ref);
    if (ready_.empty()) return;
    CacheCollidingGameObjects* scanner = enemyScanner.Get();
    if (!scanner) return;
    scanner->GetAllEnemies(targets_);
    for (BaseSoldierModel* target : targets_) {
        if (ready_.empty()) break;
        if (target->CurrentHP() <= 0) continue;
        for (size_t i = 0; i < ready_.size();) {
            // Projectiles in flight have booked their damage: once it covers the target's
            // hit points the remaining weapons move on to the next one.
            if (target->PredictedHPAfterDamage <= 0) break;
            BaseWeaponModel* weapon = ready_[i].Get();
            if (weapon && weapon->CanShootWeapon()) weapon->ShootWeapon(target);
            if (weapon && weapon->CanShootWeapon())
                ++i;
            else
                ready_.erase(ready_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}
