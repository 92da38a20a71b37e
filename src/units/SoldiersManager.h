#pragma once
// A registry of soldier ids and live soldier counts, for whoever deploys walking soldiers.
// Nothing in a level run calls it; it belongs to the main scene and is rebuilt with it.
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/Event.h"
#include "units/SoldierModel.h"
#include "units/SoldierType.h"

class SoldiersManager : public MonoSingleton<SoldiersManager> {
public:
    static constexpr const char* kTypeName = "SoldiersManager";

    void Init() override;

    // The next id; ids count up from 0.
    int GetNewSoldierID();
    // The first authored model of that type, or null.
    const SoldierModel* GetSoldierForBuilding(SoldierType type) const;
    void PlayerSoldierSpawned();
    // A wave of `amount` enemies is out: both the live count and the wave total become it.
    void EnemySoldierSpawned(int amount);

    int PlayerSoldiersCurrentlySpawned() const { return playerSoldiersCurrentlySpawned; }
    int EnemySoldiersCurrentlySpawned() const { return enemySoldiersCurrentlySpawned; }
    int CurrentWaveTotalEnemies() const { return currentWaveTotalEnemies; }

    // --- hooks ------------------------------------------------------------------------------
    void Start();

    // --- state, in declared order -----------------------------------------------------------
    std::vector<SoldierModel> soldierModels;  // authored
    // Raised with a soldier's id when it is killed; each lowers its live count.
    engine::Event<int> onEnemySoldierKilled;
    engine::Event<int> onPlayerSoldierKilled;

private:
    int soldierID = 0;
    int playerSoldiersCurrentlySpawned = 0;
    int enemySoldiersCurrentlySpawned = 0;
    int currentWaveTotalEnemies = 0;
};
