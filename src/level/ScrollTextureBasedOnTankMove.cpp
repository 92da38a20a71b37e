#include "level/ScrollTextureBasedOnTankMove.h"

#include "combat/Move.h"
#include "core/GameManager.h"
#include "platform/Time.h"

void ScrollTextureBasedOnTankMove::Update() {
    const GameManager* game = GameManager::instance();
    if (!game || game->gameState() != GameState::Started) return;
    const Move* move = tankMoveScript.Get();
    engine::Renderer* renderer = material.Get();
    if (!move || !renderer) return;
    // Grows without wrapping, as the texture repeats.
    offset.y += engine::Time::deltaTime() * scrollSpeedY * move->MoveSpeed();
    renderer->SetTextureOffset(kMainTexture, offset, materialIndex);
}

void ScrollTextureBasedOnTankMove::OnDestroy() {
    offset.y = 0.f;
    if (engine::Renderer* renderer = material.Get())
        renderer->SetTextureOffset(kMainTexture, {offset.x, 0.f}, materialIndex);
}
