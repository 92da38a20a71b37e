#include "app/WebCrowdScene.h"

#include <vector>

#include "combat/AmmunitionManager.h"
#include "combat/BaseWeaponModel.h"
#include "combat/PlayerWeapons.h"
#include "content/GameContent.h"
#include "content/Templates.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/MatchStats.h"
#include "economy/MoneyManager.h"
#include "fx/EffectsManager.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "units/EnemySoldierController.h"
#include "units/SoldierController.h"

namespace web {

using engine::GameObject;

std::function<void()> BuildCrowdScene(engine::World& world) {
    engine::LogCapture quiet;  // managers of the menu are absent here, and say so
    const GameContent& content = GameContent::Get();
    Layers::ConfigureCollisions();
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<DataManager>();
    managers->AddComponent<MoneyManager>();
    managers->AddComponent<MatchStats>();
    auto* game = managers->AddComponent<GameManager>();
    Templates::FillAmmunition(*GameObject::Create("AmmunitionManager")->AddComponent<AmmunitionManager>(),
                              content);
    Templates::RegisterEffects(*GameObject::Create("EffectsManager")->AddComponent<EffectsManager>());

    // Where the game's camera rides during a run: behind and above the tank.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    cameraObject->transform()->SetPosition({0.f, 14.f, -12.f});
    cameraObject->transform()->SetRotation(engine::Quat::Euler(40.f, 0.f, 0.f));
    cameraObject->AddComponent<engine::Camera>()->SetFarClipPlane(300.f);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0.f, 0.f, 40.f});
    ground->transform()->SetLocalScale({12.f, 1.f, 120.f});
    auto* groundRenderer = ground->AddComponent<engine::MeshRenderer>();
    groundRenderer->SetMesh("plane");
    groundRenderer->SetColor("_BaseColor", engine::Color{0.45f, 0.62f, 0.35f, 1.f});

    GameObject* tank = world.Instantiate(Templates::Tank(content));
    game->player = tank;
    auto* weapons = tank->GetComponent<PlayerWeapons>();
    for (int k = 0; k <= 8; ++k) {
        GameObject* weapon = world.Instantiate(Templates::Weapon(*content.Weapon(static_cast<SoldierType>(k))),
                                               tank->transform()->Find("Deck"));
        weapon->transform()->SetLocalPosition({static_cast<float>(k % 3) - 1.f, 0.f, static_cast<float>(k / 3) - 1.f});
        weapons->AddWeapon(weapon->GetComponent<BaseWeaponModel>());
    }
    std::vector<SoldierType> crowd;
    const std::pair<SoldierType, int> mix[] = {
        {SoldierType::EnemySoldier, 50},    {SoldierType::EnemyTovin, 20}, {SoldierType::EnemyTovinBig, 10},
        {SoldierType::EnemyTovinBlack, 10}, {SoldierType::EnemyTank, 8},   {SoldierType::EnemyBossTank, 2}};
    for (const auto& [kind, count] : mix) crowd.insert(crowd.end(), count, kind);
    std::vector<engine::Ref<EnemySoldierController>> enemies;
    for (int i = 0; i < 100; ++i) {
        const SoldierType kind = crowd[static_cast<std::size_t>((i * 37) % 100)];
        GameObject* enemy = world.Instantiate(
            Templates::Enemy(*content.Enemy(kind)),
            engine::Vector3{static_cast<float>(i % 10) - 4.5f, 0.f, 7.f + static_cast<float>(i / 10) * 0.7f},
            engine::Quat::Euler(0.f, 180.f, 0.f));
        enemies.emplace_back(enemy->GetComponent<EnemySoldierController>());
        if (i % 10 == 9)
            for (int f = 0; f < 10; ++f) world.Tick(1.f / 60.f);
    }
    for (int f = 0; f < 130; ++f) world.Tick(1.f / 60.f);  // pools fill one projectile per frame
    game->StartGame();
    engine::Ref<SoldierController> soldier(tank->GetComponent<SoldierController>());
    // Nobody dies: every frame stays the same steady fight.
    auto topUp = [soldier, enemies] {
        if (SoldierController* s = soldier.Get()) s->SetHealth(100000000);
        for (const auto& ref : enemies)
            if (EnemySoldierController* enemy = ref.Get(); enemy && enemy->CurrentHP() < 1000000)
                enemy->SetHealth(100000000);
    };
    topUp();
    for (int f = 0; f < 1200; ++f) {
        world.Tick(1.f / 60.f);
        if (f % 60 == 0) topUp();
    }
    return topUp;
}

}  // namespace web
