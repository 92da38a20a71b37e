/*
 * Puts the effect of a chosen ability behind one virtual call, so a caller can run ApplyModifier
 * without knowing which superpower it unlocks. The final classes only hand their AbilityType to
 * the shared base, which stores it and does the work.
 */
#pragma once
// What choosing an ability does. The game's six modifiers each unlock one superpower's
// button through SuperPowersManager::EnableSuperPower; they carry no data of their own.
#include "abilities/AbilityType.h"

class GameSettingsModifier {
public:
    // Virtual, so deleting a modifier through a base pointer runs the derived destructor.
    virtual ~GameSettingsModifier() = default;
    virtual void ApplyModifier() const = 0;
};

// Unlocks the button of one superpower.
class EnableSuperPowerModifier : public GameSettingsModifier {
public:
    AbilityType superPower() const { return type_; }
    void ApplyModifier() const override;

protected:
    // Protected: only a subclass picks the type, and there is no setter to change it later.
    explicit EnableSuperPowerModifier(AbilityType type) : type_(type) {}

private:
    AbilityType type_;
};

class AirplaneBomberSuperPower final : public EnableSuperPowerModifier {
public:
    AirplaneBomberSuperPower() : EnableSuperPowerModifier(AbilityType::AirplaneBomber) {}
};
class BackupSquadSuperPower final : public EnableSuperPowerModifier {
public:
    BackupSquadSuperPower() : EnableSuperPowerModifier(AbilityType::BackupSquad) {}
};
// The class name and the enumerator differ here: this one unlocks BulletRain.
class BulletShowerSuperPower final : public EnableSuperPowerModifier {
public:
    BulletShowerSuperPower() : EnableSuperPowerModifier(AbilityType::BulletRain) {}
};
class FireBallSuperPower final : public EnableSuperPowerModifier {
public:
    FireBallSuperPower() : EnableSuperPowerModifier(AbilityType::Fireball) {}
};
class FirerateBoosterSuperPower final : public EnableSuperPowerModifier {
public:
    FirerateBoosterSuperPower() : EnableSuperPowerModifier(AbilityType::FirerateBooster) {}
};
class NukeSettingsSuperPower final : public EnableSuperPowerModifier {
public:
    NukeSettingsSuperPower() : EnableSuperPowerModifier(AbilityType::Nuke) {}
};
