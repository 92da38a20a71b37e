#pragma once
// The component of one pooled projectile. At launch it books its damage on the target's
// predicted hit points, then flies in a straight line to a point just above the target in
// 1 / fireSpeed seconds whatever the distance, hits, optionally damages the area around the
// point of impact, shows its particles and returns itself to the pool by deactivating its
// object.
#include <vector>

#include "combat/AmmunitionModel.h"
#include "combat/AmmunitionParticleModel.h"
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class BaseSoldierModel;

class AmmunitionController : public engine::Behaviour {
public:
    // Called once per pooled projectile by the manager.
    void InitAmmunition(const AmmunitionModel& ammunitionModel);
    // Launches the projectile; the caller has placed and activated it. Ignored while in flight.
    void FireAmmunition(BaseSoldierModel* targetSoldierModel, BaseSoldierModel* attackingSoldierModel,
                        int weaponLevel);
    // Stops the flight routine.
    void CleanUp();

    bool IsFired() const { return isFired; }

    // --- hooks ------------------------------------------------------------------------------
    // An inactive projectile is free: one deactivated in flight must not stay marked as
    // fired, or its next launch would be ignored and the pool would lose it for good.
    void OnDisable();
    const AmmunitionModel& CurrentAmmunitionModel() const { return currentAmmunitionModel; }
    const AmmunitionParticleModel& CurrentAmmunitionParticle() const { return currentAmmunitionParticle; }
    engine::GameObject* AmmoRendObj() const { return ammoRendObj.Get(); }

    // Log texts of the area damage when the main target is gone.
    static constexpr const char* kAoDHitLog = "[AoD] MAIN SOLDIER IS DEAD --> HIT AoD: %d";
    static constexpr const char* kAoDDamageLog =
        "[AoD] MAIN SOLDIER IS DEAD --> DO DAMAGE TO SOLDIER: %d of type: %s";

    // --- state, in declared order -----------------------------------------------------------
    bool isAoD = false;
    float aoDRadius = 5.f;          // 1 to 15
    int aoDMaxHitCount = 5;         // 1 to 10
    float aoDDamageFallOff = 0.3f;  // 0.01 to 0.75
    AmmunitionParticleModel ammunitionParticleModel;
    // The impact burst is turned from world up to this direction.
    engine::Vector3 impactNormal{0.f, 1.f, 0.f};

private:
    AmmunitionModel currentAmmunitionModel;
    bool isFired = false;
    AmmunitionParticleModel currentAmmunitionParticle;
    engine::RoutineHandle fireCor;
    engine::Ref<engine::GameObject> ammoRendObj;
    std::vector<engine::Collider*> aoDSoldiersDetected;

    engine::Routine Flight(engine::Ref<BaseSoldierModel> target, engine::Ref<BaseSoldierModel> attacker,
                           int weaponLevel);
    // The overlap query of the area damage at `center`; the results fill aoDSoldiersDetected.
    int QueryArea(const engine::Vector3& center, BaseSoldierModel* attacker);
    int AreaDamage(BaseSoldierModel* attacker) const;
};
