#include "level/TankShakeWhileMove.h"

#include "combat/Move.h"
#include "core/GameManager.h"
#include "platform/Tween.h"
#include "util/Motion.h"

void TankShakeWhileMove::Update() {
    const GameManager* game = GameManager::instance();
    if (!game || game->gameState() != GameState::Started) return;
    const Move* move = moveScript.Get();
    if (!move || move->MoveSpeed() < kMinSpeed || isShaking) return;
    // The bob tells nothing the road going by does not: with less motion there is none.
    if (Motion::Reduced()) return;
    isShaking = true;
    // A bob that has started always finishes, whatever the state does meanwhile. The tweens
    // are linked to this component, so their callbacks never outlive it; each captures only
    // `this`, which keeps the steady drive free of allocations.
    engine::Tweens::LocalMoveY(transform(), yShakePos, yShakeTime)
        .SetEase(engine::Ease::Linear)
        .SetLink(this)
        .OnComplete([this] { BobDown(); });
    engine::Tweens::LocalRotate(transform(), {0.f, yRotateScale, 0.f}, yShakeTime)
        .SetEase(engine::Ease::Linear)
        .SetLink(this)
        .OnComplete([this] { SwayBack(); });
}

void TankShakeWhileMove::BobDown() {
    engine::Tweens::LocalMoveY(transform(), 0.f, yShakeTime)
        .SetEase(engine::Ease::Linear)
        .SetLink(this)
        .OnComplete([this] { isShaking = false; });
}

void TankShakeWhileMove::SwayBack() {
    engine::Tweens::LocalRotate(transform(), {0.f, -yRotateScale, 0.f}, yShakeTime)
        .SetEase(engine::Ease::Linear)
        .SetLink(this);
}
