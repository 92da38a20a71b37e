#pragma once
// The busiest fight of the combat code, staged one way for the combat benchmark
// (bench/CombatBench.cpp) and the web benchmark's scene (WebCrowdScene): the shipped tank
// with all nine weapons, and a crowd of enemies that the caller places in its range. Nobody
// dies (TopUp), so every measured frame is the same steady fight.
#include <vector>

#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/World.h"

class EnemySoldierController;
class GameManager;
class PlayerWeapons;
class SoldierController;

class CrowdFight {
public:
    // The managers a fight needs, the tank and its nine weapons, made in `world`.
    explicit CrowdFight(engine::World& world);

    // Enemy `index` of the crowd, facing the tank: the kinds are mixed as a level's waves
    // bring them, mostly foot soldiers, a few tanks, two bosses in every hundred.
    EnemySoldierController* AddEnemy(int index, const engine::Vector3& position);
    // Frames enough for every projectile pool to fill (one projectile a frame, all at once).
    static int PoolFillFrames();
    // The run starts and the hit points are topped up.
    void Start();
    // Everyone's hit points out of reach again.
    void TopUp() const;

    PlayerWeapons* weapons() const { return weapons_; }

private:
    engine::World* world_;
    GameManager* game_;
    PlayerWeapons* weapons_;
    engine::Ref<SoldierController> soldier_;
    std::vector<engine::Ref<EnemySoldierController>> enemies_;
};
