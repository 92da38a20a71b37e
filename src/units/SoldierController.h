#pragma once
// The friendly combatant (the tank): the base set-up plus an opponent search and the walking
// and engaging routines of a deployed soldier.
#include <array>

#include "core/IPlayerTank.h"
#include "platform/Collider.h"
#include "platform/Maths.h"
#include "platform/Routine.h"
#include "units/BaseSoldierModel.h"

class SoldierController : public BaseSoldierModel, public IPlayerTank {
public:
    // What core asks of the tank.
    engine::Subscription SubscribeToDeath(std::function<void()> onDeath) override;
    void RefreshTankWeapons() override { RefreshWeapons(); }

    void InitSoldier(SharedBaseWeaponModelList weapons, const SoldierModel& soldierModel,
                     int buildingLevel) override;
    // The base reset, then stops the deployment routine; nothing in the game starts a new one.
    void SpawnSoldier(engine::Transform* unitAssemblePoint, int buildingLevel) override;

    bool AttackEnemy(BaseSoldierModel* enemy);

    // The plain distance between two points; keeps heading and both distances as well.
    float GetDistanceOptimised(const engine::Vector3& first, const engine::Vector3& second);
    // The nearest active opponent within visionRadius on enemyLM (null soldier when the
    // nearest collider carries none); false when nothing is near.
    bool CheckForNearbyEnemies(BaseSoldierModel*& soldier);

    // The walk to an assembly point and the engagement of one opponent.
    engine::Routine DeploySoldier(engine::Ref<engine::Transform> unitAssemblePoint);
    engine::Routine EnemySoldierSpotted(engine::Ref<BaseSoldierModel> opponent);

    BaseSoldierModel* EnemyModelThatAttackedUs() const { return enemyModelThatAttackedUs.Get(); }

    // --- state, in declared order -----------------------------------------------------------
    // The buffer of the opponent search, made at initialisation.
    std::array<engine::Collider*, 5> enemyCollHits{};
    // The last attacker whose hit left this soldier alive.
    engine::Ref<BaseSoldierModel> enemyModelThatAttackedUs;
    engine::Vector3 heading{0.f, 0.f, 0.f};
    float distanceSquared = 0.f;
    float distance = 0.f;

private:
    engine::Subscription attackedSubscription_;
};
