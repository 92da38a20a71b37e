#pragma once
// Runs the game at the display's refresh rate (whole hertz, the fraction dropped).
#include "platform/Component.h"

class FrameRateSetter : public engine::Behaviour {
public:
    void Start();
};
