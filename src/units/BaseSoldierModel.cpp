/*
 * Runs a soldier's life on either side, told apart by isEnemy: set-up, hit points, animation,
 * death, walking and attacking. InitSoldier comes first, since it sets the base health, animator
 * hashes and component references that later calls read; SpawnSoldier then resets the same object
 * for a new life. Hits enter through DoDamage, and a fall to zero leads to ToggleIsDead, which
 * pays for an enemy, stops the routines and schedules an enemy's deactivation. Engage is a
 * coroutine that drives the agent and animator and calls the supplied attack for each blow.
 */
#include "units/BaseSoldierModel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/GameManager.h"
#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "core/PrefKeys.h"
#include "core/Provider.h"
#include "core/StoredInt.h"
#include "fx/EffectType.h"
#include "fx/EffectsManager.h"
#include "fx/HapticsManager.h"
#include "fx/ITextEffect.h"
#include "platform/GameObject.h"
#include "platform/NavMeshAgent.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "units/HealthBarController.h"
#include "units/ISoldierWeapons.h"

namespace {
// The stored level number; enemy health and the damage the tank takes scale with it + 1.
int StoredLevelFactor() { return ReadStoredInt(PrefKeys::KEY_CURRENT_LEVEL, 0, 0, kMaxStoredLevel) + 1; }

// Hit points and hits are products and sums of tuned values and stored counts (a health of a
// million at level 5,000; a tank upgrade of 1.5e9 bought twice) that leave int: they are
// worked out wide and held within +-kMaxHitPoints, where one more sum still fits in an int.
int Saturated(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, -BaseSoldierModel::kMaxHitPoints, BaseSoldierModel::kMaxHitPoints));
}

constexpr float kDeactivateAfterDeathDelay = 2.5f;
constexpr float kRewardTextHeight = 2.f;
// Hits on one soldier this close together show as one number.
constexpr float kDamageMergeSeconds = 0.3f;
constexpr float kDestinationRetry = 1.f;
}  // namespace

// --- set-up --------------------------------------------------------------------------------

void BaseSoldierModel::Awake() {
    // Binds the name to the method, so that ToggleIsDead can schedule and cancel it by name.
    RegisterInvokable(kDeactivateAfterDeath, [this] { DeactivateAfterDeath(); });
}

void BaseSoldierModel::OnDestroy() {
    // The scheduler routines are tied to the object, which may outlive this component.
    deploymentCor.Stop();
    enemySpottedCor.Stop();
    moveSpeedInterpolationCor.Stop();
    idleStateInterpolationCor.Stop();
}

void BaseSoldierModel::InitSoldier(SharedBaseWeaponModelList weapons, const SoldierModel& soldierModel,
                                   int buildingLevel) {
    // A null list becomes an empty one, so RefreshWeapons has a list to pass on.
    currentWeapons = weapons ? std::move(weapons) : std::make_shared<BaseWeaponModelList>();
    currentSoldierModel = soldierModel;

    baseHP = soldierModel.baseHealth;
    // Enemies scale with the stored level, not the building level: a base of 100 at stored level 4
    // becomes 500. The other side keeps its plain base here and is multiplied by the building
    // level in startHP.
    if (isEnemy) baseHP = Saturated(int64_t{baseHP} * StoredLevelFactor());

    currentSoldierLevel = buildingLevel;
    didReachAssemblePoint = false;
    currentSoldierType = soldierModel.soldierType;

    killEarningsStringFormatted = "+" + MoneyManager::FormatEveryThirdPower(killEarnings, "N0");

    const int startHP = isEnemy ? baseHP : Saturated(int64_t{baseHP} * currentSoldierLevel);
    // Set before SetCurrentHP, so OnHpChanged subscribers find both values already reset.
    PredictedHPAfterDamage = startHP;
    SetCurrentHP(startHP);

    if (HealthBarController* bar = healthBarController.Get())
        bar->InitHealthBar(static_cast<float>(currentHP), currentSoldierLevel, false, true);

    navMeshAgent = GetComponent<engine::NavMeshAgent>();
    mainCharCollider = GetComponent<engine::CapsuleCollider>();
    HASH_MOVING = engine::Animator::StringToHash("Moving");
    HASH_ATTACK = engine::Animator::StringToHash("Attack");
    HASH_FIGHTING = engine::Animator::StringToHash("Fighting");
    HASH_DEAD = engine::Animator::StringToHash("Dead");
    HASH_IDLE_STATE = engine::Animator::StringToHash("IdleState");
    HASH_MOVE_SPEED = engine::Animator::StringToHash("MoveSpeed");

    SelectTier();
}

void BaseSoldierModel::SpawnSoldier(engine::Transform* /*unitAssemblePoint*/, int buildingLevel) {
    currentSoldierLevel = buildingLevel;
    didReachAssemblePoint = false;

    // An enemy's baseHP already holds the level factor from InitSoldier; applying it again here
    // would compound it with every spawn.
    const int startHP = isEnemy ? baseHP : Saturated(int64_t{baseHP} * buildingLevel);
    PredictedHPAfterDamage = startHP;
    SetCurrentHP(startHP);

    if (HealthBarController* bar = healthBarController.Get()) {
        bar->gameObject()->SetActive(true);
        bar->InitHealthBar(static_cast<float>(startHP), currentSoldierLevel, true, true);
    }

    // Puts the bodies back into the recorded pose before SelectTier runs below. SelectTier records
    // whatever pose it finds, so in the other order a collapsed ragdoll would become the new rest
    // pose.
    const auto& bodies = currentSoldierTierLevelModel.ragdollRBs;
    for (size_t i = 0; i < bodies.size(); ++i) {
        engine::Rigidbody* body = bodies[i].Get();
        if (!body || i >= ragdollStateModel.initPositions.size() ||
            i >= ragdollStateModel.initRotations.size())
            continue;
        body->transform()->SetLocalPosition(ragdollStateModel.initPositions[i]);
        body->transform()->SetLocalRotation(ragdollStateModel.initRotations[i]);
    }

    SelectTier();

    ToggleFighting(false);
    // Does something only for a soldier that was dead: it clears the animator flag and turns the
    // collider back on.
    ToggleIsDead(false);
    ToggleMoving(false);
    SetIdleStateType(0.f, false);
    SetMoveSpeed(0.f, false);
    ToggleRagdoll(false, engine::Vector3(0.f), 0);
}

void BaseSoldierModel::SelectTier() {
    const size_t count = soldierTierLevelModels.size();
    for (size_t i = 0; i < count; ++i) {
        SoldierTierLevelModel& tier = soldierTierLevelModels[i];
        // A lone tier serves every level. With several, the level must match exactly, and a level
        // without a tier leaves the earlier animator and pose selected.
        const bool chosen = tier.soldierLevel == currentSoldierLevel || count == 1;
        if (engine::GameObject* obj = tier.obj.Get()) obj->SetActive(chosen);
        if (!chosen) continue;
        tier.weapons = currentWeapons;
        engine::GameObject* obj = tier.obj.Get();
        charAnimator = obj ? obj->GetComponent<engine::Animator>() : nullptr;
        RagdollStateModel state;
        // Slots match ragdollRBs by index; a missing body keeps its slot, with a zero position and
        // no rotation, so the later ones stay aligned.
        state.initPositions.resize(tier.ragdollRBs.size(), engine::Vector3(0.f));
        state.initRotations.resize(tier.ragdollRBs.size(), engine::Quat::Identity());
        for (size_t j = 0; j < tier.ragdollRBs.size(); ++j) {
            if (engine::Rigidbody* body = tier.ragdollRBs[j].Get()) {
                state.initPositions[j] = body->transform()->localPosition();
                state.initRotations[j] = body->transform()->localRotation();
            }
        }
        ragdollStateModel = std::move(state);
        // This is a copy, so the weapons must be put into the tier before it.
        currentSoldierTierLevelModel = tier;
    }
    RefreshWeapons();
}

// --- weapons -------------------------------------------------------------------------------

void BaseSoldierModel::RefreshWeapons() {
    if (!currentWeapons) return;
    WeaponModel model;
    model.weaponID = currentSoldierModel.soldierID;
    model.weaponType = currentSoldierType;
    if (ISoldierWeapons* weapons = Provider<ISoldierWeapons>::Get())
        weapons->InitWeapons(*currentWeapons, model, this);
}

// --- hit points ----------------------------------------------------------------------------

void BaseSoldierModel::SetCurrentHP(int value) {
    // Stored before the broadcast, so subscribers read the new value. A heavy hit may leave it
    // below zero, which is why death is tested as zero or less.
    currentHP = value;
    OnHpChanged.Raise(this);
}

bool BaseSoldierModel::DoDamage(int damage, engine::Vector3 /*forward*/,
                                BaseSoldierModel* attackingSoldierModel, int dmgMultiplier) {
    // Shots, bombs and blows still on their way when the run ends land on nothing: no hit,
    // kill or reward is counted after game over or the finish.
    if (isDead || GameManager::RunHasEnded()) return false;
    // Damage to the player's side grows with the stored level: a blow of 10 at stored level 2
    // counts as 30.
    if (!isEnemy) damage = Saturated(int64_t{damage} * StoredLevelFactor());
    // Keeps a weak hold: a subscriber may destroy the attacker during the broadcast.
    const engine::Ref<BaseSoldierModel> attacker = attackingSoldierModel;
    SetCurrentHP(Saturated(int64_t{currentHP} - int64_t{damage} * dmgMultiplier));
    HapticsManager::Cue(isEnemy ? HapticType::Hit : HapticType::TankHit, /*vibrate=*/false);

    if (HealthBarController* bar = healthBarController.Get()) {
        bar->UpdateHealthUI(static_cast<float>(currentHP));
        ShowDamage(damage, bar->transform()->position());
    }

    // The attacker's event is raised only when the target survives; a killing blow goes to
    // ToggleIsDead instead.
    if (currentHP <= 0)
        ToggleIsDead(true);
    else if (BaseSoldierModel* a = attacker.Get())
        onEnemyDidDamage.Raise(a);
    // True for a killing blow too; false means that the hit was ignored.
    return true;
}

void BaseSoldierModel::ShowDamage(int damage, const engine::Vector3& at) {
    engine::GameObject* shown = damageText_.Get();
    // A text lives a second, longer than the window, so a shown one is still this soldier's.
    const bool merge =
        shown && shown->activeInHierarchy() && engine::Time::time() - damageTextAt_ < kDamageMergeSeconds;
    // A hit of 5 soon after a shown 7 turns the text into -12. Each hit also restarts the merge
    // window, so a steady stream adds to one number while its text stays active.
    damageShown_ = merge ? Saturated(int64_t{damageShown_} + damage) : damage;
    // Room for the widest case: the minus sign, an int of up to 11 characters and the terminator
    // make 13.
    char text[16];
    std::snprintf(text, sizeof text, "-%d", damageShown_);
    if (merge) {
        if (auto* effect = shown->GetComponent<ITextEffect>()) effect->InitText(text, nullptr);
    } else if (EffectsManager* effects = EffectsManager::instance()) {
        damageText_ = effects->RequestEffect(EffectType::DamageText, at, engine::Vector3(0.f), nullptr, text,
                                             -1.f, nullptr);
    }
    damageTextAt_ = engine::Time::time();
}

// Bypasses DoDamage with its run-ended check, but an enemy's death still pays through
// ToggleIsDead. On a soldier already dead it only sets and broadcasts zero again.
void BaseSoldierModel::Kill() {
    SetCurrentHP(0);
    ToggleIsDead(true);
}

// The amount is taken as it stands, with no level factor, and becomes the base that a later
// SpawnSoldier starts from.
void BaseSoldierModel::SetHealth(int amount) {
    baseHP = amount;
    PredictedHPAfterDamage = amount;
    SetCurrentHP(amount);
    InitHealthBar();
}

// Adds the same amount to base, current and predicted health, so damage already taken stays: 60 of
// 100 raised by 50 becomes 110 of 150.
void BaseSoldierModel::IncreaseBaseHealth(int amountToIncrease) {
    baseHP = Saturated(int64_t{baseHP} + amountToIncrease);
    SetCurrentHP(Saturated(int64_t{currentHP} + amountToIncrease));
    PredictedHPAfterDamage = Saturated(int64_t{PredictedHPAfterDamage} + amountToIncrease);
}

void BaseSoldierModel::InitHealthBar() {
    if (HealthBarController* bar = healthBarController.Get())
        bar->InitHealthBar(static_cast<float>(baseHP), currentSoldierLevel, true, true);
}

void BaseSoldierModel::SetHealthBarActive(bool active) {
    if (HealthBarController* bar = healthBarController.Get()) bar->gameObject()->SetActive(active);
}

// --- flags, animation and ragdoll ----------------------------------------------------------

void BaseSoldierModel::ToggleSoldier(bool v) { gameObject()->SetActive(v); }

void BaseSoldierModel::ToggleMoving(bool move) {
    isMoving = move;
    if (engine::Animator* animator = charAnimator.Get()) animator->SetBool(HASH_MOVING, move);
}

void BaseSoldierModel::ToggleFighting(bool state) {
    isFighting = state;
    if (engine::Animator* animator = charAnimator.Get()) animator->SetBool(HASH_FIGHTING, state);
}

void BaseSoldierModel::TriggerAttacking() {
    if (engine::Animator* animator = charAnimator.Get()) animator->SetTrigger(HASH_ATTACK);
}

void BaseSoldierModel::SetIdleStateType(float idleStateType, bool animate) {
    if (animate) {
        idleStateInterpolationCor.Stop();
        // The old value goes in as the blend's start before the new target is recorded below; in
        // the other order the blend would run from the target to itself. SetMoveSpeed keeps the
        // same order.
        idleStateInterpolationCor = RunTied(
            Blend(HASH_IDLE_STATE, currentIdleStateValue, idleStateType, idleStateInterpolationSpeed));
    } else if (engine::Animator* animator = charAnimator.Get()) {
        animator->SetFloat(HASH_IDLE_STATE, idleStateType);
    }
    currentIdleStateValue = idleStateType;
}

void BaseSoldierModel::SetMoveSpeed(float speed, bool animate) {
    if (animate) {
        moveSpeedInterpolationCor.Stop();
        moveSpeedInterpolationCor =
            RunTied(Blend(HASH_MOVE_SPEED, currentMoveSpeedValue, speed, moveSpeedInterpolationSpeed));
    } else if (engine::Animator* animator = charAnimator.Get()) {
        animator->SetFloat(HASH_MOVE_SPEED, speed);
    }
    currentMoveSpeedValue = speed;
}

// The speed is the share of the blend done per second of game time, so 4 takes about a quarter of
// a second. The last pass writes the target exactly. The animator is looked up on each pass
// because it may change or vanish between frames.
engine::Routine BaseSoldierModel::Blend(int hash, float from, float to, float speed) {
    float t = 0.f;
    for (;;) {
        if (t >= 1.f) {
            if (engine::Animator* animator = charAnimator.Get()) animator->SetFloat(hash, to);
            co_return;
        }
        t += engine::Time::deltaTime() * speed;
        if (engine::Animator* animator = charAnimator.Get())
            animator->SetFloat(hash, from + engine::Mathf::Clamp01(t) * (to - from));
        co_await engine::NextFrame{};
    }
}

void BaseSoldierModel::ToggleIsDead(bool dead) {
    // Ignoring a repeated state keeps Kill on a dead enemy from paying the reward a second time.
    if (dead == isDead) return;
    isDead = dead;
    if (engine::Animator* animator = charAnimator.Get()) animator->SetBool(HASH_DEAD, dead);

    // Each manager is checked separately, so a missing effects manager costs the text but not the
    // money or the kill count.
    if (dead && isEnemy) {
        MoneyManager* money = MoneyManager::instance();
        if (EffectsManager* effects = EffectsManager::instance())
            effects->RequestEffect(EffectType::CoinsEarnedText,
                                   transform()->position() + engine::Vec3::up * kRewardTextHeight,
                                   engine::Vector3(0.f), nullptr, killEarningsStringFormatted, -1.f,
                                   money ? money->GetCoinCollectTarget() : nullptr);
        if (money) money->AddMoney(killEarnings);
        // Every kill pays: a sound, not a pulse, or a wave would buzz the phone.
        HapticsManager::Cue(HapticType::MoneyCollect, /*vibrate=*/false);
        if (MatchStats* stats = MatchStats::instance()) {
            stats->EnemyKilled();
            stats->CoinsEarned(static_cast<int>(killEarnings));
        }
    }

    // Off while the soldier is dead, and on again when SpawnSoldier clears the flag.
    if (engine::CapsuleCollider* collider = mainCharCollider.Get()) collider->SetEnabled(!dead);

    if (dead) {
        ToggleFighting(false);
        ToggleMoving(false);
        CleanUp();
        if (isEnemy) {
            // Dropping a pending call first makes the full 2.5 seconds count from this death.
            CancelInvoke(kDeactivateAfterDeath);
            Invoke(kDeactivateAfterDeath, kDeactivateAfterDeathDelay);
        }
    }
}

void BaseSoldierModel::DeactivateAfterDeath() { ToggleSoldier(false); }

// A stopped routine is cut off where it waits and cannot clear its own flags, so ToggleIsDead
// clears fighting and moving before it calls this.
void BaseSoldierModel::CleanUp() {
    deploymentCor.Stop();
    enemySpottedCor.Stop();
    moveSpeedInterpolationCor.Stop();
    idleStateInterpolationCor.Stop();
    if (engine::NavMeshAgent* agent = navMeshAgent.Get())
        if (agent->isActiveAndEnabled()) agent->SetIsStopped(true);
}

void BaseSoldierModel::ToggleRagdoll(bool activate, engine::Vector3 forward, int damage) {
    // The animator is off exactly while physics moves the bodies, so the two do not drive the same
    // bones at once.
    if (engine::Animator* animator = charAnimator.Get()) animator->SetEnabled(!activate);
    for (const auto& ref : currentSoldierTierLevelModel.ragdollRBs) {
        engine::Rigidbody* body = ref.Get();
        if (!body) continue;
        body->SetIsKinematic(!activate);
        body->SetVelocity(engine::Vector3(0.f));
        body->SetAngularVelocity(engine::Vector3(0.f));
        // The factor is drawn anew for each body: a damage of 2 gives between 100 and 200 times
        // the forward vector.
        if (activate)
            body->AddForce(forward * (engine::Random::Range(50.f, 100.f) * static_cast<float>(damage)));
    }
}

void BaseSoldierModel::ReachedAssemblePoint() { didReachAssemblePoint = true; }

// --- shared steps for the walking routines -------------------------------------------------

engine::RoutineHandle BaseSoldierModel::RunTied(engine::Routine routine) {
    return engine::Scheduler::Run(std::move(routine), engine::RoutineTie::Destroyed, gameObject());
}

// Returns when the path is ready, not when the soldier has arrived. The target's position is read
// afresh on each try, a missing agent or refused destination is tried again after a second, and a
// vanished target ends the wait.
engine::Routine BaseSoldierModel::SetDestinationAndWait(engine::Ref<engine::Transform> target) {
    for (;;) {
        engine::Transform* t = target.Get();
        if (!t) co_return;
        engine::NavMeshAgent* agent = navMeshAgent.Get();
        if (agent && agent->SetDestination(t->position())) break;
        co_await engine::WaitForSeconds{kDestinationRetry};
    }
    while (navMeshAgent && navMeshAgent->pathPending()) co_await engine::NextFrame{};
}

// Goes through an optional walk, a turn towards the opponent and then attack beats, until either
// side dies or vanishes or the gap grows too wide. The opponent is a weak reference and may go
// during any wait, so it is checked again afterwards.
engine::Routine BaseSoldierModel::Engage(engine::Ref<BaseSoldierModel> opponent, bool walkFirst,
                                         AttackCall attack) {
    if (!opponent) co_return;
    const float R = enemyFightRangeDistance;
    // Compared with plain distances too: with R at 3, the first walk ends inside 3, a chase starts
    // beyond 9 and the fight is given up beyond 15.
    const float R2 = R * R;
    const float runAwayDistance = 5.f * R;
    // Distances are plain ones; a vanished opponent counts as out of reach.
    auto distanceTo = [&]() -> float {
        BaseSoldierModel* o = opponent.Get();
        return o ? engine::Vec3::Distance(transform()->position(), o->transform()->position())
                 : engine::Mathf::Infinity;
    };
    // These lambdas capture by reference, which holds across waits because the locals and
    // parameters live in the coroutine's frame.
    auto bothAlive = [&]() { return IsAlive() && opponent && opponent->IsAlive(); };
    auto agentRunning = [&](bool running) {
        if (engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetIsStopped(!running);
    };
    // A missing agent reads as having arrived, so the walking loops end instead of waiting for
    // ever.
    auto remaining = [&]() {
        engine::NavMeshAgent* agent = navMeshAgent.Get();
        return agent ? agent->remainingDistance() : 0.f;
    };
    auto face = [&]() {
        if (BaseSoldierModel* o = opponent.Get()) {
            const engine::Vector3 to = o->transform()->position() - transform()->position();
            // Two soldiers on the same spot give no direction to look along, so the rotation is
            // left alone.
            if (glm::dot(to, to) > 1e-10f)
                transform()->SetRotation(engine::Quat::LookRotation(to, transform()->up()));
        }
    };

    if (walkFirst) {
        ToggleFighting(false);
        ToggleMoving(true);
        agentRunning(true);
        co_await SetDestinationAndWait(opponent->transform());
        int frame = 0;
        while (bothAlive() && remaining() > R) {
            // The remaining distance leads to where the opponent stood when the path was set.
            // Every fifth frame the straight distance to its present place is checked, to stop
            // early or plan a new path.
            if (++frame % 5 == 0) {
                const float d = distanceTo();
                if (d < R) break;
                if (d > R2) co_await SetDestinationAndWait(opponent->transform());
            }
            co_await engine::NextFrame{};
        }
        agentRunning(false);
    }

    // The walk also ends when one of them dies or vanishes, and the turn below uses the opponent
    // without a check.
    if (!bothAlive()) co_return;
    ToggleMoving(false);
    {
        const engine::Quaternion from = transform()->rotation();
        const engine::Vector3 to = opponent->transform()->position() - transform()->position();
        const engine::Quaternion target =
            glm::dot(to, to) > 1e-10f ? engine::Quat::LookRotation(to, transform()->up()) : from;
        float t = 0.f;
        for (;;) {
            // With rotationSpeed at 0.5 the turn takes about 0.2 seconds. It aims at where the
            // opponent was when it began; the attack beat corrects the facing later.
            t += engine::Time::deltaTime() * rotationSpeed * 10.f;
            transform()->SetRotation(engine::Quat::Slerp(from, target, t));
            if (t >= 1.f) break;
            co_await engine::NextFrame{};
        }
        ToggleFighting(true);
    }

    for (;;) {
        if (!bothAlive() || distanceTo() > runAwayDistance) {
            ToggleFighting(false);
            co_return;
        }
        // A chase stops as soon as the remaining path is within R2, while the first walk goes on
        // to R.
        if (distanceTo() > R2) {
            ToggleFighting(false);
            ToggleMoving(true);
            co_await SetDestinationAndWait(opponent->transform());
            agentRunning(true);
            while (bothAlive() && remaining() > R2) co_await engine::NextFrame{};
            agentRunning(false);
            ToggleMoving(false);
            ToggleFighting(true);
        }
        // The attack beat: waits out the fire rate facing the opponent. At least one frame
        // passes per beat, so a tiny rate cannot spin the loop within one frame.
        float t = 0.f;
        bool waited = false;
        while (bothAlive() && t < currentSoldierModel.fireRate) {
            t += engine::Time::deltaTime();
            face();
            waited = true;
            co_await engine::NextFrame{};
        }
        // Checked again because the opponent may have died or moved off during the wait; if it is
        // only out of reach, the next beat starts the chase.
        if (bothAlive() && distanceTo() < R2) {
            face();
            TriggerAttacking();
            // The blow lands 0.1 seconds after its animation trigger, so this adds to the fire
            // rate. The opponent may vanish in that time, hence the test before the call.
            co_await engine::WaitForSeconds{0.1f};
            waited = true;
            if (attack && opponent) attack(this, opponent.Get());
        }
        if (!waited) co_await engine::NextFrame{};
    }
}
