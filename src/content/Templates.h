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

    // The collision rules above, for the current world. Scene builders call it first.
    static void ConfigureCollisions();
};

class Templates {
public:
    static engine::Template Projectile(const AmmunitionContent& ammo);
    // A weapon model with its three level models as children 0, 1, 2.
    static engine::Template Weapon(const WeaponContent& weapon);
    static engine::Template Enemy(const EnemyContent& enemy);
    static engine::Template Tank(const TankContent& tank);

    // Every ammunition kind as a template entry of the manager, pool sizes from the content.
    static void FillAmmunition(AmmunitionManager& manager, const GameContent& content);
    // The floating damage and coin texts and the small hit effects.
    static void RegisterEffects(EffectsManager& manager);

    // A child with a mesh of the given look; its scale is the look's size.
    static engine::GameObject* AddBody(engine::GameObject& parent, const char* name, const MeshLook& look,
                                       const engine::Vector3& localPosition = {0.f, 0.f, 0.f});
};
