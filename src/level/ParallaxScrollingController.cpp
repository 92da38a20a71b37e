/*
 * Advances a texture offset by frame time, only in the Started state, and writes it to one
 * material.
 */
#include "level/ParallaxScrollingController.h"

#include "core/GameManager.h"
#include "platform/Time.h"

void ParallaxScrollingController::Awake() { scrollingMat = GetComponent<engine::MeshRenderer>(); }

void ParallaxScrollingController::Update() {
    const GameManager* game = GameManager::instance();
    if (!game || game->gameState() != GameState::Started) return;
    engine::MeshRenderer* renderer = scrollingMat.Get();
    if (!renderer) return;
    currOffset.x += engine::Time::deltaTime() * scrollSpeed;
    // Subtracting 1 instead of resetting to 0 keeps the remainder, so 1.03 becomes 0.03 and the
    // scroll does not jump.
    if (currOffset.x > 1.f) currOffset.x -= 1.f;
    renderer->SetTextureOffset(HASH_MAIN_TEX, currOffset, matIndex);
}
