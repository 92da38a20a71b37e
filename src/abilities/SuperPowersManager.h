#pragma once
// The entry point of the superpowers: EnableSuperPower (an ability was chosen) unlocks the
// superpower's button, UseSuperPower (the button was pressed and paid) creates a copy of
// the superpower's template and activates it.
#include <memory>
#include <vector>

#include "abilities/AbilityType.h"
#include "core/MonoSingleton.h"
#include "platform/Object.h"
#include "platform/World.h"

class SuperPower;
class SuperPowersUIManager;

// A superpower template and the type its SuperPower component stands for.
struct SuperPowerTemplate {
    AbilityType abilityType = AbilityType::BulletRain;
    std::shared_ptr<const engine::Template> tmpl;
};

class SuperPowersManager : public MonoSingleton<SuperPowersManager> {
public:
    static constexpr const char* kTypeName = "SuperPowersManager";

    // --- fields, in declared order ----------------------------------------------------------
    engine::Ref<SuperPowersUIManager> superPowersUIManager;
    std::vector<SuperPowerTemplate> superPowers;  // one per type; the first of a type is used

    // --- operations -------------------------------------------------------------------------
    void EnableSuperPower(AbilityType type);
    // Whether UseSuperPower has something to create for the type.
    bool HasSuperPower(AbilityType type) const;
    // The activated copy; null (with a warning) when the type has no template, and null
    // outside the run: nothing is fired, spent, hit or paid once it is over.
    SuperPower* UseSuperPower(AbilityType type);
    // The run is on (Started): the only state in which a superpower may be used.
    static bool RunIsOn();

    void Init() override;
};
