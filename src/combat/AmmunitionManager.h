#pragma once
// One fixed pool of projectiles per ammunition kind. Pools are filled when the scene starts,
// one projectile per frame per kind (more for a pool larger than kFillFrames, so that every
// pool is ready within half a second), and never grow: a request finds the first projectile
// whose object is inactive, or none, and the shot is skipped. A kind can be drawn only once
// its pool is complete.
#include <bitset>
#include <map>
#include <set>
#include <vector>

#include "combat/AmmunitionModel.h"
#include "core/MonoSingleton.h"
#include "platform/Routine.h"
#include "units/SoldierType.h"

class AmmunitionManager : public MonoSingleton<AmmunitionManager> {
public:
    static constexpr const char* kTypeName = "AmmunitionManager";
    // Frames within which every pool is complete.
    static constexpr int kFillFrames = 30;

    void Init() override;

    // Starts filling the pool of a kind unless it exists or is being filled.
    void AddAmmunitionType(SoldierType type);
    // The first free projectile of the kind, in pool order; null when the kind has no
    // complete pool or every projectile of it is in use, logged once per kind per run (a dry
    // enemy pool is asked on every shot). Valid while the manager lives.
    AmmunitionModel* GetAmmunitionModel(SoldierType type);
    // Damage of one hit of the kind; 0 when it has no pool.
    int DamageForWeapon(SoldierType type) const;
    // The first template entry of the kind, or null.
    const AmmunitionModel* GetBaseAmmunitionModel(SoldierType type) const;
    int GetAmmunitionID() const { return ammunitionID; }
    // Stops the flight of every projectile in use.
    void CleanUp();

    // Whether the kind's pool is complete, and its projectiles (for tools and tests).
    bool HasPool(SoldierType type) const { return currentAmmunitionModels.count(type) != 0; }
    bool IsFilling(SoldierType type) const { return addingAmmunitionTypes.count(type) != 0; }
    const std::vector<AmmunitionModel>* Pool(SoldierType type) const;

    // --- hooks ------------------------------------------------------------------------------
    // Pool set-up, before the manager's first frame.
    void Start();

    // --- state, in declared order -----------------------------------------------------------
    std::vector<AmmunitionModel> ammunitionModels;

private:
    std::map<SoldierType, std::vector<AmmunitionModel>> currentAmmunitionModels;
    int ammunitionID = 0;
    std::set<SoldierType> addingAmmunitionTypes;
    // Kinds whose missing projectile has been logged since the run started.
    std::bitset<kSoldierTypeCount> reportedMissing_;

    engine::Routine FillPool(SoldierType type);
};
