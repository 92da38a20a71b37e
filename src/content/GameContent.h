#pragma once
// The game's tuning, read from assets/ and validated once: the weapon catalogue, the
// ammunition kinds, the enemy kinds and the tank. A bad value throws ContentError naming the
// file, the field and the fault; the host stops with that message.
#include <string>
#include <vector>

#include "board/WeaponData.h"
#include "platform/Maths.h"
#include "units/SoldierType.h"

// How a weapon's shot leaves it.
enum class WeaponControllerKind { Rifle, Animated, Multishot };

// A primitive body: mesh name, colour and size in world units.
struct MeshLook {
    std::string mesh = "cube";
    engine::Color colour{1.f, 1.f, 1.f, 1.f};
    engine::Vector3 size{1.f, 1.f, 1.f};
};

struct WeaponContent {
    WeaponData data;
    WeaponControllerKind controller = WeaponControllerKind::Rifle;
    MeshLook look;
};

struct AmmunitionContent {
    SoldierType kind = SoldierType::Catapult;
    int initialSpawnAmount = 1;
    float fireSpeed = 1.f;
    int damage = 1;
    bool isAoD = false;
    float aoDRadius = 5.f;
    int aoDMaxHitCount = 5;
    float aoDDamageFallOff = 0.3f;
    MeshLook look;
};

struct EnemyContent {
    SoldierType kind = SoldierType::EnemySoldier;
    int baseHealth = 100;
    float fireRate = 1.f;
    float killEarnings = 0.f;
    bool isTankEnemy = false;
    float moveSpeed = 2.f;
    // Radius of the range cache: enemies halt and fire at the tank inside it.
    float range = 10.f;
    float weaponDelayBetweenShots = 1.f;
    MeshLook look;
};

struct TankContent {
    int baseHealth = 100;
    float fireRate = 1.f;
    float moveSpeed = 4.f;
    float range = 14.f;
    MeshLook look;
};

struct GameContent {
    // Prices of the weapon stand's rerolls, by reroll index within a level.
    std::vector<int> rerollValues;
    std::vector<WeaponContent> weapons;
    std::vector<AmmunitionContent> ammunition;
    std::vector<EnemyContent> enemies;
    TankContent tank;

    // Null when the kind has no entry (Load guarantees every kind the game names has one).
    const WeaponContent* Weapon(SoldierType type) const;
    const AmmunitionContent* Ammunition(SoldierType kind) const;
    const EnemyContent* Enemy(SoldierType kind) const;

    // Reads and validates every file; throws ContentError.
    static GameContent Load();
    // Loaded on first use and kept for the life of the program.
    static const GameContent& Get();
};
