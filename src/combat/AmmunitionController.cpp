/*
 * Carries one projectile through its life: set up once, then launched, flown, landed and freed
 * again and again. FireAmmunition books the expected damage on the target and starts the Flight
 * routine, which moves the object, deals the damage after the last step and deactivates it. The
 * object's active state doubles as the pool's free mark, so each way out of a flight has to end in
 * deactivation. The isFired flag bars a second launch meanwhile, and OnDisable clears it whichever
 * way the object was switched off.
 */
#include "combat/AmmunitionController.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "combat/AmmunitionManager.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "units/BaseSoldierModel.h"
#include "units/SoldierType.h"

namespace {
const engine::Vector3 kWorldUp{0.f, 1.f, 0.f};
const engine::Vector3 kWorldBack{0.f, 0.f, -1.f};
}  // namespace

void AmmunitionController::InitAmmunition(const AmmunitionModel& record) {
    currentAmmunitionModel = record;

    engine::Transform* own = transform();
    const engine::Vector3 position = own->position();
    const engine::Quaternion rotation = own->rotation();
    AmmunitionParticleModel particles;
    // Each effect is made once here, as a child of the projectile, and reused by later launches;
    // it therefore moves with the projectile and is hidden with it. An effect without a template
    // is simply not created.
    if (ammunitionParticleModel.impactParticleTemplate)
        particles.impactParticle =
            engine::Instantiate(*ammunitionParticleModel.impactParticleTemplate, position,
                                engine::Quat::FromToRotation(kWorldUp, impactNormal), own);
    if (ammunitionParticleModel.projectileParticleTemplate)
        particles.projectileParticle =
            engine::Instantiate(*ammunitionParticleModel.projectileParticleTemplate, position, rotation, own);
    // The half turn about the x axis makes the flash face against the projectile's own forward
    // direction.
    if (ammunitionParticleModel.muzzleParticleTemplate)
        particles.muzzleParticle = engine::Instantiate(
            *ammunitionParticleModel.muzzleParticleTemplate, position,
            rotation * engine::Quat::AngleAxis(180.f, engine::Vector3(1.f, 0.f, 0.f)), own);
    currentAmmunitionParticle = particles;
    currentAmmunitionParticle.ResetParticle();

    ammoRendObj = own->childCount() > 0 ? own->GetChild(0)->gameObject() : nullptr;
    // The buffer's length caps how many colliders one area query can report: a count of 5 gives
    // five slots. Clamping at zero keeps a negative count from turning into a huge size.
    if (isAoD && aoDSoldiersDetected.empty())
        aoDSoldiersDetected.assign(static_cast<size_t>(std::max(aoDMaxHitCount, 0)), nullptr);
}

void AmmunitionController::FireAmmunition(BaseSoldierModel* target, BaseSoldierModel* attacker,
                                          int weaponLevel) {
    // A second launch in flight would book the damage on a target twice and start a competing
    // routine on the same object.
    if (isFired) return;
    if (!target) {
        // Nothing to fly to: give the projectile back to the pool rather than leave it taken.
        gameObject()->SetActive(false);
        return;
    }
    isFired = true;
    AmmunitionManager* manager = AmmunitionManager::instance();
    const int damage = manager ? manager->DamageForWeapon(currentAmmunitionModel.ammunitionWeaponType) : 0;
    // Weapon levels count from 0 here, so damage 10 at level 2 books 30. Flight uses the same
    // formula for the direct hit; change both together, or the prediction drifts from the damage
    // dealt.
    target->PredictedHPAfterDamage -= damage * (weaponLevel + 1);
    fireCor = engine::Scheduler::Run(Flight(target, attacker, weaponLevel),
                                     engine::RoutineTie::DestroyedOrInactive, gameObject());
}

void AmmunitionController::OnDisable() {
    isFired = false;
    // Freed in flight (its target gone, or stopped from outside): the trail and the flash
    // must be ready to show again on the next launch.
    currentAmmunitionParticle.ResetParticle();
}

// Only the routine stops here. The object stays active and isFired stays set until something
// deactivates the projectile and OnDisable runs.
void AmmunitionController::CleanUp() { engine::Scheduler::Stop(fireCor); }

// The attacker is dereferenced for its enemy layer mask, so callers check it for null first. Only
// the returned number of leading slots belongs to this query; later slots may still hold colliders
// from an earlier one.
int AmmunitionController::QueryArea(const engine::Vector3& center, BaseSoldierModel* attacker) {
    return engine::Physics::OverlapSphere(
        center, aoDRadius, std::span<engine::Collider*>(aoDSoldiersDetected), attacker->enemyLM);
}

// Scales with the attacker's soldier level, not with the weapon level of the shot. The fraction is
// cut off: damage 5 at soldier level 3 with a fall-off of 0.5 gives 7.5, dealt as 7.
int AmmunitionController::AreaDamage(BaseSoldierModel* attacker) const {
    return static_cast<int>(aoDDamageFallOff * static_cast<float>(currentAmmunitionModel.damage *
                                                                  attacker->CurrentSoldierLevel()));
}

engine::Routine AmmunitionController::Flight(engine::Ref<BaseSoldierModel> target,
                                             engine::Ref<BaseSoldierModel> attacker, int weaponLevel) {
    engine::Transform* own = transform();
    // The aim point is fixed at launch: just above the target and a little behind it.
    const engine::Vector3 aim = target->transform()->position() + kWorldUp * 1.f + kWorldBack * 0.25f;
    const engine::Vector3 launch = own->position();
    own->LookAt(aim, own->up());
    currentAmmunitionParticle.FireParticle();
    if (ammoRendObj) ammoRendObj->SetActive(true);

    // Whatever the distance, a flight lasts 1 / fireSpeed seconds; the hit lands one frame
    // after the projectile reaches the aim point.
    float t = 0.f;
    do {
        // With fireSpeed 4 the flight takes about a quarter of a second. At 0.1 seconds a frame, t
        // runs 0.4, 0.8, 1.2; the clamp below turns the last into 1, so the projectile stops on
        // the aim point instead of overshooting.
        t += engine::Time::deltaTime() * currentAmmunitionModel.fireSpeed;
        own->SetPosition(launch + (aim - launch) * std::clamp(t, 0.f, 1.f));
        co_await engine::NextFrame{};
    } while (t < 1.f);

    AmmunitionManager* manager = AmmunitionManager::instance();
    const int damage = manager ? manager->DamageForWeapon(currentAmmunitionModel.ammunitionWeaponType) : 0;
    const engine::Vector3 forward = own->forward();
    // Frames have passed since launch and either soldier may have been destroyed, so both
    // references are resolved again and tested before use.
    BaseSoldierModel* soldier = target.Get();
    BaseSoldierModel* from = attacker.Get();

    if (soldier && soldier->gameObject()->activeInHierarchy()) {
        currentAmmunitionParticle.ParticleImpact();
        if (ammoRendObj) ammoRendObj->SetActive(false);
        soldier->DoDamage(damage * (weaponLevel + 1), forward, from, weaponLevel);
        // Area damage needs the attacker's side and level; without an attacker there is none.
        if (isAoD && from) {
            const int hits = QueryArea(aim, from);
            const int area = AreaDamage(from);
            for (int i = 0; i < hits; ++i) {
                engine::Collider* hit = aoDSoldiersDetected[static_cast<size_t>(i)];
                if (!hit || !hit->gameObject()->activeInHierarchy()) continue;
                BaseSoldierModel* other = hit->gameObject()->GetComponent<BaseSoldierModel>();
                // Tested just before each hit, because damage dealt earlier in this landing may
                // already have killed this soldier.
                if (other && other->IsAlive()) other->DoDamage(area, forward, from, weaponLevel);
            }
        }
        // The particles are children of this object and OnDisable resets them, so the object must
        // stay active while the impact plays. The pool cannot hand this projectile out during
        // these two seconds.
        co_await engine::WaitForSeconds{2.f};
    } else if (!isAoD) {
        // A single-target shot whose target is gone has nothing to hit, so it is freed at once,
        // without impact or wait.
        isFired = false;
        gameObject()->SetActive(false);
        co_return;
    } else {
        if (from) {
            const int hits = QueryArea(aim, from);
            const int area = AreaDamage(from);
            char line[160];
            std::snprintf(line, sizeof line, kAoDHitLog, hits);
            engine::Log::Info(line);
            for (int i = 0; i < hits; ++i) {
                engine::Collider* hit = aoDSoldiersDetected[static_cast<size_t>(i)];
                if (!hit || !hit->gameObject()->activeInHierarchy()) continue;
                BaseSoldierModel* other = hit->gameObject()->GetComponent<BaseSoldierModel>();
                // The main target may still exist as an inactive object and is left out. If it was
                // destroyed, soldier is null and excludes nobody.
                if (!other || other == soldier) continue;
                std::snprintf(line, sizeof line, kAoDDamageLog, other->CurrentSoldierModel().soldierID,
                              SoldierTypeName(other->CurrentSoldierModel().soldierType));
                engine::Log::Info(line);
                other->DoDamage(area, forward, from, weaponLevel);
            }
        }
        co_await engine::WaitForSeconds{2.f};
    }

    currentAmmunitionParticle.ResetParticle();
    isFired = false;
    // Deactivation comes last: it frees the projectile for the next request, and the routine
    // itself is tied to the object being active.
    gameObject()->SetActive(false);
}
