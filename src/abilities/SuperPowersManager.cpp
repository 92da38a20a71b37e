/*
 * Maps an ability type to its template and turns a paid press into a live superpower.
 * UseSuperPower checks the run, takes the first filled entry of the type, creates a copy, verifies
 * its component and only then activates it.
 */
#include "abilities/SuperPowersManager.h"

#include <string>

#include "abilities/EndsWithRun.h"
#include "abilities/SuperPower.h"
#include "abilities/SuperPowersUIManager.h"
#include "core/GameManager.h"
#include "fx/HapticsManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

void SuperPowersManager::Init() { persistOnSceneLoad = false; }

void SuperPowersManager::EnableSuperPower(AbilityType type) {
    if (SuperPowersUIManager* ui = superPowersUIManager.Get()) ui->ActivateButtonForSuperPower(type);
}

bool SuperPowersManager::HasSuperPower(AbilityType type) const {
    // An entry of the right type with an empty template does not count, the same test
    // UseSuperPower applies.
    for (const SuperPowerTemplate& entry : superPowers)
        if (entry.abilityType == type && entry.tmpl) return true;
    return false;
}

bool SuperPowersManager::RunIsOn() {
    const GameManager* game = GameManager::instance();
    return game && game->gameState() == GameState::Started;
}

SuperPower* SuperPowersManager::UseSuperPower(AbilityType type) {
    if (!RunIsOn()) return nullptr;
    for (const SuperPowerTemplate& entry : superPowers) {
        if (entry.abilityType != type || !entry.tmpl) continue;
        engine::GameObject* copy = engine::Instantiate(*entry.tmpl);
        SuperPower* power = copy ? copy->GetComponent<SuperPower>() : nullptr;
        // The component must agree with the list entry; a mismatched copy is destroyed before it
        // can act.
        if (!power || power->abilityType != type) {
            engine::Log::Warning(std::string("The super power template of ") + AbilityTypeName(type) +
                                 " has no SuperPower of that type; nothing was used");
            if (copy) engine::Destroy(copy);
            return nullptr;
        }
        // A use whose run ends while it acts stops with the run.
        if (!copy->GetComponent<EndsWithRun>()) copy->AddComponent<EndsWithRun>();
        // Activate may already ask for removal, as the fire-rate boost does, but that removal is
        // delayed by 0.1 s, so the copy is still there for the caller.
        power->Activate();
        if (const auto cue = SuperPowerCue(static_cast<int>(type))) HapticsManager::Cue(*cue);
        return power;
    }
    engine::Log::Warning(std::string("No super power template for ") + AbilityTypeName(type) +
                         "; nothing was used");
    return nullptr;
}
