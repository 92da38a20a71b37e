#pragma once
// A combatant's drive: a constant push along one local direction that brakes to a halt while
// anything is inside its range cache and speeds up again once the range is clear, so that
// combatants stop to fight and their weapon sets do the shooting. Runs after all per-frame
// logic of the frame; a disabled mover does nothing at all (the enemy posts hold the tank
// this way for a moment).
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Maths.h"
#include "platform/Object.h"

class BaseSoldierModel;
class CacheCollidingGameObjects;

class Move : public engine::Behaviour {
public:
    // Speed in units per second, read by the tank's motion feedback.
    float MoveSpeed() const { return moveSpeed; }

    // --- hooks ------------------------------------------------------------------------------
    void Start();
    void LateUpdate();

    // Id of the animator bool that tells the model it is driving.
    static constexpr int HASH_IS_MOVING = engine::Animator::StringToHash("bo_isMoving");

    // --- state, in declared order -----------------------------------------------------------
    engine::Vector3 moveDirection{0.f, 0.f, 1.f};  // in the object's own axes
    float moveSpeed = 0.f;
    engine::Ref<CacheCollidingGameObjects> gameobjectScanner;
    engine::Ref<engine::Animator> animator;  // may be empty
    bool isEnemy = false;
    // Stops all motion for good: set at death, and on the tank by the finish flag.
    bool DontMove = false;
    float originalMoveSpeed = 0.f;
    engine::Ref<BaseSoldierModel> playerSm;

private:
    bool MotionAllowed() const;
    void OnSoldierHpChanged(BaseSoldierModel* soldier);

    engine::Subscription hpChanged_;
};
