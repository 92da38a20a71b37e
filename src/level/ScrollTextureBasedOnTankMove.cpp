/*
 * Each frame first settles which renderer is shown, then, in a started run, advances one offset
 * and writes it to that renderer. The offset belongs to this component and not to a body, so a
 * swap continues the scroll without a jump.
 */
#include "level/ScrollTextureBasedOnTankMove.h"

#include "combat/Move.h"
#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Time.h"

void ScrollTextureBasedOnTankMove::Update() {
    FollowShownBody();
    const GameManager* game = GameManager::instance();
    if (!game || game->gameState() != GameState::Started) return;
    const Move* move = tankMoveScript.Get();
    engine::Renderer* renderer = material.Get();
    if (!move || !renderer) return;
    // Grows without wrapping, as the texture repeats.
    offset.y += engine::Time::deltaTime() * scrollSpeedY * move->MoveSpeed();
    renderer->SetTextureOffset(kMainTexture, offset, materialIndex);
}

void ScrollTextureBasedOnTankMove::FollowShownBody() {
    engine::Transform* root = bodies.Get();
    if (!root) return;
    engine::Transform* shown = nullptr;
    for (engine::Transform* child : root->children())
        if (child->gameObject()->activeSelf()) {
            shown = child;
            break;
        }
    // The renderer search below runs only when another child is shown; with no active child the
    // current renderer stays.
    if (!shown || shown == shownBody_.Get()) return;
    shownBody_ = shown;
    // A body's tracks run when it has them; else its first renderer.
    engine::Transform* treads = shown->Find("Tracks");
    engine::Renderer* next = treads ? treads->gameObject()->GetComponent<engine::MeshRenderer>()
                                    : shown->gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    if (next == material.Get()) return;
    // Must come before material is replaced, which drops the reference to the old renderer. Only y
    // returns to 0.
    if (engine::Renderer* hidden = material.Get())
        hidden->SetTextureOffset(kMainTexture, {offset.x, 0.f}, materialIndex);
    // Null when no renderer is found; Update then writes nothing.
    material = next;
    if (next) next->SetTextureOffset(kMainTexture, offset, materialIndex);
}

void ScrollTextureBasedOnTankMove::OnDestroy() {
    offset.y = 0.f;
    if (engine::Renderer* renderer = material.Get())
        renderer->SetTextureOffset(kMainTexture, {offset.x, 0.f}, materialIndex);
}
