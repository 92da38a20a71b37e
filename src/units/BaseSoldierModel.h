#pragma once
// The component that makes a scene object a combatant: the tank (through SoldierController)
// and every enemy (through EnemySoldierController). It owns the hit points, the predicted hit
// points that targeting books damage on, the damage rule with its level scaling, death and
// the kill reward, the animation flags, the visual tier and its ragdoll, and the list of
// weapons the combatant fires.
//
// OnHpChanged is the single signal of damage, healing and death: it is raised synchronously
// after every write of the hit points, so its subscribers see a lethal value before the
// death switch has run (isDead is still false for them).
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/CapsuleCollider.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/LayerMask.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "units/RagdollStateModel.h"
#include "units/SoldierModel.h"
#include "units/SoldierTierLevelModel.h"
#include "units/SoldierType.h"

namespace engine {
class NavMeshAgent;
}
class HealthBarController;

class BaseSoldierModel : public engine::Behaviour {
public:
    // Raised with the soldier after every write of its hit points.
    using HpChanged = engine::Event<BaseSoldierModel*>;

    BaseSoldierModel() = default;
    ~BaseSoldierModel() override = default;

    // --- set-up (virtual, in slot order) ---------------------------------------------------
    // First set-up, called by the combatant's weapon set before its first frame. `weapons`
    // is the weapon set's own list, kept shared; null counts as an empty list.
    virtual void InitSoldier(SharedBaseWeaponModelList weapons, const SoldierModel& soldierModel,
                             int buildingLevel);
    // Reset of a reused combatant. The base ignores the assembly point; subclasses walk to it.
    virtual void SpawnSoldier(engine::Transform* unitAssemblePoint, int buildingLevel);

    // --- weapons ----------------------------------------------------------------------------
    // Re-initialises every listed weapon with a fresh WeaponModel of this combatant, keeping
    // each weapon's level. The run start calls it on the tank.
    void RefreshWeapons();

    // --- hit points -------------------------------------------------------------------------
    // Applies a hit; false when the combatant was already dead or the run has ended (game
    // over or finish). `forward` is the direction of the blow (unused by the rule);
    // `attackingSoldierModel` may be null.
    bool DoDamage(int damage, engine::Vector3 forward, BaseSoldierModel* attackingSoldierModel,
                  int dmgMultiplier);
    void Kill();
    // Sets base, predicted and current hit points; does not revive a dead combatant.
    void SetHealth(int amount);
    // Raises base and current hit points; the caller refreshes the health bar.
    void IncreaseBaseHealth(int amountToIncrease);
    // Hit points and hits are held within this, whatever the tuning and the stored level.
    static constexpr int kMaxHitPoints = 1'000'000'000;
    void InitHealthBar();
    void SetHealthBarActive(bool active);

    bool IsAlive() const { return currentHP > 0; }
    // Hit points at 0 or below (the death switch is isDead, see IsDeadFlag).
    bool IsDead() const { return currentHP <= 0; }
    bool IsMoving() const { return isMoving; }
    bool IsFighting() const { return isFighting; }

    // --- flags, animation and ragdoll -------------------------------------------------------
    void ToggleSoldier(bool v);
    void ToggleMoving(bool move);
    void ToggleFighting(bool state);
    void TriggerAttacking();
    void SetIdleStateType(float idleStateType, bool animate);
    void SetMoveSpeed(float speed, bool animate);
    void ToggleIsDead(bool isDead);
    // Stops the deployment, engage and blend routines and halts the navigation agent.
    void CleanUp();
    void ToggleRagdoll(bool activate, engine::Vector3 forward, int damage);
    void ReachedAssemblePoint();

    // --- read-only views of the state below -------------------------------------------------
    SoldierType CurrentSoldierType() const { return currentSoldierType; }
    int CurrentSoldierLevel() const { return currentSoldierLevel; }
    const SoldierTierLevelModel& CurrentSoldierTierLevelModel() const { return currentSoldierTierLevelModel; }
    // The private property CurrentHP: read by anyone, written only by this class.
    int CurrentHP() const { return currentHP; }
    const SoldierModel& CurrentSoldierModel() const { return currentSoldierModel; }
    engine::Animator* CharAnimator() const { return charAnimator.Get(); }
    // The weapon set's list (may be null before InitSoldier).
    const SharedBaseWeaponModelList& CurrentWeapons() const { return currentWeapons; }
    bool DidReachAssemblePoint() const { return didReachAssemblePoint; }
    // The death switch, which changes only through ToggleIsDead.
    bool IsDeadFlag() const { return isDead; }
    const std::string& KillEarningsStringFormatted() const { return killEarningsStringFormatted; }
    const RagdollStateModel& RagdollState() const { return ragdollStateModel; }
    engine::CapsuleCollider* MainCharCollider() const { return mainCharCollider.Get(); }
    engine::RoutineHandle DeploymentCor() const { return deploymentCor; }
    engine::RoutineHandle EnemySpottedCor() const { return enemySpottedCor; }

    // --- hooks ------------------------------------------------------------------------------
    void Awake();
    void OnDestroy();

    // Names of delayed calls (texts of the game).
    static constexpr const char* kDeactivateAfterDeath = "DeactivateAfterDeath";

protected:
    // The opponent search of both sides, after its overlap query: the nearest of the first
    // `count` hits that is active (in the hierarchy, or by its own flag) and closer than 100
    // units; on equal distances the earlier hit wins. `distanceTo` measures a position.
    static constexpr float kMaxEngageDistance = 100.f;
    template <class DistanceTo>
    static engine::Collider* NearestOpponent(engine::Collider* const* hits, int count, bool activeInHierarchy,
                                             DistanceTo distanceTo) {
        engine::Collider* chosen = nullptr;
        float nearest = kMaxEngageDistance;
        for (int i = 0; i < count; ++i) {
            engine::Collider* hit = hits[i];
            if (!hit) continue;
            engine::GameObject* object = hit->gameObject();
            if (activeInHierarchy ? !object->activeInHierarchy() : !object->activeSelf()) continue;
            const float d = distanceTo(hit->transform()->position());
            if (d < nearest) {
                nearest = d;
                chosen = hit;
            }
        }
        return chosen;
    }

public:
    // --- state, in declared order -----------------------------------------------------------
    // Fights for the enemy side; EnemySoldierController sets it at initialisation.
    bool isEnemy = false;

protected:
    SoldierType currentSoldierType = SoldierType::Catapult;

public:
    // Authored visual tiers.
    std::vector<SoldierTierLevelModel> soldierTierLevelModels;

protected:
    int currentSoldierLevel = 0;
    SoldierTierLevelModel currentSoldierTierLevelModel;

public:
    // Base (maximum) hit points; InitSoldier replaces it.
    int baseHP = 100;
    HpChanged OnHpChanged;

private:
    int currentHP = 0;

public:
    // The agent on the combatant's own object, fetched at InitSoldier.
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    float visionRadius = 10.f;  // 5 to 100
    engine::LayerMask enemyLM;  // layers of the opposing side
    float rotationSpeed = 3.f;
    float destinationReachDistance = 1.f;                  // 0.01 to 5
    float enemyFightRangeDistance = 1.f;                   // 0.01 to 50
    engine::Ref<HealthBarController> healthBarController;  // may be empty
    float enemyCheckFrequency = 0.2f;                      // seconds, 0 to 1

protected:
    engine::RoutineHandle deploymentCor;
    engine::RoutineHandle enemySpottedCor;
    SoldierModel currentSoldierModel;

public:
    float moveSpeedInterpolationSpeed = 1.f;  // blend units per second, 0.1 to 5
    float idleStateInterpolationSpeed = 1.f;  // 0.1 to 2

protected:
    engine::Ref<engine::Animator> charAnimator;
    SharedBaseWeaponModelList currentWeapons;
    bool didReachAssemblePoint = false;

public:
    // Current hit points minus the damage of projectiles already fired at this combatant.
    int PredictedHPAfterDamage = 0;
    float killEarnings = 0.f;  // 0 to 1000

protected:
    // The ids are fixed by the names, so they are ready before InitSoldier as well.
    int HASH_MOVING = engine::Animator::StringToHash("Moving");
    int HASH_ATTACK = engine::Animator::StringToHash("Attack");
    int HASH_FIGHTING = engine::Animator::StringToHash("Fighting");
    int HASH_DEAD = engine::Animator::StringToHash("Dead");
    int HASH_IDLE_STATE = engine::Animator::StringToHash("IdleState");
    int HASH_MOVE_SPEED = engine::Animator::StringToHash("MoveSpeed");

private:
    bool isDead = false;

protected:
    bool isFighting = false;
    bool isMoving = false;
    engine::Ref<engine::CapsuleCollider> mainCharCollider;
    engine::RoutineHandle moveSpeedInterpolationCor;
    engine::RoutineHandle idleStateInterpolationCor;
    float currentMoveSpeedValue = 0.f;
    float currentIdleStateValue = 0.f;
    std::string killEarningsStringFormatted;

public:
    // Raised with the attacker when a hit leaves this combatant alive.
    engine::Event<BaseSoldierModel*> onEnemyDidDamage;

protected:
    RagdollStateModel ragdollStateModel;

    // --- shared steps -----------------------------------------------------------------------
    // Chooses the tier of currentSoldierLevel, then RefreshWeapons().
    void SelectTier();
    // Starts a routine of the per-frame scheduler tied to this combatant's object.
    engine::RoutineHandle RunTied(engine::Routine routine);
    // Sends the agent to where `target` is, retrying every second until the agent takes the
    // destination (it refuses while disabled, and there is none without an agent), then
    // waits while the path is computed. Ends early when the target is gone.
    engine::Routine SetDestinationAndWait(engine::Ref<engine::Transform> target);
    // The engagement of one opponent, shared by both sides: the enemy side walks up to the
    // opponent first and reports each attack beat through `attack`; the friendly side has
    // neither (null).
    using AttackCall = bool (*)(BaseSoldierModel* self, BaseSoldierModel* opponent);
    engine::Routine Engage(engine::Ref<BaseSoldierModel> opponent, bool walkFirst, AttackCall attack);

private:
    void SetCurrentHP(int value);
    // The hit's number over the bar; hits that land within kDamageMergeSeconds of the shown
    // number add to it, so the hits of a full deck on one soldier read as one number.
    void ShowDamage(int damage, const engine::Vector3& at);
    void DeactivateAfterDeath();
    // A blend of one float parameter from the last target to `to`.
    engine::Routine Blend(int hash, float from, float to, float speed);

    engine::Ref<engine::GameObject> damageText_;
    float damageTextAt_ = 0.f;
    int damageShown_ = 0;
};
