/*
 * Drives an enemy from spawn to its end target. SpawnSoldier starts DeploySoldier, a loop that
 * walks, searches for opponents at intervals and hands over to an engagement when one is found. It
 * waits for that engagement to end, then resumes the walk, and turns to fighting on arrival. The
 * loop ends when the hit points run out.
 */
#include "units/EnemySoldierController.h"

#include <cmath>
#include <span>

#include "platform/GameObject.h"
#include "platform/NavMeshAgent.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void EnemySoldierController::InitSoldier(SharedBaseWeaponModelList weapons, const SoldierModel& soldierModel,
                                         int buildingLevel) {
    // Set before the base call, so the shared set-up already sees the right side.
    isEnemy = true;
    BaseSoldierModel::InitSoldier(std::move(weapons), soldierModel, buildingLevel);
    enemyCollHits.fill(nullptr);
}

void EnemySoldierController::SpawnSoldier(engine::Transform* endTarget, int buildingLevel) {
    BaseSoldierModel::SpawnSoldier(endTarget, buildingLevel);
    // A reused soldier may still have its old deployment running; two loops would steer the same
    // agent.
    deploymentCor.Stop();
    deploymentCor = RunTied(DeploySoldier(endTarget));
}

bool EnemySoldierController::AttackEnemy(BaseSoldierModel* /*enemy*/) { return true; }

// Overwrites the three members on each call; an offset of (3, 0, 4) leaves 25 in distanceSquared
// and returns 5.
float EnemySoldierController::GetDistanceOptimised(const engine::Vector3& first,
                                                   const engine::Vector3& second) {
    heading = first - second;
    distanceSquared = glm::dot(heading, heading);
    distance = std::sqrt(distanceSquared);
    return distance;
}

// True means a collider was chosen; soldier is still null if that object has no BaseSoldierModel,
// so callers test both.
bool EnemySoldierController::CheckForNearbyEnemies(BaseSoldierModel*& soldier) {
    soldier = nullptr;
    const engine::Vector3 position = transform()->position();
    const int count = engine::Physics::OverlapSphere(position, visionRadius,
                                                     std::span<engine::Collider*>(enemyCollHits), enemyLM);
    // The enemy side looks at the object's own flag only.
    engine::Collider* chosen =
        NearestOpponent(enemyCollHits.data(), count, false,
                        [&](const engine::Vector3& at) { return GetDistanceOptimised(position, at); });
    if (!chosen) return false;
    soldier = chosen->GetComponent<BaseSoldierModel>();
    return true;
}

engine::Routine EnemySoldierController::EnemySoldierSpotted(engine::Ref<BaseSoldierModel> opponent) {
    return Engage(std::move(opponent), true, [](BaseSoldierModel* self, BaseSoldierModel* enemy) {
        return static_cast<EnemySoldierController*>(self)->AttackEnemy(enemy);
    });
}

engine::Routine EnemySoldierController::DeploySoldier(engine::Ref<engine::Transform> endTarget) {
    ToggleFighting(false);
    ToggleMoving(true);
    if (engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetIsStopped(false);
    co_await SetDestinationAndWait(endTarget);

    float timer = 0.f;
    bool reached = false;
    while (IsAlive()) {
        // Time counts only outside a fight. At 0.06 s a frame and a frequency of 0.2, the fourth
        // frame (0.24) allows a search.
        if (!isFighting) timer += engine::Time::deltaTime();
        const float x = transform()->position().x;
        if (timer > enemyCheckFrequency && x > -minEngagingXPos && x < minEngagingXPos) {
            timer = 0.f;
            BaseSoldierModel* found = nullptr;
            if (CheckForNearbyEnemies(found)) {
                enemySpottedCor.Stop();
                if (found) {
                    enemySpottedCor = RunTied(EnemySoldierSpotted(found));
                    // Suspends this loop, so no search or arrival test runs during the engagement.
                    co_await enemySpottedCor;
                }
                // The soldier may have died while engaged and must not be sent walking again.
                if (!IsAlive()) break;
                ToggleFighting(false);
                co_await SetDestinationAndWait(endTarget);
                ToggleMoving(true);
                if (engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetIsStopped(false);
            }
        }
        engine::NavMeshAgent* agent = navMeshAgent.Get();
        // The remaining distance means nothing until the path is computed, hence the pathPending
        // test.
        if (isMoving && agent && !agent->pathPending() &&
            agent->remainingDistance() <= destinationReachDistance) {
            ToggleMoving(false);
            agent->SetIsStopped(true);
            reached = true;
        }
        if (reached && !isFighting) {
            ToggleFighting(true);
            enemySpottedCor.Stop();
        }
        co_await engine::NextFrame{};
    }
}
