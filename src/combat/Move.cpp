/*
 * Drives a combatant each frame: it first asks whether motion is allowed, then brakes or
 * accelerates according to the range cache, updates the animator and moves. Start must run before
 * LateUpdate, since it records the full speed that braking later returns to. Death arrives through
 * the hit-point subscription and sets DontMove, which nothing here clears.
 */
#include "combat/Move.h"

#include "combat/CacheCollidingGameObjects.h"
#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "units/BaseSoldierModel.h"

namespace {
// Speed lost or gained per second while braking or accelerating.
constexpr float kAcceleration = 2.f;
}  // namespace

void Move::Start() {
    originalMoveSpeed = moveSpeed;
    if (GameManager* manager = GameManager::instance())
        if (engine::GameObject* player = manager->player.Get())
            playerSm = player->GetComponent<BaseSoldierModel>();
    if (BaseSoldierModel* own = GetComponent<BaseSoldierModel>())
        hpChanged_ =
            own->OnHpChanged.Subscribe([this](BaseSoldierModel* soldier) { OnSoldierHpChanged(soldier); });
}

void Move::OnSoldierHpChanged(BaseSoldierModel* soldier) {
    if (!soldier || soldier->CurrentHP() > 0) return;
    if (engine::Animator* a = animator.Get()) a->SetBool(HASH_IS_MOVING, false);
    DontMove = true;
}

bool Move::MotionAllowed() const {
    if (DontMove) return false;
    const GameManager* manager = GameManager::instance();
    // Without a manager the state reads as not started, which holds the combatant still.
    const GameState state = manager ? manager->gameState() : GameState::NotStarted;
    if (isEnemy) {
        // Enemies keep walking over a destroyed tank even once the run is over.
        const BaseSoldierModel* tank = playerSm.Get();
        return (tank && tank->CurrentHP() <= 0) || state == GameState::Started;
    }
    return state == GameState::Started || state == GameState::GameFinished;
}

void Move::LateUpdate() {
    engine::Animator* a = animator.Get();
    if (!MotionAllowed()) {
        if (a) a->SetBool(HASH_IS_MOVING, false);
        return;
    }
    const float dt = engine::Time::deltaTime();
    const CacheCollidingGameObjects* scanner = gameobjectScanner.Get();
    const bool occupied = scanner && scanner->AnyWithinRange();
    if (occupied && moveSpeed > 0.f) {
        // At 2 units per second lost each second, a speed of 3 takes 1.5 seconds to reach zero;
        // the clamp stops it from turning into reverse.
        moveSpeed -= kAcceleration * dt;
        if (moveSpeed < 0.f) moveSpeed = 0.f;
    } else if (!occupied && moveSpeed < originalMoveSpeed) {
        moveSpeed += kAcceleration * dt;
        if (moveSpeed > originalMoveSpeed) moveSpeed = originalMoveSpeed;
    }
    // The bool is true above half of full speed: with an original speed of 4, it turns false once
    // the speed falls to 2. An original speed of 0 never counts as moving.
    if (a) a->SetBool(HASH_IS_MOVING, (originalMoveSpeed - moveSpeed) < 0.5f * originalMoveSpeed);
    // The direction is not normalised, so its length scales the speed.
    transform()->Translate(moveDirection * (moveSpeed * dt), engine::Space::Self);
}
