/*
 * Searches for opponents around a deployed soldier, walks it to its assembly point and interrupts
 * that walk to fight. DeploySoldier is the driving routine: it asks CheckForNearbyEnemies for an
 * opponent, hands it to EnemySoldierSpotted, waits for that engagement to end and then takes up
 * the walk again. The movement and fighting flags of the base class carry the state from one frame
 * to the next.
 */
#include "units/SoldierController.h"

#include <span>

#include "platform/GameObject.h"
#include "platform/NavMeshAgent.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {
// A soldier this far from its assembly point counts as arrived without walking there.
constexpr float kAssembleGiveUpDistance = 10.f;
}  // namespace

void SoldierController::InitSoldier(SharedBaseWeaponModelList weapons, const SoldierModel& soldierModel,
                                    int buildingLevel) {
    BaseSoldierModel::InitSoldier(std::move(weapons), soldierModel, buildingLevel);
    enemyCollHits.fill(nullptr);
    // Replaces the previous registration, so a second initialisation does not report twice.
    attackedSubscription_ = onEnemyDidDamage.Subscribe(
        [this](BaseSoldierModel* attacker) { enemyModelThatAttackedUs = attacker; });
}

void SoldierController::SpawnSoldier(engine::Transform* unitAssemblePoint, int buildingLevel) {
    BaseSoldierModel::SpawnSoldier(unitAssemblePoint, buildingLevel);
    deploymentCor.Stop();
}

bool SoldierController::AttackEnemy(BaseSoldierModel* /*enemy*/) { return true; }

// For (3, 0, 4) and the origin it stores a squared distance of 25 and returns 5. Each call
// overwrites the three members, so they describe only the latest pair measured.
float SoldierController::GetDistanceOptimised(const engine::Vector3& first, const engine::Vector3& second) {
    heading = first - second;
    distanceSquared = glm::dot(heading, heading);
    distance = std::sqrt(distanceSquared);
    return distance;
}

// The search fills a buffer of five, so in a larger crowd the nearest is picked among the
// colliders returned. True can come with a null soldier, which is why DeploySoldier tests both.
bool SoldierController::CheckForNearbyEnemies(BaseSoldierModel*& soldier) {
    soldier = nullptr;
    const engine::Vector3 position = transform()->position();
    const int count = engine::Physics::OverlapSphere(position, visionRadius,
                                                     std::span<engine::Collider*>(enemyCollHits), enemyLM);
    engine::Collider* chosen =
        NearestOpponent(enemyCollHits.data(), count, true,
                        [&](const engine::Vector3& at) { return GetDistanceOptimised(position, at); });
    if (!chosen) return false;
    soldier = chosen->GetComponent<BaseSoldierModel>();
    return true;
}

engine::Routine SoldierController::EnemySoldierSpotted(engine::Ref<BaseSoldierModel> opponent) {
    return Engage(std::move(opponent), false, nullptr);
}

engine::Routine SoldierController::DeploySoldier(engine::Ref<engine::Transform> unitAssemblePoint) {
    BaseSoldierModel* found = nullptr;
    if (CheckForNearbyEnemies(found) && found) {
        enemySpottedCor = RunTied(EnemySoldierSpotted(found));
        co_await enemySpottedCor;
    }
    ToggleFighting(false);
    ToggleMoving(true);
    if (engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetIsStopped(false);
    co_await SetDestinationAndWait(unitAssemblePoint);

    // Time gathers only outside a fight, so the search runs about once per enemyCheckFrequency
    // seconds rather than every frame.
    float timer = 0.f;
    while (IsAlive()) {
        if (!isFighting) {
            timer += engine::Time::deltaTime();
            if (timer > enemyCheckFrequency) {
                timer = 0.f;
                if (CheckForNearbyEnemies(found) && found) {
                    enemySpottedCor.Stop();
                    enemySpottedCor = RunTied(EnemySoldierSpotted(found));
                    co_await enemySpottedCor;
                    ToggleFighting(false);
                    ToggleMoving(false);
                }
            }
        }
        engine::NavMeshAgent* agent = navMeshAgent.Get();
        if (isMoving) {
            // A pending path is passed over, so its remaining distance cannot be mistaken for an
            // arrival.
            if (agent && !agent->pathPending() && agent->remainingDistance() <= destinationReachDistance) {
                ToggleMoving(false);
                agent->SetIsStopped(true);
                ReachedAssemblePoint();
            }
        } else if (!didReachAssemblePoint) {
            engine::Transform* point = unitAssemblePoint.Get();
            if (!point) co_return;
            // Comes into play when a fight has cleared the moving flag before arrival: at 12 units
            // the soldier counts as arrived, at 8 it walks on.
            if (GetDistanceOptimised(transform()->position(), point->position()) > kAssembleGiveUpDistance) {
                ReachedAssemblePoint();
            } else {
                ToggleMoving(true);
                if (agent) agent->SetIsStopped(false);
                co_await SetDestinationAndWait(unitAssemblePoint);
            }
        }
        co_await engine::NextFrame{};
    }
}

// Filters the health event: onDeath runs on a change that finds the soldier dead, and again if
// another change follows while it is still dead.
engine::Subscription SoldierController::SubscribeToDeath(std::function<void()> onDeath) {
    return OnHpChanged.Subscribe([onDeath = std::move(onDeath)](BaseSoldierModel* model) {
        if (model->IsDead()) onDeath();
    });
}
