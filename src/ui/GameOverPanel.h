#pragma once
// The game-over panel: the run's kills and earned coins, filled in whenever it is shown.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Text.h"

class GameOverPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> killsText;
    engine::Ref<engine::Text> coinsText;

    void OnEnable();
};
