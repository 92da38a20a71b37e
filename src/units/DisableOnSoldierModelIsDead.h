#pragma once
// Deactivates its object once the combatant's health has run out.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"

class BaseSoldierModel;

class DisableOnSoldierModelIsDead : public engine::Behaviour {
public:
    void Start();
    void OnDestroy();

    engine::Ref<BaseSoldierModel> soldierModel;

private:
    void OnHpChanged(BaseSoldierModel* model);

    engine::Subscription hpChanged_;
};
