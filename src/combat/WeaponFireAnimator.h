#pragma once
// An older shot animation hook that was never finished. It is not an IWeaponShootAnimatable
// and takes no part in firing; calling it is a programming error.
#include "platform/Component.h"

class WeaponFireAnimator : public engine::Behaviour {
public:
    // Throws std::logic_error: not implemented.
    void PlayShootAnimation();
};
