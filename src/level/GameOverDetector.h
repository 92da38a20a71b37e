#pragma once
// On the tank: its hit points reaching 0 end the run as lost.
#include "platform/Component.h"
#include "platform/Event.h"

class BaseSoldierModel;

class GameOverDetector : public engine::Behaviour {
public:
    void Start();
    void OnDestroy();

private:
    void OnHpChanged(BaseSoldierModel* soldier);

    engine::Subscription hpChanged_;
};
