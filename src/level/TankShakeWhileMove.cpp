#include "level/TankShakeWhileMove.h"

#include "core/GameManager.h"
#include "platform/Tween.h"
#include "units/Move.h"

void TankShakeWhileMove::Update() {
    const GameManager* game = GameManager::instance();
    if (!game || game->gameState() != GameState::Started) return;
    const Move* move = moveScript.Get();
    if (!move || move->MoveSpeed() < kMinSpeed || isShaking) return;
    isShaking = true;
    // A bob that has started always finishes, whatever the state does meanwhile.
    engine::Transform* body = transform();
    const engine::Ref<TankShakeWhileMove> self(this);
    const float time = yShakeTime;
    engine::Tweens::LocalMoveY(body, yShakePos, time)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, body, time] {
            if (!self) return;
            engine::Tweens::LocalMoveY(body, 0.f, time).SetEase(engine::Ease::Linear).OnComplete([self] {
                if (TankShakeWhileMove* shake = self.Get()) shake->isShaking = false;
            });
        });
    const float angle = yRotateScale;
    engine::Tweens::LocalRotate(body, {0.f, angle, 0.f}, time)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, body, time, angle] {
            if (self) engine::Tweens::LocalRotate(body, {0.f, -angle, 0.f}, time).SetEase(engine::Ease::Linear);
        });
}
