/*
 * Keeps a widget's own switch apart from its effective state, which is worked out afresh on each
 * query, never cached.
 */
#include "platform/Selectable.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
    if (interactable == interactable_) return;
    interactable_ = interactable;
    MarkDrawnChanged();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

}  // namespace engine
