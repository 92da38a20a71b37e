#include "economy/MoneyDeckController.h"

#include <algorithm>

#include "core/MoneyManager.h"
#include "fx/HapticsManager.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "util/Motion.h"

void MoneyDeckController::Awake() {
    rigBody = GetComponent<engine::Rigidbody>();
    std::vector<engine::Renderer*> found;
    gameObject()->GetComponentsInChildren<engine::Renderer>(found, true);
    for (engine::Renderer* r : found) looks_.push_back({r, r->GetColor("_BaseColor")});
}

void MoneyDeckController::OnDestroy() { animationCor.Stop(); }

void MoneyDeckController::InitDeck(float moneyValue) {
    transform()->SetLocalScale({1.f, 1.f, 1.f});
    animationCor.Stop();
    SetAlpha(1.f);
    // With less motion it neither falls nor tumbles: it stays where it appeared.
    if (engine::Rigidbody* body = rigBody.Get()) body->SetIsKinematic(Motion::Reduced());
    // On the scheduler, so the flight goes on whatever the deck's parent does; tied to the
    // deck so it never outlives it.
    animationCor =
        engine::Scheduler::Run(FallAndFly(moneyValue), engine::RoutineTie::Destroyed, gameObject());
}

engine::Routine MoneyDeckController::FallAndFly(float moneyValue) {
    co_await engine::WaitForSeconds{engine::Random::Range(kMinLieTime, kMaxLieTime)};
    if (engine::Rigidbody* body = rigBody.Get()) body->SetIsKinematic(true);
    MoneyManager* money = MoneyManager::instance();
    const engine::Ref<engine::Transform> target = money ? money->GetCoinCollectTarget() : nullptr;
    engine::Transform* self = transform();
    const engine::Vector3 startScale = self->localScale();
    // The arrival test uses the distance measured in the step before, ahead of its move.
    float distance = target ? engine::Vec3::Distance(self->position(), target->position()) : 0.f;
    if (Motion::Reduced() && distance > kArrivalDistance) {
        // With less motion it fades out where it lies over the time its flight would take, and
        // pays then, as the flight would on arrival.
        const float seconds = (distance - kArrivalDistance) / std::max(animationSpeed, 1e-3f);
        for (float t = 0.f; t < seconds;) {
            t += engine::Time::deltaTime();
            SetAlpha(1.f - std::min(t / seconds, 1.f));
            co_await engine::NextFrame{};
        }
        distance = 0.f;
        SetAlpha(1.f);
    }
    while (distance > kArrivalDistance) {
        const engine::Transform* goal = target.Get();
        if (!goal) break;  // the counter went away: pay now rather than lose the money
        distance = engine::Vec3::Distance(self->position(), goal->position());
        self->SetPosition(engine::Mathf::MoveTowards(self->position(), goal->position(),
                                                     animationSpeed * engine::Time::deltaTime()));
        self->Rotate(rotationDir * rotationSpeed, engine::Space::Self);
        const float t = std::clamp(distance, 0.f, 1.f);
        self->SetLocalScale(targetScale + (startScale - targetScale) * t);
        co_await engine::NextFrame{};
    }
    if (MoneyManager* payer = MoneyManager::instance()) payer->AddMoney(moneyValue);
    HapticsManager::Cue(HapticType::MoneyCollect, /*vibrate=*/false);
    gameObject()->SetActive(false);
}

void MoneyDeckController::SetAlpha(float alpha) {
    for (const Look& look : looks_)
        if (engine::Renderer* r = look.renderer.Get()) {
            engine::Color c = look.colour;
            c.a *= alpha;
            r->SetColor("_BaseColor", c);
        }
}
