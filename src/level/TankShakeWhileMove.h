#pragma once
// On the tank's body: while the run goes on and the tank drives, it bobs up and down and
// sways about the vertical axis, one cycle after the other.
#include "platform/Component.h"
#include "platform/Object.h"

class Move;

class TankShakeWhileMove : public engine::Behaviour {
public:
    static constexpr float kMinSpeed = 0.2f;

    float yShakePos = 0.2f;    // height of the bob
    float yShakeTime = 0.25f;  // seconds of each half of the bob and of each sway
    float yRotateScale = 2.f;  // sway angle, degrees
    engine::Ref<Move> moveScript;

    bool IsShaking() const { return isShaking; }

    void Update();

private:
    void BobDown();
    void SwayBack();

    bool isShaking = false;
};
