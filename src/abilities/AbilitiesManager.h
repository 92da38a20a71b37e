#pragma once
// The ability draft of a level: owns the catalogue, draws the offer of cards by rarity,
// remembers the abilities chosen in this level, opens and closes the selection interface
// (telling listeners through UIIsEnabled), and keeps the ability level counter with its bar.
//
// Offer rules: each slot rolls its rarity; an offer holds at most one epic and one rare,
// never the same common twice and no common chosen earlier in the level. A pool that is
// empty when a slot needs it gives way to the next pool down (epic, rare, common), then to
// the ones above; when nothing unshown is left the offer is shorter than asked.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "abilities/AbilitySettings.h"
#include "core/MonoSingleton.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Slider.h"
#include "platform/Text.h"

class AbilitiesManager : public MonoSingleton<AbilitiesManager> {
public:
    static constexpr const char* kTypeName = "AbilitiesManager";
    static constexpr const char* BASE_ABILITY_TXT_FORMATTED = "LVL {0}";
    static constexpr const char* kPauseGame = "PauseGame";
    static constexpr const char* kProbabilitySumError =
        "sum of [epicProbability + rareProbability] should be less then 1";

    using AbilityDataModifiedEvent = engine::OwnedEvent<AbilitiesManager, ModifiedAbilityData>;

    // --- fields, in declared order ----------------------------------------------------------
    bool shouldPauseGameOnSelection = true;
    float gamePauseDelay = 1.f;
    float epicProbability = 0.1f;
    float rareProbability = 0.3f;
    std::shared_ptr<const AbilitiesScriptableObject> abilitiesSettings;
    engine::Ref<engine::GameObject> abilitiesCanvas;
    engine::Ref<engine::GameObject> selectingAbilityPanel;
    engine::Ref<engine::GameObject> abilityProgressPanel;  // may be absent
    int baseProgressStep = 3;
    float abilityProgressStepMultiplier = 1.25f;
    engine::Ref<engine::Slider> abilityLevelProgressBar;
    engine::Ref<engine::Text> abilityLevelTMP;
    static inline AbilityDataModifiedEvent onAbilityDataModified;
    // Abilities taken in this level, in order of choice; entries of abilitiesSettings.
    std::vector<const AbilitySettings*> chosenAbilities;

private:
    std::map<AbilityType, int> abilityUpdateIndexes;
    int currentAbilityLevel = -1;
    int currentAbilityProgress = 0;
    int currentAbilityProgressTarget = 0;

public:
    // Fired when the selection interface is asked to open (true) or close (false).
    engine::Event<bool> UIIsEnabled;

    // --- the draft --------------------------------------------------------------------------
    // `amount` cards (fewer only when the catalogue has no more to show).
    std::vector<const AbilitySettings*> GetRandomAbilities(int amount);
    // The rarity of a slot whose roll is v.
    RarityType RarityForRoll(float v) const;
    // Steps 2 to 4 of the draw for slots whose rarities are already rolled.
    std::vector<const AbilitySettings*> AbilitiesForSlots(const std::vector<RarityType>& slots) const;
    // The first catalogue entry of the type, or null.
    const AbilitySettings* GetAbilitySettingsForAbilityType(AbilityType at) const;
    void ToggleSelectAbilitiesUI(bool state);
    // Logs the error when the two thresholds do not leave room for commons.
    void OnValidate() const;

    void IncreaseAbilityUpdateIndex(AbilityType type);
    int GetNextUpdateIndexOfAbility(AbilityType type) const;
    void AbilityDataModified(AbilityType type, float value, GameSettingsModifierType modifierType);

    // --- the ability level counter ----------------------------------------------------------
    void AddAbilityProgress(int progress);
    void UpdateAbilityProgression(float value);
    void UpdateAbilityLevel(int level, bool didLevelUp, bool isInit);
    int CurrentAbilityLevel() const { return currentAbilityLevel; }
    int CurrentAbilityProgress() const { return currentAbilityProgress; }
    int CurrentAbilityProgressTarget() const { return currentAbilityProgressTarget; }

    void Init() override;

    // --- hooks ------------------------------------------------------------------------------
    void Start();

private:
    bool CanActivateSuperpower() const;
    void PauseGame();
    void ShowSelectAbility();
    void ToggleDefaultAbilityProgressPanel(bool state);
};
