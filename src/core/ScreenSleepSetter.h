#pragma once
// Keeps the screen from dimming while the game runs.
#include "platform/Component.h"

class ScreenSleepSetter : public engine::Behaviour {
public:
    void Start();
};
