/*
 * Lets an ability test build just the managers it needs on top of the combat scene. A test fills a
 * catalogue and passes it to MakeAbilities, or makes a generator and passes it to MakeRow, so the
 * generator has to exist first. The helpers connect component references by hand and keep the
 * abilities manager, the row and the superpower manager in shared members for later steps.
 * Start-up work is left to the test, which steps the host once its objects are in place.
 */
#pragma once
// The combat scene with the managers of energy, abilities and superpowers reset around each
// test, and helpers that build them from real components.
#include <memory>
#include <string>
#include <vector>

#include "../combat/CombatTestScene.h"
#include "abilities/AbilitiesManager.h"
#include "abilities/EnergyGenerator.h"
#include "abilities/SuperPowerButton.h"
#include "abilities/SuperPowersManager.h"
#include "abilities/SuperPowersUIManager.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Slider.h"
#include "platform/Text.h"

class AbilitiesTestScene : public CombatTestScene {
protected:
    // The statics are cleared before the scene is built, so nothing from an earlier test reaches
    // it. TearDown runs in the opposite order: the scene goes first, and the last reset also drops
    // anything its teardown left in the statics.
    void SetUp() override {
        ResetAbilityStatics();
        CombatTestScene::SetUp();
    }
    void TearDown() override {
        CombatTestScene::TearDown();
        ResetAbilityStatics();
    }
    static void ResetAbilityStatics() {
        EnergyGenerator::ResetStaticsForTests();
        AbilitiesManager::ResetStaticsForTests();
        SuperPowersManager::ResetStaticsForTests();
    }

    // A catalogue from a rarity per entry ("C", "R", "E"), types in enumeration order from
    // BulletRain, priced `price` with a cooldown of `delay`.
    static std::shared_ptr<AbilitiesScriptableObject> Catalogue(const std::vector<std::string>& rarities,
                                                                int price = 4, float delay = 0.f) {
        auto catalogue = std::make_shared<AbilitiesScriptableObject>();
        int type = 1;
        for (const std::string& r : rarities) {
            AbilitySettings entry;
            entry.rarity = r == "E" ? RarityType::Epic : r == "R" ? RarityType::Rare : RarityType::Common;
            entry.abilityType = static_cast<AbilityType>(type);
            // Runs 1 to 6 and then starts again at 1, so a seventh entry repeats the type of the
            // first. Type and rarity are independent of each other here.
            type = type % 6 + 1;
            // The size is read before the entry is added, so the number is the entry's own index:
            // {"C", "R"} gives "C0" and "R1". Titles are unique within a catalogue and identify a
            // card in a failure message.
            entry.title = r + std::to_string(catalogue->abilities.size());
            entry.icon = "icon_" + entry.title;
            entry.SetFullDescription("about " + entry.title);
            entry.energyConsumption = price;
            entry.delayBetweenActivation = delay;
            entry.settingsModifierScript = ModifierFor(entry.abilityType);
            catalogue->abilities.push_back(std::move(entry));
        }
        return catalogue;
    }

    AbilitiesManager* MakeAbilities(std::shared_ptr<const AbilitiesScriptableObject> catalogue) {
        engine::GameObject* object = engine::GameObject::Create("AbilitiesManager");
        abilities = object->AddComponent<AbilitiesManager>();
        abilities->abilitiesSettings = std::move(catalogue);
        abilities->abilitiesCanvas = engine::GameObject::Create("AbilitiesCanvas");
        // The panel is a child of the canvas but has its own active flag, and the tests check the
        // two separately.
        abilities->selectingAbilityPanel =
            engine::GameObject::Create("Panel", abilities->abilitiesCanvas->transform());
        abilities->abilityLevelTMP = engine::GameObject::Create("Level")->AddComponent<engine::Text>();
        abilities->abilityLevelProgressBar =
            engine::GameObject::Create("Bar")->AddComponent<engine::Slider>();
        return abilities;
    }

    // The superpower row with `count` free buttons bound like the shipped ones, and the
    // superpower manager with `templates`.
    SuperPowersUIManager* MakeRow(int count, EnergyGenerator* generator,
                                  std::vector<SuperPowerTemplate> templates = {}) {
        engine::GameObject* row = engine::GameObject::Create("SuperPowers");
        ui = row->AddComponent<SuperPowersUIManager>();
        ui->energyGenerator = generator;
        ui->energyAmount =
            engine::GameObject::Create("Amount", row->transform())->AddComponent<engine::Text>();
        ui->energyImageTimer =
            engine::GameObject::Create("Timer", row->transform())->AddComponent<engine::Image>();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* object =
                engine::GameObject::Create("Button" + std::to_string(i), row->transform());
            // Must stay the first child made: the next line finds it as child 0 to switch it off.
            // The icon and the price are added after it for that reason.
            engine::GameObject::Create("Cooldown", object->transform())->AddComponent<engine::Image>();
            object->transform()->GetChild(0)->gameObject()->SetActive(false);
            auto* button = object->AddComponent<SuperPowerButton>();
            button->superPowersUIManager = ui;
            button->btn = object->AddComponent<engine::Button>();
            button->icon =
                engine::GameObject::Create("Icon", object->transform())->AddComponent<engine::Image>();
            button->energyConsumeAmountTxt =
                engine::GameObject::Create("Price", object->transform())->AddComponent<engine::Text>();
            // An inactive button object is a free one. A test marks a button as used by activating
            // its object.
            object->SetActive(false);
            ui->buttons.push_back(button);
        }
        // Made together with the row and pointed at it, so a test that calls MakeRow has both
        // sides connected.
        superPowers = engine::GameObject::Create("SuperPowersManager")->AddComponent<SuperPowersManager>();
        superPowers->superPowersUIManager = ui;
        superPowers->superPowers = std::move(templates);
        return ui;
    }

    // These hold the object made last; a second call to the same helper replaces the pointer
    // without destroying the earlier object. They start null in each test, since the test
    // framework builds a new fixture every time.
    AbilitiesManager* abilities = nullptr;
    SuperPowersUIManager* ui = nullptr;
    SuperPowersManager* superPowers = nullptr;

    // A generator with the given period and ladder; it starts on the next frame.
    EnergyGenerator* MakeGenerator(float period, std::vector<EnergyUpgradeData> ladder = {}) {
        // The upgrade button and the two texts are not assigned here; a test that needs them sets
        // them itself.
        auto* generator = engine::GameObject::Create("EnergyGenerator")->AddComponent<EnergyGenerator>();
        generator->timeToProduce = period;
        generator->energyUpgradeData = std::move(ladder);
        return generator;
    }
};
