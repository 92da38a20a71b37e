#include "content/Templates.h"

#include <algorithm>
#include <string>

#include "board/SaveAndLoadTankAttachedWeapons.h"
#include "board/TankExplodeOnDie.h"
#include "combat/AmmunitionController.h"
#include "combat/AmmunitionManager.h"
#include "combat/AnimatedWeaponController.h"
#include "combat/CacheCollidingGameObjects.h"
#include "combat/Move.h"
#include "combat/MultishotWeaponController.h"
#include "combat/PlayerWeapons.h"
#include "combat/RifleWeaponController.h"
#include "combat/RotateValueAnimator.h"
#include "content/Models.h"
#include "content/UiWidgets.h"
#include "economy/FXCoinController.h"
#include "economy/TankUpgrade.h"
#include "economy/TankUpgradeStats.h"
#include "fx/EffectsManager.h"
#include "platform/Animator.h"
#include "platform/Canvas.h"
#include "platform/CapsuleCollider.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/Outline.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/RectTransform.h"
#include "platform/Slider.h"
#include "platform/SphereCollider.h"
#include "platform/Text.h"
#include "ui/AnimatedTextEffectController.h"
#include "units/DestroyOnHealthDeepleted.h"
#include "units/EnemySoldierController.h"
#include "units/HealthBarController.h"
#include "units/Player.h"
#include "units/SoldierController.h"
#include "util/DeactivateWhenParticlesEnd.h"
#include "util/PlaceOnEnable.h"

using namespace engine;

namespace {

// A short burst of particles in one colour, hidden until the projectile shows it.
std::shared_ptr<const Template> Burst(const char* name, const Color& colour, float size, int count) {
    return std::make_shared<const Template>(
        Template{name, [colour, size, count](GameObject& root) {
                     auto* particles = root.AddComponent<ParticleSystem>();
                     particles->SetPlayOnAwake(true);
                     particles->SetLoop(false);
                     particles->SetStartColor(colour);
                     particles->SetStartSize(size);
                     particles->SetStartLifetime(0.4f);
                     particles->SetMaxParticles(count);
                     const ParticleBurst burst{0.f, static_cast<int16_t>(count)};
                     particles->SetBursts({&burst, 1});
                 }});
}

// A trigger sphere on its own child that keeps the opponents of `filter` in range.
CacheCollidingGameObjects* AddScanner(GameObject& root, float range, int opponentLayer) {
    GameObject* scanner = GameObject::Create("Scanner", root.transform());
    scanner->SetLayer(opponentLayer == Layers::kEnemy ? Layers::kPlayerScanner : Layers::kEnemyScanner);
    auto* volume = scanner->AddComponent<SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(range);
    auto* cache = scanner->AddComponent<CacheCollidingGameObjects>();
    cache->filterLayer = LayerMask::FromLayers({opponentLayer});
    return cache;
}

// A bar above the combatant on a canvas of its own, drawn in the world.
HealthBarController* AddHealthBar(GameObject& root, float height, const Color& fill, bool showNumber) {
    GameObject* canvasObject = CreateUIObject("HealthBar", root.transform());
    canvasObject->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    canvasObject->transform()->SetLocalPosition({0.f, height, 0.f});
    auto* rect = canvasObject->GetComponent<RectTransform>();
    rect->SetSizeDelta({120.f, 16.f});
    canvasObject->transform()->SetLocalScale({0.015f, 0.015f, 0.015f});

    // A dark track, and the fill the slider stretches across it by the health left.
    canvasObject->AddComponent<Image>()->SetColor(Color{0.f, 0.f, 0.f, 0.55f});
    GameObject* fillObject = content_ui::Panel("Fill", canvasObject->transform());
    auto* fillRect = fillObject->GetComponent<RectTransform>();
    auto* image = fillObject->AddComponent<Image>();
    image->SetColor(fill);
    auto* slider = canvasObject->AddComponent<Slider>();
    slider->SetFillRect(fillRect);
    slider->SetMinValue(0.f);
    slider->SetMaxValue(1.f);
    slider->SetValueWithoutNotify(1.f);

    // The number beside the bar, not on it: at the bar's own height it read about 7 px on a
    // phone. An enemy's bar shows no number, its length says enough and a crowd's numbers
    // would cover the road.
    GameObject* label = content_ui::Panel("Health", canvasObject->transform());
    auto* labelRect = label->GetComponent<RectTransform>();
    labelRect->SetAnchors({1.f, 0.5f}, {1.f, 0.5f});
    labelRect->SetPivot({0.f, 0.5f});
    labelRect->SetAnchoredPosition({6.f, 0.f});
    labelRect->SetSizeDelta({120.f, 36.f});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(32.f);
    text->SetAlignment(TextAnchor::MiddleLeft);
    label->SetActive(showNumber);

    auto* bar = canvasObject->AddComponent<HealthBarController>();
    // Full health in the side's colour, fading to red as it runs out.
    bar->healthBarColorGradient.SetKeys({{Color{0.9f, 0.15f, 0.1f, 1.f}, 0.f}, {fill, 1.f}}, {});
    bar->healthBar = slider;
    bar->healthBarImg = image;
    bar->healthTMP = text;
    return bar;
}

// Where the tank's bar floats over a body: just ahead of its front row of cells and above
// the pieces standing there. Over the middle of the body it hid the front row from every
// camera that looks down the road at the deck.
Vector3 TankHealthBarPlace(const TankBodyContent& body, float cellSize) {
    float front = 0.5f * body.size.z;
    for (const CellGroupContent& group : body.groups)
        front = std::max(front, group.origin.y + (static_cast<float>(group.rows) - 0.5f) * cellSize);
    return {0.f, body.size.y + 1.f, front + 0.6f};
}

std::shared_ptr<const WeaponData> SharedData(const WeaponData& data) {
    return std::make_shared<const WeaponData>(data);
}

}  // namespace

void Layers::ConfigureCollisions() {
    for (int layer = 0; layer < 32; ++layer) {
        Physics::IgnoreLayerCollision(kPlayerScanner, layer, layer != kEnemy);
        Physics::IgnoreLayerCollision(kEnemyScanner, layer, layer != kPlayer);
    }
    // Combatants of one side stand in crowds and never push each other.
    Physics::IgnoreLayerCollision(kEnemy, kEnemy);
    // Cells and pieces are only ever found by rays; they take part in no contact.
    for (int layer = 0; layer < 32; ++layer) {
        Physics::IgnoreLayerCollision(kCells, layer);
        Physics::IgnoreLayerCollision(kPieces, layer);
    }
}

GameObject* Templates::AddBody(GameObject& parent, const char* name, const MeshLook& look,
                               const Vector3& localPosition) {
    GameObject* body = GameObject::Create(name, parent.transform());
    body->transform()->SetLocalPosition(localPosition);
    body->transform()->SetLocalScale(look.size);
    auto* renderer = body->AddComponent<MeshRenderer>();
    renderer->SetMesh(look.mesh);
    renderer->SetColor("_BaseColor", look.colour);
    return body;
}

GameObject* Templates::AddBody(GameObject& parent, const char* name, const char* mesh, const Color& colour,
                               const Vector3& size, const Vector3& localPosition) {
    return AddBody(parent, name, MeshLook{mesh, colour, size}, localPosition);
}

Template Templates::Projectile(const AmmunitionContent& ammo) {
    return Template{std::string("Ammo_") + SoldierTypeName(ammo.kind), [ammo](GameObject& root) {
                        // The visible body must be the first child: the flight shows and hides it.
                        AddBody(root, "Body", ammo.look);
                        auto* controller = root.AddComponent<AmmunitionController>();
                        controller->isAoD = ammo.isAoD;
                        controller->aoDRadius = ammo.aoDRadius;
                        controller->aoDMaxHitCount = ammo.aoDMaxHitCount;
                        controller->aoDDamageFallOff = ammo.aoDDamageFallOff;
                        const Color colour = ammo.look.colour;
                        controller->ammunitionParticleModel.impactParticleTemplate =
                            Burst("Impact", colour, ammo.isAoD ? 0.6f : 0.25f, ammo.isAoD ? 16 : 6);
                        controller->ammunitionParticleModel.projectileParticleTemplate =
                            Burst("Trail", colour, 0.12f, 4);
                        controller->ammunitionParticleModel.muzzleParticleTemplate =
                            Burst("Muzzle", Color{1.f, 0.9f, 0.5f, 1.f}, 0.3f, 3);
                    }};
}

Template Templates::Weapon(const WeaponContent& weapon) {
    return Template{std::string("Weapon_") + SoldierTypeName(weapon.data.weaponType),
                    [weapon](GameObject& root) {
                        BuildWeaponModel(root, weapon, {0.f, 0.f, 0.f});
                    }};
}

BaseWeaponModel* Templates::BuildWeaponModel(GameObject& root, const WeaponContent& weapon,
                                             const Vector3& centre) {
    BaseWeaponModel* built = nullptr;
    {
        // Children 0, 1, 2 are the level models: each level larger, with its own outline colour.
        PerLevel<Ref<Transform>> tips;
        PerLevel<Ref<GameObject>> loaded;
        const int shots = weapon.controller == WeaponControllerKind::Multishot ? weapon.data.shotAmount : 1;
        for (int level = 0; level < kWeaponLevelCount; ++level) {
            MeshLook look = weapon.look;
            look.size *= 1.f + 0.2f * static_cast<float>(level);
            GameObject* model = GameObject::Create("Lv" + std::to_string(level + 1), root.transform());
            model->transform()->SetLocalPosition(centre);
            GameObject* body =
                Models::WeaponSilhouette(*model, weapon.data.weaponType, look.colour, look.size, level);
            body->AddComponent<Outline>()->SetOutlineColor(weapon.data.upgradableData[level].outlineColor);
            for (int s = 0; s < shots; ++s) {
                // Muzzles spread across the front; one loaded shell per muzzle vanishes on firing.
                const float x =
                    shots > 1 ? (static_cast<float>(s) / static_cast<float>(shots - 1) - 0.5f) * look.size.x
                              : 0.f;
                GameObject* tip = GameObject::Create("Tip" + std::to_string(s), model->transform());
                tip->transform()->SetLocalPosition({x, look.size.y * 0.6f, look.size.z * 0.55f});
                tips[level].push_back(tip->transform());
                MeshLook shell{"sphere", look.colour * 0.7f, {0.15f, 0.15f, 0.15f}};
                shell.colour.a = 1.f;
                loaded[level].push_back(AddBody(*model, "Loaded", shell, tip->transform()->localPosition()));
            }
            if (level > 0) model->SetActive(false);
        }
        const auto data = weapon.asset ? weapon.asset : SharedData(weapon.data);
        switch (weapon.controller) {
            case WeaponControllerKind::Rifle: {
                auto* rifle = root.AddComponent<RifleWeaponController>();
                rifle->weaponData = data;
                rifle->weaponTip = tips[0].front();
                built = rifle;
                break;
            }
            case WeaponControllerKind::Multishot: {
                auto* multi = root.AddComponent<MultishotWeaponController>();
                multi->weaponData = data;
                multi->bulletSpawnPoints = tips;
                multi->goToDisableOnFire = loaded;
                built = multi;
                break;
            }
            case WeaponControllerKind::Animated: {
                // The throwing arm swings forward on each shot and back.
                GameObject* arm = GameObject::Create("Arm", root.transform());
                arm->transform()->SetLocalPosition(centre);
                Models::CatapultArm(*arm, weapon.look.colour, weapon.look.size);
                auto* animator = root.AddComponent<RotateValueAnimator>();
                animator->transformToRotate = arm->transform();
                animator->targetRotation = {-70.f, 0.f, 0.f};
                auto* animated = root.AddComponent<AnimatedWeaponController>();
                animated->weaponData = data;
                animated->bulletSpawnPoints = tips;
                animated->goToDisableOnFire = loaded;
                built = animated;
                break;
            }
        }
    }
    return built;
}

Template Templates::Enemy(const EnemyContent& enemy, bool boss) {
    return Template{
        SoldierTypeName(enemy.kind), [enemy, boss](GameObject& root) {
            root.SetLayer(Layers::kEnemy);
            auto* collider = root.AddComponent<CapsuleCollider>();
            collider->SetRadius(0.5f * std::max(enemy.look.size.x, enemy.look.size.z));
            collider->SetHeight(enemy.look.size.y);
            collider->SetCenter({0.f, enemy.look.size.y * 0.5f, 0.f});

            GameObject* model = GameObject::Create("Model", root.transform());
            model->AddComponent<Animator>();
            if (enemy.isTankEnemy)
                Models::EnemyTank(*model, enemy, boss || enemy.kind == SoldierType::EnemyBossTank);
            else
                Models::Soldier(*model, enemy);
            // The last guard of a level stands out by its size as well.
            if (boss) model->transform()->SetLocalScale(Vector3(kBossScale));

            // One gun: its data names the enemy's own ammunition kind.
            WeaponData gun;
            gun.weaponType = enemy.kind;
            gun.weaponName = SoldierTypeName(enemy.kind);
            gun.upgradableData = {
                WeaponDataUpgradable{enemy.weaponDelayBetweenShots, Color{1.f, 1.f, 1.f, 1.f}, 0}};
            GameObject* gunObject = GameObject::Create("Gun", root.transform());
            gunObject->transform()->SetLocalPosition({0.f, enemy.look.size.y * 0.7f, 0.f});
            GameObject* tip = GameObject::Create("Tip", gunObject->transform());
            tip->transform()->SetLocalPosition({0.f, 0.f, 0.5f * enemy.look.size.z + 0.2f});
            auto* rifle = gunObject->AddComponent<RifleWeaponController>();
            rifle->weaponData = SharedData(gun);
            rifle->weaponTip = tip->transform();

            auto* soldier = root.AddComponent<EnemySoldierController>();
            soldier->isTankEnemy = enemy.isTankEnemy;
            soldier->killEarnings = enemy.killEarnings;
            soldier->enemyLM = LayerMask::FromLayers({Layers::kPlayer});
            SoldierTierLevelModel tier;
            tier.obj = model;
            soldier->soldierTierLevelModels = {tier};
            soldier->healthBarController =
                AddHealthBar(root, enemy.look.size.y + 0.6f, Color{0.85f, 0.2f, 0.2f, 1.f}, false);
            // The dead are switched off after 2.5 s but would stay in the scene until
            // the level ends: a long run piled up every enemy it ever killed.
            root.AddComponent<DestroyOnHealthDeepleted>()->sm = soldier;

            auto* weapons = root.AddComponent<PlayerWeapons>();
            weapons->weapons->push_back(Ref<BaseWeaponModel>(rifle));
            weapons->enemyScanner = AddScanner(root, enemy.range, Layers::kPlayer);
            weapons->enemySoldierInitData = std::make_shared<const EnemySoldierInitData>(
                EnemySoldierInitData{enemy.baseHealth, enemy.fireRate});

            auto* mover = root.AddComponent<Move>();
            mover->isEnemy = true;
            mover->moveSpeed = enemy.moveSpeed;
            mover->gameobjectScanner = weapons->enemyScanner;
            mover->animator = model->GetComponent<Animator>();
        }};
}

Template Templates::Tank(const GameContent& content) {
    return Template{"Tank", [&content](GameObject& root) {
                        const TankContent& tank = content.tank;
                        root.SetTag("Player");
                        root.SetLayer(Layers::kPlayer);
                        auto* collider = root.AddComponent<CapsuleCollider>();
                        collider->SetRadius(0.5f * std::max(tank.look.size.x, tank.look.size.z));
                        collider->SetHeight(tank.look.size.y * 2.f);
                        collider->SetCenter({0.f, tank.look.size.y * 0.5f, 0.f});
                        root.AddComponent<Player>();

                        GameObject* model = GameObject::Create("Model", root.transform());
                        model->AddComponent<Animator>();
                        const std::vector<GameObject*> bodies = AddTankBodies(*model, content);
                        // Where code may mount a weapon without the board (tools and tests).
                        GameObject* deck = GameObject::Create("Deck", root.transform());
                        deck->transform()->SetLocalPosition({0.f, tank.look.size.y, 0.f});

                        auto* soldier = root.AddComponent<SoldierController>();
                        soldier->enemyLM = LayerMask::FromLayers({Layers::kEnemy});
                        SoldierTierLevelModel tier;
                        tier.obj = model;
                        soldier->soldierTierLevelModels = {tier};
                        soldier->healthBarController =
                            AddHealthBar(root, tank.look.size.y + 1.2f, Color{0.3f, 0.85f, 0.3f, 1.f}, true);
                        // Each body, when it is the one shown, moves the bar to fit its deck.
                        for (std::size_t level = 0; level < bodies.size(); ++level) {
                            auto* place = bodies[level]->AddComponent<PlaceOnEnable>();
                            place->target = soldier->healthBarController->transform();
                            place->localPosition =
                                TankHealthBarPlace(content.board.tankBodies[level], content.board.cellSize);
                        }

                        auto* weapons = root.AddComponent<PlayerWeapons>();
                        weapons->enemyScanner = AddScanner(root, tank.range, Layers::kEnemy);
                        weapons->enemySoldierInitData = std::make_shared<const EnemySoldierInitData>(
                            EnemySoldierInitData{tank.baseHealth, tank.fireRate});

                        auto* mover = root.AddComponent<Move>();
                        mover->moveSpeed = tank.moveSpeed;
                        mover->gameobjectScanner = weapons->enemyScanner;
                        mover->animator = model->GetComponent<Animator>();

                        auto stats = std::make_shared<TankUpgradeStats>();
                        for (const auto& level : content.upgrades.tankLevels) {
                            TankLevelUpgradeStats entry;
                            for (const SubUpgradeContent& sub : level)
                                entry.subUpgrade.push_back(SubUpgrade{sub.cost, sub.healthIncrease});
                            stats->levelUpgradeStats.push_back(std::move(entry));
                        }
                        auto* upgrade = root.AddComponent<TankUpgrade>();
                        upgrade->upgradeStats = stats;
                        auto* layout = root.AddComponent<SaveAndLoadTankAttachedWeapons>();
                        auto* explode = root.AddComponent<TankExplodeOnDie>();
                        explode->soldierModel = soldier;
                        for (GameObject* body : bodies) {
                            upgrade->tankLevels.push_back(body);
                            layout->tankLevelMeshes.push_back(body);
                            explode->tankModels.push_back(body);
                        }
                        AddStand(root, content);
                    }};
}

void Templates::FillAmmunition(AmmunitionManager& manager, const GameContent& content) {
    for (const AmmunitionContent& ammo : content.ammunition) {
        AmmunitionModel entry;
        entry.ammunitionWeaponType = ammo.kind;
        entry.objTemplate = std::make_shared<const Template>(Projectile(ammo));
        entry.initialSpawnAmount = ammo.initialSpawnAmount;
        entry.fireSpeed = ammo.fireSpeed;
        entry.damage = ammo.damage;
        manager.ammunitionModels.push_back(std::move(entry));
    }
}

namespace {

// A floating number on a world-space canvas (sizes in world units), animated by the pool's
// text controller. The text sits on the copy's root at scale 1: the controller drives that
// scale and frees the copy by hiding the text's object.
// `speed` is the controller's animSpeed: without a target the text lives 1 / speed seconds;
// with one it flies `speed` units a second.
Template FloatingText(const char* name, const Color& colour, float height, float speed) {
    return Template{name, [colour, height, speed](GameObject& root) {
                        root.AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
                        auto* text = root.AddComponent<Text>();
                        text->SetColor(colour);
                        text->SetFontSize(height);
                        auto* controller = root.AddComponent<AnimatedTextEffectController>();
                        controller->tmp = text;
                        controller->animSpeed = speed;
                    }};
}

// A burst of the effect pool: its copy hides itself when the burst is over, so it is free again.
Template PooledBurst(const char* name, const Color& colour, float size, int count) {
    const auto burst = Burst(name, colour, size, count);
    return Template{name, [burst](GameObject& root) {
                        burst->build(root);
                        // Busy only while its particles live, so frequent merges reuse copies.
                        auto* particles = root.GetComponent<ParticleSystem>();
                        particles->SetDuration(particles->startLifetime());
                        root.AddComponent<DeactivateWhenParticlesEnd>();
                    }};
}

// Coins that burst out and land; the controller shows a share of the earnings where each lands.
// The controller comes first: the pool configures the first of the game's components.
Template CoinBurst(const char* name) {
    const auto burst = Burst(name, Color{1.f, 0.85f, 0.2f, 1.f}, 0.3f, 5);
    return Template{name, [burst](GameObject& root) {
                        burst->build(root);
                        root.AddComponent<FXCoinController>();
                        root.AddComponent<DeactivateWhenParticlesEnd>();
                    }};
}

}  // namespace

void Templates::RegisterEffects(EffectsManager& manager) {
    manager.RegisterEffect(EffectType::DamageText,
                           FloatingText("DamageText", Color{1.f, 0.35f, 0.3f, 1.f}, 0.6f, 1.f));
    // A kill's coins fly to the counter, 25 to 30 units from the road in the driving placement:
    // there in about half a second.
    manager.RegisterEffect(EffectType::CoinsEarnedText,
                           FloatingText("CoinsEarnedText", Color{1.f, 0.85f, 0.2f, 1.f}, 0.7f, 50.f));
    manager.RegisterEffect(EffectType::Hit, PooledBurst("Hit", Color{1.f, 0.8f, 0.4f, 1.f}, 0.4f, 8));
    manager.RegisterEffect(EffectType::MergeEffect,
                           PooledBurst("MergeEffect", Color{1.f, 0.9f, 0.3f, 1.f}, 0.5f, 24));
    manager.RegisterEffect(EffectType::MachineUpgraded,
                           PooledBurst("MachineUpgraded", Color{0.4f, 0.9f, 1.f, 1.f}, 0.7f, 40));
    // The puff of green where a money bunch drops, and the coin bursts with their "+N" texts.
    manager.RegisterEffect(EffectType::CashSpawn,
                           PooledBurst("CashSpawn", Color{0.4f, 0.85f, 0.4f, 1.f}, 0.5f, 16));
    for (EffectType coin : {EffectType::Coin, EffectType::HitCoin})
        manager.RegisterEffect(coin, CoinBurst(coin == EffectType::Coin ? "Coin" : "HitCoin"));
}
