#pragma once
// Destroys its object five seconds after the combatant's health has run out.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"

class BaseSoldierModel;

class DestroyOnHealthDeepleted : public engine::Behaviour {
public:
    void Start();
    void OnDestroy();

    static constexpr float kDestroyDelay = 5.f;

    engine::Ref<BaseSoldierModel> sm;

private:
    void OnHpChanged(BaseSoldierModel* model);

    engine::Subscription hpChanged_;
};
