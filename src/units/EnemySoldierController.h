#pragma once
// The enemy combatant (foot soldiers, enemy tanks, the boss tank): the base set-up on the
// enemy side, an opponent search and the deployment and engagement routines.
#include <array>

#include "platform/Collider.h"
#include "platform/Maths.h"
#include "platform/Routine.h"
#include "units/BaseSoldierModel.h"

class EnemySoldierController : public BaseSoldierModel {
public:
    void InitSoldier(SharedBaseWeaponModelList weapons, const SoldierModel& soldierModel,
                     int buildingLevel) override;
    // The base reset, then a fresh deployment toward endTarget.
    void SpawnSoldier(engine::Transform* endTarget, int buildingLevel) override;

    bool AttackEnemy(BaseSoldierModel* enemy);

    float GetDistanceOptimised(const engine::Vector3& first, const engine::Vector3& second);
    bool CheckForNearbyEnemies(BaseSoldierModel*& soldier);

    engine::Routine DeploySoldier(engine::Ref<engine::Transform> endTarget);
    engine::Routine EnemySoldierSpotted(engine::Ref<BaseSoldierModel> opponent);

    // Only soldiers this close to the road's centre line look for opponents while deploying.
    static constexpr float minEngagingXPos = 10.0f;

    // --- state, in declared order -----------------------------------------------------------
    // The enemy is a tank; area and contact damage treat tanks specially.
    bool isTankEnemy = false;
    std::array<engine::Collider*, 5> enemyCollHits{};
    // Authored; no behaviour reads it.
    SoldierModel sm;
    engine::Vector3 heading{0.f, 0.f, 0.f};
    float distanceSquared = 0.f;
    float distance = 0.f;
};
