#pragma once
// A shot animation that an animated weapon plays after each launch. Implemented by
// components that sit on the weapon's own object.
class IWeaponShootAnimatable {
public:
    virtual ~IWeaponShootAnimatable() = default;
    virtual void PlayShootAnimation() = 0;
};
