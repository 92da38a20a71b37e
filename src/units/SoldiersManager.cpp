/*
 * Hands out soldier ids and keeps the live counts, which the spawn methods raise or set and the
 * kill handlers lower; kills raised before Start subscribes are not counted.
 */
#include "units/SoldiersManager.h"

void SoldiersManager::Init() { persistOnSceneLoad = false; }

int SoldiersManager::GetNewSoldierID() { return soldierID++; }

// The result points into soldierModels, so changing that vector can invalidate it.
const SoldierModel* SoldiersManager::GetSoldierForBuilding(SoldierType type) const {
    for (const SoldierModel& model : soldierModels)
        if (model.soldierType == type) return &model;
    return nullptr;
}

void SoldiersManager::PlayerSoldierSpawned() { ++playerSoldiersCurrentlySpawned; }

void SoldiersManager::EnemySoldierSpawned(int amount) {
    enemySoldiersCurrentlySpawned = amount;
    currentWaveTotalEnemies = amount;
}

void SoldiersManager::Start() {
    // Live counts never go below zero, whatever is reported.
    Own(onEnemySoldierKilled.Subscribe([this](int) {
        if (enemySoldiersCurrentlySpawned > 0) --enemySoldiersCurrentlySpawned;
    }));
    Own(onPlayerSoldierKilled.Subscribe([this](int) {
        if (playerSoldiersCurrentlySpawned > 0) --playerSoldiersCurrentlySpawned;
    }));
}
