/*
 * Runs a cooldown on two independent tracks: a routine that disables and re-enables the component,
 * and a tween that empties the overlay, both timed by timeout.
 */
#include "util/EnableAfterDelay.h"

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

void EnableAfterDelay::Deactivate() {
    // Started before the overlay checks, so the cooldown works without a child or an image.
    StartRoutine(Cooldown());
    engine::Transform* own = transform();
    if (own->childCount() == 0) return;
    engine::GameObject* overlay = own->GetChild(0)->gameObject();
    overlay->SetActive(true);
    auto* image = overlay->GetComponent<engine::Image>();
    if (!image) return;
    image->SetFillAmount(1.f);
    const engine::Ref<engine::GameObject> shown(overlay);
    engine::Tweens::FillAmount(image, 0.f, timeout).SetEase(engine::Ease::Linear).OnComplete([shown] {
        if (engine::GameObject* o = shown.Get()) o->SetActive(false);
    });
}

engine::Routine EnableAfterDelay::Cooldown() {
    // A copy, so the component switched off is the one switched back on, even if the field changes
    // during the wait.
    const engine::Ref<engine::Behaviour> target = componentToDisable;
    if (engine::Behaviour* c = target.Get()) c->SetEnabled(false);
    co_await engine::WaitForSeconds{timeout};
    if (engine::Behaviour* c = target.Get()) c->SetEnabled(true);
}
