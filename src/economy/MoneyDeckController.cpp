#include "economy/MoneyDeckController.h"

#include <algorithm>

#include "core/MoneyManager.h"
#include "fx/HapticsManager.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void MoneyDeckController::Awake() { rigBody = GetComponent<engine::Rigidbody>(); }

void MoneyDeckController::OnDestroy() { animationCor.Stop(); }

void MoneyDeckController::InitDeck(float moneyValue) {
    transform()->SetLocalScale({1.f, 1.f, 1.f});
    animationCor.Stop();
    if (engine::Rigidbody* body = rigBody.Get()) body->SetIsKinematic(false);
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
