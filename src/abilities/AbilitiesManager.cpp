/*
 * Runs the ability draft and the level counter that triggers it. Progress collects in
 * AddAbilityProgress until the target is met; UpdateAbilityLevel then raises the level, asks for
 * the selection to open and sets the next target. Offers are drawn in two steps, rarities first
 * and cards second, and hold pointers into the shared catalogue. chosenAbilities links one draw to
 * the next: a tapped card adds to it, and later draws read it to leave out commons already taken.
 */
#include "abilities/AbilitiesManager.h"

#include <algorithm>

#include "abilities/SuperPowersManager.h"
#include "abilities/SuperPowersUIManager.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace {

// Replaces the first "{0}" only, so "LVL {0}" with 2 gives "LVL 2"; a pattern without it comes
// back unchanged.
std::string Formatted(const char* pattern, int value) {
    std::string text(pattern);
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
    return text;
}

}  // namespace

void AbilitiesManager::Init() {
    persistOnSceneLoad = false;
    // ShowSelectAbility asks for the pause by this name, so it must be registered before the first
    // level-up.
    RegisterInvokable(kPauseGame, [this] { PauseGame(); });
}

void AbilitiesManager::Start() {
    ToggleSelectAbilitiesUI(false);
    // Adding zero still does the first-time setup: the level is -1 until then, and this shows
    // level 0 with an empty bar.
    AddAbilityProgress(0);
}

void AbilitiesManager::OnValidate() const {
    if (epicProbability + rareProbability >= 1.f) engine::Log::Error(kProbabilitySumError);
}

// --- the draft ------------------------------------------------------------------------------

RarityType AbilitiesManager::RarityForRoll(float v) const {
    // The rare test compares the same roll with its own threshold, not with the sum.
    if (v < epicProbability) return RarityType::Epic;
    // With the defaults 0.1 and 0.3, a roll of 0.05 is epic, 0.2 is rare and 0.3 is common.
    if (v < rareProbability) return RarityType::Rare;
    return RarityType::Common;
}

std::vector<const AbilitySettings*> AbilitiesManager::GetRandomAbilities(int amount) {
    std::vector<RarityType> slots;
    for (int i = 0; i < amount; ++i) slots.push_back(RarityForRoll(engine::Random::Value()));
    return AbilitiesForSlots(slots);
}

std::vector<const AbilitySettings*> AbilitiesManager::AbilitiesForSlots(
    const std::vector<RarityType>& slots) const {
    std::vector<const AbilitySettings*> commons, rares, epics;
    if (abilitiesSettings) {
        for (const AbilitySettings& entry : abilitiesSettings->abilities) {
            switch (entry.rarity) {
                case RarityType::Common:
                    // Compared by address, so chosenAbilities must hold pointers to entries of
                    // this same catalogue. Rares and epics are not filtered and can return in a
                    // later draw.
                    if (std::find(chosenAbilities.begin(), chosenAbilities.end(), &entry) ==
                        chosenAbilities.end())
                        commons.push_back(&entry);
                    break;
                case RarityType::Rare:
                    rares.push_back(&entry);
                    break;
                case RarityType::Epic:
                    epics.push_back(&entry);
                    break;
            }
        }
    }
    bool epicGiven = false, rareGiven = false;
    const auto pickEpic = [&]() -> const AbilitySettings* {
        if (epicGiven || epics.empty()) return nullptr;
        epicGiven = true;
        return epics[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(epics.size())))];
    };
    const auto pickRare = [&]() -> const AbilitySettings* {
        if (rareGiven || rares.empty()) return nullptr;
        rareGiven = true;
        return rares[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rares.size())))];
    };
    const auto pickCommon = [&]() -> const AbilitySettings* {
        if (commons.empty()) return nullptr;
        const auto k = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(commons.size())));
        const AbilitySettings* chosen = commons[k];
        // Taken out of this draw's pool so that no later slot can repeat it.
        commons.erase(commons.begin() + static_cast<std::ptrdiff_t>(k));
        return chosen;
    };

    std::vector<const AbilitySettings*> offer;
    // Once the epic or rare is given, a further slot of that rarity tries commons first: with all
    // pools stocked, Epic, Epic, Rare gives an epic, a common and a rare. With no epics, the first
    // slot takes the rare and the other two get commons.
    for (RarityType slot : slots) {
        const AbilitySettings* card = nullptr;
        if (slot == RarityType::Epic && !epicGiven) {
            // An empty pool gives way to the next one down, then to the ones above.
            card = pickEpic();
            if (!card) card = pickRare();
            if (!card) card = pickCommon();
        } else if (slot == RarityType::Rare && !rareGiven) {
            card = pickRare();
            if (!card) card = pickCommon();
            if (!card) card = pickEpic();
        } else {
            card = pickCommon();
            if (!card) card = pickRare();
            if (!card) card = pickEpic();
        }
        if (card) offer.push_back(card);
    }
    return offer;
}

const AbilitySettings* AbilitiesManager::GetAbilitySettingsForAbilityType(AbilityType at) const {
    if (!abilitiesSettings) return nullptr;
    for (const AbilitySettings& entry : abilitiesSettings->abilities)
        if (entry.abilityType == at) return &entry;
    return nullptr;
}

bool AbilitiesManager::CanActivateSuperpower() const {
    // A missing manager or interface counts as no, which keeps the selection from opening.
    const SuperPowersManager* manager = SuperPowersManager::instance();
    const SuperPowersUIManager* ui = manager ? manager->superPowersUIManager.Get() : nullptr;
    return ui && ui->CanActivateSuperpower();
}

// Listeners hear the request before it is decided, so a refused opening reaches them as true and
// then false, with panel and canvas left as they were. Closing skips the superpower check.
void AbilitiesManager::ToggleSelectAbilitiesUI(bool state) {
    UIIsEnabled.Raise(state);
    if (!state || CanActivateSuperpower()) {
        if (engine::GameObject* panel = selectingAbilityPanel.Get()) panel->SetActive(state);
        if (engine::GameObject* canvas = abilitiesCanvas.Get()) canvas->SetActive(state);
        return;
    }
    // Every superpower button is in use: nothing to choose, and a waiting chest opens now.
    UIIsEnabled.Raise(false);
}

void AbilitiesManager::IncreaseAbilityUpdateIndex(AbilityType type) { ++abilityUpdateIndexes[type]; }

int AbilitiesManager::GetNextUpdateIndexOfAbility(AbilityType type) const {
    // Looked up with find so that asking adds no entry; a type never increased counts as 0.
    const auto found = abilityUpdateIndexes.find(type);
    return found == abilityUpdateIndexes.end() ? 0 : found->second;
}

void AbilitiesManager::AbilityDataModified(AbilityType type, float value,
                                           GameSettingsModifierType modifierType) {
    if (shouldPauseGameOnSelection) engine::Time::SetTimeScale(1.f);
    ToggleSelectAbilitiesUI(false);
    if (onAbilityDataModified.SubscriberCount() > 0)
        onAbilityDataModified.Raise(ModifiedAbilityData{type, value, modifierType});
}

// --- the ability level counter -----------------------------------------------------------------

void AbilitiesManager::AddAbilityProgress(int progress) {
    if (currentAbilityLevel < 0) {
        ToggleDefaultAbilityProgressPanel(true);
        UpdateAbilityLevel(0, false, true);
    }
    const int p = currentAbilityProgress + progress;
    currentAbilityProgress = p;
    if (p < currentAbilityProgressTarget) {
        UpdateAbilityProgression(static_cast<float>(p) / static_cast<float>(currentAbilityProgressTarget));
        return;
    }
    // Saved because UpdateAbilityLevel overwrites the target and zeroes the progress. The surplus
    // is put back afterwards: at 2 of 3, adding 2 makes p 4, which raises the level once and
    // leaves 1 towards the new target.
    const int target = currentAbilityProgressTarget;
    UpdateAbilityLevel(currentAbilityLevel + 1, true, false);
    currentAbilityProgress = p - target;
}

void AbilitiesManager::UpdateAbilityProgression(float value) {
    if (engine::Slider* bar = abilityLevelProgressBar.Get()) bar->SetValue(std::clamp(value, 0.f, 1.f));
}

void AbilitiesManager::UpdateAbilityLevel(int level, bool didLevelUp, bool isInit) {
    currentAbilityLevel = level;
    if (engine::Text* label = abilityLevelTMP.Get())
        label->SetText(Formatted(BASE_ABILITY_TXT_FORMATTED, level));
    // With neither flag set, only the level and its label change; progress and target stay.
    if (!didLevelUp && !isInit) return;
    if (didLevelUp) ShowSelectAbility();
    currentAbilityProgress = 0;
    UpdateAbilityProgression(0.f);
    // The cast drops the fraction. With the defaults 3 and 1.25, level 0 needs 3, level 1 needs 3
    // + 3 = 6 and level 2 needs 3 + 7 = 10.
    currentAbilityProgressTarget =
        baseProgressStep + static_cast<int>(abilityProgressStepMultiplier * static_cast<float>(level) *
                                            static_cast<float>(baseProgressStep));
}

void AbilitiesManager::ShowSelectAbility() {
    // A selection already open is left alone, so another level-up does not restart the pause
    // delay.
    if (const engine::GameObject* panel = selectingAbilityPanel.Get(); panel && panel->activeSelf()) return;
    ToggleSelectAbilitiesUI(true);
    if (shouldPauseGameOnSelection) {
        CancelInvoke(kPauseGame);
        Invoke(kPauseGame, gamePauseDelay);
    }
}

void AbilitiesManager::PauseGame() { engine::Time::SetTimeScale(0.f); }

void AbilitiesManager::ToggleDefaultAbilityProgressPanel(bool state) {
    if (engine::GameObject* panel = abilityProgressPanel.Get()) panel->SetActive(state);
}
