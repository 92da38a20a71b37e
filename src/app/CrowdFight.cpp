/*
 * Stages a fight that can be held steady for measuring. The constructor builds the managers, then
 * the tank with its nine weapons; AddEnemy fills the crowd, Start begins the run, and the caller
 * repeats TopUp so that hit points do not run out. Tank and enemies are kept as references that
 * TopUp checks before use.
 */
#include "app/CrowdFight.h"

#include <algorithm>
#include <utility>

#include "combat/AmmunitionManager.h"
#include "combat/BaseWeaponModel.h"
#include "combat/PlayerWeapons.h"
#include "content/GameContent.h"
#include "content/Templates.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "fx/EffectsManager.h"
#include "units/EnemySoldierController.h"
#include "units/SoldierController.h"

using engine::GameObject;

CrowdFight::CrowdFight(engine::World& world) : world_(&world) {
    const GameContent& content = GameContent::Get();
    Layers::ConfigureCollisions();
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<DataManager>();
    managers->AddComponent<MoneyManager>();
    managers->AddComponent<MatchStats>();
    game_ = managers->AddComponent<GameManager>();
    Templates::FillAmmunition(*GameObject::Create("AmmunitionManager")->AddComponent<AmmunitionManager>(),
                              content);
    Templates::RegisterEffects(*GameObject::Create("EffectsManager")->AddComponent<EffectsManager>());

    GameObject* tank = world.Instantiate(Templates::Tank(content));
    game_->player = tank;
    weapons_ = tank->GetComponent<PlayerWeapons>();
    soldier_ = tank->GetComponent<SoldierController>();
    // Relies on the first nine SoldierType values being the weapons. They stand in a 3 by 3 grid
    // around the deck's origin: k = 5 gives x = 5 % 3 - 1 = 1 and z = 5 / 3 - 1 = 0.
    for (int k = 0; k <= 8; ++k) {
        GameObject* weapon = world.Instantiate(
            Templates::Weapon(*content.Weapon(static_cast<SoldierType>(k))), tank->transform()->Find("Deck"));
        weapon->transform()->SetLocalPosition(
            {static_cast<float>(k % 3) - 1.f, 0.f, static_cast<float>(k / 3) - 1.f});
        weapons_->AddWeapon(weapon->GetComponent<BaseWeaponModel>());
    }
}

EnemySoldierController* CrowdFight::AddEnemy(int index, const engine::Vector3& position) {
    // The counts must add up to 100, the range of `slot`.
    static const std::pair<SoldierType, int> kMix[] = {
        {SoldierType::EnemySoldier, 50},    {SoldierType::EnemyTovin, 20}, {SoldierType::EnemyTovinBig, 10},
        {SoldierType::EnemyTovinBlack, 10}, {SoldierType::EnemyTank, 8},   {SoldierType::EnemyBossTank, 2}};
    // A stride through the hundred, so neighbours are of different kinds.
    int slot = (index * 37) % 100;
    SoldierType kind = kMix[0].first;
    // Takes each kind's count off the slot until it falls inside one. Index 2 gives slot 74: 74 -
    // 50 = 24, 24 - 20 = 4, and 4 < 10 picks EnemyTovinBig. As 37 and 100 share no factor, a
    // hundred indices in a row from 0 hit each slot once and give the exact mix.
    for (const auto& [type, count] : kMix) {
        if (slot < count) {
            kind = type;
            break;
        }
        slot -= count;
    }
    GameObject* enemy = world_->Instantiate(Templates::Enemy(*GameContent::Get().Enemy(kind)), position,
                                            engine::Quat::Euler(0.f, 180.f, 0.f));
    auto* controller = enemy->GetComponent<EnemySoldierController>();
    enemies_.emplace_back(controller);
    return controller;
}

int CrowdFight::PoolFillFrames() {
    int largestPool = 0;
    for (const AmmunitionContent& ammo : GameContent::Get().ammunition)
        largestPool = std::max(largestPool, ammo.initialSpawnAmount);
    // The pools fill side by side, so the largest sets the time: 30 projectiles give 32 frames,
    // two of them to spare.
    return largestPool + 2;
}

void CrowdFight::Start() {
    game_->StartGame();
    TopUp();
}

void CrowdFight::TopUp() const {
    if (SoldierController* s = soldier_.Get()) s->SetHealth(100000000);
    // An enemy is reset when it drops below a million, so most calls leave it alone; the tank is
    // reset on each call. An enemy added after Start keeps its own hit points until the next
    // TopUp.
    for (const auto& ref : enemies_)
        if (EnemySoldierController* enemy = ref.Get(); enemy && enemy->CurrentHP() < 1000000)
            enemy->SetHealth(100000000);
}
