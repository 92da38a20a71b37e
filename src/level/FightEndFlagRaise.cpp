#include "level/FightEndFlagRaise.h"

#include "combat/Move.h"
#include "core/GameManager.h"
#include "platform/GameObject.h"

void FightEndFlagRaise::OnTriggerEnter(engine::Collider* other) {
    if (!other || other->gameObject()->tag() != kPlayerTag) return;
    // Changes the state only the first time; the flag rises on every entry.
    if (GameManager* game = GameManager::instance()) game->GameFinished();
    if (Move* move = other->gameObject()->GetComponentInParent<Move>(true)) move->DontMove = true;
    if (engine::Animator* flag = flagAnimator.Get()) flag->SetEnabled(true);
}
