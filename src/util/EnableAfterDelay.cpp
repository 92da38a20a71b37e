#include "util/EnableAfterDelay.h"

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Scheduler.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

void EnableAfterDelay::Deactivate() {
    // On the scheduler, tied to this object's life only: a routine of its own would stop
    // when the object is hidden (the run's panel at a chest), leaving the component off for
    // good while the overlay drained as if it were ready.
    engine::Scheduler::Run(Cooldown(componentToDisable, timeout), engine::RoutineTie::Destroyed,
                           gameObject());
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

engine::Routine EnableAfterDelay::Cooldown(engine::Ref<engine::Behaviour> target, float seconds) {
    if (engine::Behaviour* c = target.Get()) c->SetEnabled(false);
    co_await engine::WaitForSeconds{seconds};
    if (engine::Behaviour* c = target.Get()) c->SetEnabled(true);
}
