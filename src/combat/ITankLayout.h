#pragma once
// The saved layout of the tank's weapons, as the tank's weapon list tells it of a weapon
// taken off. The board's layout keeper (board/SaveAndLoadTankAttachedWeapons) implements it
// and provides it (core/Provider.h).
class BaseWeaponModel;

class ITankLayout {
public:
    // Forgets the record of the piece that carries this weapon.
    virtual void WeaponDetached(BaseWeaponModel* weaponModel) = 0;

protected:
    ~ITankLayout() = default;
};
