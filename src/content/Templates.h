#pragma once
// The object templates of the game, composed from primitives in code and tuned by the
// values of GameContent: projectiles, weapon models, enemies, the tank and the floating
// texts of the effect pool. Each returns a template to Instantiate, so every copy is built
// complete before its first Awake.
#include <memory>

#include "content/GameContent.h"
#include "platform/GameObject.h"
#include "platform/World.h"

class AmmunitionManager;
class BaseWeaponModel;
class WeaponSpawner;
class EffectsManager;

struct Layers {
    // Physics layers of the two sides; range caches and area damage filter on them.
    static constexpr int kPlayer = 6;
    static constexpr int kGround = 7;
    static constexpr int kEnemy = 8;
    // Range volumes, one layer per side: each meets only the other side's bodies, so no
    // cache takes a range volume for a combatant and the broadphase skips the many pairs of
    // overlapping volumes in a crowd.
    static constexpr int kPlayerScanner = 9;
    static constexpr int kEnemyScanner = 10;
    // The deck cells the pieces are dropped on, and the pieces themselves (the only things a
    // press can pick up).
    static constexpr int kCells = 11;
    static constexpr int kPieces = 12;
    // Checkpoint chests, found by the tank's chest collector.
    static constexpr int kChests = 13;

    // The collision rules above, for the current world. Scene builders call it first.
    static void ConfigureCollisions();
};

class Templates {
public:
    static engine::Template Projectile(const AmmunitionContent& ammo);
    // A weapon model with its three level models as children 0, 1, 2.
    static engine::Template Weapon(const WeaponContent& weapon);
    // The same model built onto `root`, its level models centred at `centre`; returns the
    // weapon component.
    static BaseWeaponModel* BuildWeaponModel(engine::GameObject& root, const WeaponContent& weapon,
                                             const engine::Vector3& centre);
    // An enemy; `boss` for the last guard of a level, drawn larger and armoured.
    static engine::Template Enemy(const EnemyContent& enemy, bool boss = false);
    static constexpr float kBossScale = 1.35f;
    // The tank with its level bodies and their cell grids, the weapon stand beside it, its
    // upgrades and its saved layout.
    static engine::Template Tank(const GameContent& content);
    // A draggable piece of the merge board: the weapon model, the drag, the two probes and
    // the pointer collider, covering the cells the board content gives its type.
    static engine::Template Piece(const WeaponContent& weapon, const BoardContent& board);
    // Under `model`, one body per tank level ("Body_L1" ...), each with its "Cells" grid; only
    // the first is active.
    static std::vector<engine::GameObject*> AddTankBodies(engine::GameObject& model,
                                                          const GameContent& content);
    // The notice on `panel` that says why a dropped piece did not merge.
    static void AddMergeNotice(engine::Transform& panel);
    // The stand beside the tank, built inactive (activating it spawns its first batch).
    static WeaponSpawner* AddStand(engine::GameObject& tank, const GameContent& content);

    // Every ammunition kind as a template entry of the manager, pool sizes from the content.
    static void FillAmmunition(AmmunitionManager& manager, const GameContent& content);
    // The floating damage and coin texts and the small hit effects.
    static void RegisterEffects(EffectsManager& manager);

    // A child with a mesh of the given look; its scale is the look's size.
    static engine::GameObject* AddBody(engine::GameObject& parent, const char* name, const MeshLook& look,
                                       const engine::Vector3& localPosition = {0.f, 0.f, 0.f});
    // The same from its parts: a primitive by name, its colour and size.
    static engine::GameObject* AddBody(engine::GameObject& parent, const char* name, const char* mesh,
                                       const engine::Color& colour, const engine::Vector3& size,
                                       const engine::Vector3& localPosition = {0.f, 0.f, 0.f});
};
