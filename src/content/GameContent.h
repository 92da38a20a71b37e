#pragma once
// The game's tuning, read from assets/ and validated once: the weapon catalogue, the
// ammunition kinds, the enemy kinds and the tank. A bad value throws ContentError naming the
// file, the field and the fault; the host stops with that message.
#include <memory>
#include <string>
#include <vector>

#include "combat/WeaponData.h"
#include "content/AbilityContent.h"
#include "content/AudioContent.h"
#include "content/LevelContent.h"
#include "content/OnboardingContent.h"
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
    // The one asset every piece of this type refers to: pieces merge only when they share it.
    std::shared_ptr<const WeaponData> asset;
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

// One rectangular grid of deck cells; origin is the local (x, z) of cell (0, 0) on the body,
// columns run towards +x and rows towards +z.
struct CellGroupContent {
    int columns = 1;
    int rows = 1;
    engine::Vector2 origin{0.f, 0.f};
};

// The tank's body at one tank level, with its weapon grid.
struct TankBodyContent {
    engine::Vector3 size{1.f, 1.f, 1.f};
    engine::Color colour{1.f, 1.f, 1.f, 1.f};
    std::vector<CellGroupContent> groups;
    int CellCount() const;
};

struct BoardContent {
    float cellSize = 1.f;
    // Cells a piece covers, (columns, rows), per weapon type.
    std::vector<std::pair<SoldierType, std::pair<int, int>>> pieces;
    std::vector<TankBodyContent> tankBodies;
    // Local positions of the stand's spawn places, beside the tank.
    std::vector<engine::Vector3> standPositions;
    std::vector<SoldierType> firstTutorialBatch;
    std::vector<SoldierType> secondTutorialBatch;
    float probabilityToSpawnLv2WeaponOnStart = 0.f;
    float probabilityToSpawnLv2Weapon = 0.f;
    float probabilityToSpawnLv3Weapon = 0.f;

    std::pair<int, int> PieceCells(SoldierType type) const;
};

struct SubUpgradeContent {
    int cost = 0;
    int healthIncrease = 0;
};

struct UpgradesContent {
    // Per tank level, the sub-upgrades in buying order.
    std::vector<std::vector<SubUpgradeContent>> tankLevels;
};

struct GameContent {
    BoardContent board;
    UpgradesContent upgrades;
    // Prices of the weapon stand's rerolls, by reroll index within a level.
    std::vector<int> rerollValues;
    std::vector<WeaponContent> weapons;
    std::vector<AmmunitionContent> ammunition;
    std::vector<EnemyContent> enemies;
    TankContent tank;
    AbilityContent abilities;
    AudioContent audio;
    OnboardingContent onboarding;
    LevelContent level;

    // Null when the kind has no entry (Load guarantees every kind the game names has one).
    const WeaponContent* Weapon(SoldierType type) const;
    const AmmunitionContent* Ammunition(SoldierType kind) const;
    const EnemyContent* Enemy(SoldierType kind) const;
    // The projectiles a weapon kind's pool needs so that no shot is skipped: the largest tank
    // body filled with pieces of the kind at the top piece level, fire-rate boost on.
    int ProjectilesNeeded(SoldierType weaponType) const;

    // Reads and validates every file; throws ContentError.
    static GameContent Load();
    // Loaded on first use and kept for the life of the program.
    static const GameContent& Get();
};
