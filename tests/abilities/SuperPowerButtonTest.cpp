// The superpower row and its buttons (filling, locked, affordable, cooling down, the energy
// they spend), and the ability cards with their panel.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AbilitiesTestScene.h"
#include "abilities/AbilitiesPanelController.h"
#include "abilities/AbilityCard.h"
#include "abilities/SuperPower.h"
#include "content/AbilityTemplates.h"
#include "platform/Image.h"
#include "util/EnableAfterDelay.h"

using namespace engine;

namespace {

// A superpower that only counts its uses.
class CountingSuperPower : public SuperPower {
public:
    // The count is static because the object that bumps it is a short-lived copy made from a
    // template. A test can still read the total after the copies have gone.
    static inline int activations = 0;
    void Activate() override {
        ++activations;
        // A use ends itself: Activate calls Destroy, which only schedules the removal 0.1 s later,
        // so the count is raised at once while the object lingers for a few frames.
        Destroy();
    }
    void Destroy() override { RemoveAfter(0.1f); }
};

// Gives each entry of kAllAbilityTypes a template of its own, so a press on any ability finds
// something to use and raises the same counter. The lambda takes the type by value because it runs
// when a copy is built, long after this loop has ended.
std::vector<SuperPowerTemplate> CountingTemplates() {
    std::vector<SuperPowerTemplate> list;
    for (AbilityType type : kAllAbilityTypes)
        list.push_back({type, std::make_shared<const Template>(
                                  Template{"Counting", [type](GameObject& root) {
                                               root.AddComponent<CountingSuperPower>()->abilityType = type;
                                           }})});
    return list;
}

// Holds the row under test. Build must run before Button or StepUntilEnergy, or the test must make
// the generator and the row itself, as the initOnStart test does.
class SuperPowerButtonTest : public AbilitiesTestScene {
protected:
    void SetUp() override {
        AbilitiesTestScene::SetUp();
        // The counter is static and outlives the fixture, so without this reset a test would start
        // with the uses of the one before it.
        CountingSuperPower::activations = 0;
    }
    // Generator (0.5 s a unit), a catalogue of six, `buttons` free buttons; the run is on.
    void Build(int buttons, int price, float delay,
               std::vector<std::string> rarities = {"C", "C", "C", "C", "R", "E"}) {
        // The generator comes first because the row is handed its pointer. At 0.5 s a unit, a
        // price of 4 is reached after about 2 s of game time.
        generator = MakeGenerator(0.5f);
        MakeAbilities(Catalogue(rarities, price, delay));
        MakeRow(buttons, generator, CountingTemplates());
        host.Step();
        StartGame();
    }
    SuperPowerButton* Button(int i) { return ui->buttons[static_cast<std::size_t>(i)].Get(); }
    // Steps one frame at a time and stops on the first frame with enough energy, so a test can
    // check what holds in that very frame. The cap of 2000 frames ends the loop if the energy
    // stops growing; the method then returns without an error, and the caller's next expectation
    // has to catch it.
    void StepUntilEnergy(int amount) {
        for (int i = 0; i < 2000 && generator->CurrentEnergyAmount() < amount; ++i) host.Step();
    }

    EnergyGenerator* generator = nullptr;
};

// The types are enabled in an order unlike the catalogue's, where BulletRain comes first. The
// buttons must therefore follow the order of the choices.
TEST_F(SuperPowerButtonTest, ChosenAbilitiesFillTheButtonsInOrder) {
    Build(3, 4, 0.f);
    EXPECT_TRUE(ui->CanActivateSuperpower());
    superPowers->EnableSuperPower(AbilityType::Nuke);
    superPowers->EnableSuperPower(AbilityType::BulletRain);
    superPowers->EnableSuperPower(AbilityType::Fireball);
    EXPECT_EQ(Button(0)->abilityType, AbilityType::Nuke);
    EXPECT_EQ(Button(1)->abilityType, AbilityType::BulletRain);
    EXPECT_EQ(Button(2)->abilityType, AbilityType::Fireball);
    EXPECT_EQ(Button(1)->icon->sprite(),
              abilities->GetAbilitySettingsForAbilityType(AbilityType::BulletRain)->icon);
    EXPECT_EQ(Button(0)->energyConsumeAmountTxt->text(), "4");
    // With three buttons and three choices the last free one is taken, so the answer flips from
    // the true seen before the first choice.
    EXPECT_FALSE(ui->CanActivateSuperpower());
    superPowers->EnableSuperPower(AbilityType::BackupSquad);  // no button left: nothing
    for (int i = 0; i < 3; ++i) EXPECT_NE(Button(i)->abilityType, AbilityType::BackupSquad);
}

TEST_F(SuperPowerButtonTest, AnAbilityMissingFromTheCatalogueFillsNoButton) {
    Build(2, 4, 0.f, {"C", "C", "C"});  // BulletRain, FirerateBooster, AirplaneBomber
    try {
        // The three rarities make a catalogue of three types without Nuke, so the lookup throws.
        // ADD_FAILURE is reached only when it does not.
        superPowers->EnableSuperPower(AbilityType::Nuke);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "You did not add super power Nuke to Abilities Scriptable Object");
    }
    // The error must leave the first free button inactive; otherwise the row would show a button
    // with no ability behind it.
    EXPECT_FALSE(Button(0)->gameObject()->activeSelf());
}

// Walks the price of 4 through both sides of its limit: locked at 3, usable at 4, back to 0 after
// the press, then usable again at the next 4.
TEST_F(SuperPowerButtonTest, AButtonIsUsableWithItsPriceHeldAndSpendsIt) {
    Build(1, 4, 0.f);
    superPowers->EnableSuperPower(AbilityType::Fireball);
    host.Step();
    EXPECT_FALSE(Button(0)->btn->interactable()) << "locked with too little energy";
    // Click returns whether the press was taken, so a locked button is checked both by its look
    // and by its refusal.
    EXPECT_FALSE(Button(0)->btn->Click());
    StepUntilEnergy(3);
    EXPECT_FALSE(Button(0)->btn->interactable());
    StepUntilEnergy(4);
    EXPECT_TRUE(Button(0)->btn->interactable()) << "usable in the frame the generator reports 4";
    EXPECT_TRUE(Button(0)->btn->Click());
    EXPECT_EQ(CountingSuperPower::activations, 1);
    // Exactly 0 is right because StepUntilEnergy stopped on the first frame with 4, and the press
    // takes 4 with no frame in between.
    EXPECT_EQ(generator->CurrentEnergyAmount(), 0);
    EXPECT_FALSE(Button(0)->btn->interactable()) << "unusable right after a use";
    EXPECT_EQ(Button(0)->GetComponent<EnableAfterDelay>(), nullptr) << "no cooldown without a delay";
    StepUntilEnergy(4);
    EXPECT_TRUE(Button(0)->btn->Click()) << "usable again as soon as the energy allows";
    EXPECT_EQ(CountingSuperPower::activations, 2);
}

TEST_F(SuperPowerButtonTest, AUseCoolsTheButtonDownWithADrainingOverlay) {
    Build(1, 1, 8.f);
    superPowers->EnableSuperPower(AbilityType::BulletRain);
    // Five units at a price of 1 leave 4 after the first use, so the refusal further down can only
    // come from the cooldown and not from a lack of energy.
    StepUntilEnergy(5);
    ASSERT_TRUE(Button(0)->btn->Click());
    // The overlay is found by position: it has to stay the button's first child, and its Image
    // carries the fill that drains.
    GameObject* overlay = Button(0)->transform()->GetChild(0)->gameObject();
    auto* fill = overlay->GetComponent<Image>();
    // A cooldown switches the whole button component off, whereas a lack of energy only clears
    // interactable. The two states are kept apart so that one ending does not unlock the other.
    EXPECT_FALSE(Button(0)->btn->enabled());
    EXPECT_TRUE(overlay->activeSelf());
    host.StepSeconds(4.f);
    // Half of the 8 s has passed, so half of the overlay is left. The tolerance of 0.02 stands for
    // 0.16 s of cooldown.
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.02f);
    EXPECT_FALSE(Button(0)->btn->Click()) << "cooling down, though the energy is there";
    // The row is hidden while the cooldown ends (a chest shows the menu panel over the run's):
    // the cooldown ends on time all the same.
    ui->gameObject()->SetActive(false);
    // Together with the 4 s above this makes 8.1 s, just past the cooldown of 8 s, and all of this
    // second stretch passes with the row inactive.
    host.StepSeconds(4.1f);
    ui->gameObject()->SetActive(true);
    host.Step();
    EXPECT_TRUE(Button(0)->btn->enabled()) << "the cooldown ended while the row was hidden";
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(Button(0)->btn->Click());
    // Three presses were made and the one during the cooldown was refused, which leaves two uses.
    EXPECT_EQ(CountingSuperPower::activations, 2);
}

// The run's panel stays up a moment after game over: a tap then spends nothing and fires
// nothing, and the button shows it cannot be used.
TEST_F(SuperPowerButtonTest, AfterTheRunAButtonSpendsAndFiresNothing) {
    Build(1, 2, 0.f);
    superPowers->EnableSuperPower(AbilityType::Nuke);
    StepUntilEnergy(4);
    ASSERT_TRUE(Button(0)->btn->interactable());
    game->GameOver();
    // Read with no frame stepped since GameOver, so the button has to lock as part of the end of
    // the run and not on a later update.
    EXPECT_FALSE(Button(0)->btn->interactable());
    // Invoking the event directly bypasses the interactable check that Click makes. The handler
    // itself must therefore refuse once the run is over.
    Button(0)->btn->onClick.Invoke();  // as a press that got through would
    host.Step();
    EXPECT_EQ(generator->CurrentEnergyAmount(), 4);
    EXPECT_EQ(CountingSuperPower::activations, 0);
}

TEST_F(SuperPowerButtonTest, ATypeWithoutATemplateSpendsNoEnergy) {
    Build(1, 2, 0.f);
    superPowers->EnableSuperPower(AbilityType::Nuke);
    // The templates are emptied after the button was filled, so the button still looks usable and
    // only the use can fail. Three units cover the price of 2, and all three must remain, which
    // means the template has to be found before the energy is taken.
    superPowers->superPowers.clear();
    StepUntilEnergy(3);
    // Clearing just before the press makes the count of one entry below speak for the press alone.
    logs.Clear();
    Button(0)->btn->Click();
    EXPECT_EQ(generator->CurrentEnergyAmount(), 3);
    ASSERT_EQ(logs.Entries().size(), 1u);
    EXPECT_EQ(logs.Entries()[0].message, "No super power template for Nuke; no energy was spent");
}

TEST_F(SuperPowerButtonTest, AButtonSetUpAtStartCountsItsAbilityAsChosen) {
    // Build is not used here because it steps a frame before a test could touch the buttons.
    generator = MakeGenerator(0.5f);
    MakeAbilities(Catalogue({"C", "C", "C"}, 2, 0.f));
    MakeRow(2, generator, CountingTemplates());
    Button(1)->initOnStart = true;
    Button(1)->autoInitAbilityType = AbilityType::FirerateBooster;
    // Both fields are set before the button is switched on and before the first frame, so they are
    // in place when its start runs. The second button is used, which shows that the set-up does
    // not depend on being first in the row.
    Button(1)->gameObject()->SetActive(true);
    host.Step();
    EXPECT_EQ(Button(1)->abilityType, AbilityType::FirerateBooster);
    // The ability must land in chosenAbilities just as a picked card would, and only once.
    ASSERT_EQ(abilities->chosenAbilities.size(), 1u);
    EXPECT_EQ(abilities->chosenAbilities[0]->abilityType, AbilityType::FirerateBooster);
}

TEST_F(SuperPowerButtonTest, TheRowShowsTheEnergyAndTheCountdown) {
    Build(1, 1, 0.f);
    StepUntilEnergy(2);
    EXPECT_EQ(ui->energyAmount->text(), "2");
    // StepUntilEnergy stopped as the second unit arrived, so the countdown has just begun again. A
    // quarter second of the 0.5 s a unit takes is then half a fill, and the tolerance of 0.05
    // allows 0.025 s.
    host.StepSeconds(0.25f);
    EXPECT_NEAR(ui->energyImageTimer->fillAmount(), 0.5f, 0.05f);
}

// --- cards ---------------------------------------------------------------------------------

class AbilityCardTest : public AbilitiesTestScene {};

TEST_F(AbilityCardTest, ACardShowsItsRarity) {
    const Color epic{0.6f, 0.2f, 0.9f, 1.f}, epicGlow{1.f, 0.6f, 1.f, 1.f};
    const Color rare{0.2f, 0.4f, 0.9f, 1.f}, rareGlow{0.4f, 0.7f, 1.f, 1.f};
    const Color plain{1.f, 1.f, 1.f, 1.f};
    // Each row names what Setup must produce. With a picture an epic card keeps a plain background
    // and its glow takes the epic colour; without one the background is tinted and the glow takes
    // the glow colour. The rare and unknown rows also set the epic picture, to show that it is
    // ignored for them.
    const struct {
        const char* name;
        RarityType rarity;
        std::optional<std::string> epicSprite;
        std::string background;  // sprite
        Color backgroundColour, glow, title;
    } cases[] = {
        {"epic with its picture", RarityType::Epic, "card_epic", "card_epic", plain, epic, epic},
        {"epic without a picture", RarityType::Epic, std::nullopt, "", epic, epicGlow, epic},
        {"rare without a picture", RarityType::Rare, "card_epic", "", rare, rareGlow, rare},
        {"a rarity outside the three", static_cast<RarityType>(7), "card_epic", "", plain, plain, plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = Instantiate(*AbilityTemplates::AbilityCard());
        auto* card = root->GetComponent<AbilityCard>();
        card->epicColor = epic, card->epicGlowColor = epicGlow, card->rareColor = rare,
        card->rareGlowColor = rareGlow;
        card->epicSprite = c.epicSprite;
        // White is the common starting point, so any other colour found afterwards was put there
        // by Setup, and the unknown rarity is expected to stay white.
        card->backgroundImage->SetColor(plain), card->backgroundGlow->SetColor(plain),
            card->titleBackground->SetColor(plain);
        AbilitySettings ability;
        ability.rarity = c.rarity;
        ability.title = "NUKE";
        ability.icon = "ability_nuke";
        ability.SetFullDescription("Boom.");
        card->Setup(ability);
        EXPECT_EQ(card->backgroundImage->sprite(), c.background);
        EXPECT_EQ(card->backgroundImage->color(), c.backgroundColour);
        EXPECT_EQ(card->backgroundGlow->color(), c.glow);
        EXPECT_EQ(card->titleBackground->color(), c.title);
        EXPECT_EQ(card->titleTMP->text(), "NUKE");
        EXPECT_EQ(card->descriptionTMP->text(), "Boom.");
        EXPECT_EQ(card->iconImg->sprite(), "ability_nuke");
    }
}

TEST_F(AbilityCardTest, ThePanelRefillsItsCardsAndOneTapAppliesOneAbilityOnce) {
    MakeAbilities(Catalogue({"C", "C", "C"}));
    MakeRow(2, MakeGenerator(5.f), CountingTemplates());
    auto* panel = abilities->selectingAbilityPanel->AddComponent<AbilitiesPanelController>();
    panel->abilityCardTemplate = AbilityTemplates::AbilityCard();
    // The base card is an instance under the panel and is assigned before the first frame, like
    // the template, so the panel has both when it starts.
    panel->baseAbilityCard =
        Instantiate(*panel->abilityCardTemplate, abilities->selectingAbilityPanel->transform());
    host.Step();
    abilities->ToggleSelectAbilitiesUI(true);
    abilities->ToggleSelectAbilitiesUI(false);
    abilities->ToggleSelectAbilitiesUI(true);  // re-shown: every card's press action replaced
    ASSERT_EQ(panel->abilityCardModels.size(), 3u);
    AbilityCard* first = panel->abilityCardModels[0].abilityCard.Get();
    const AbilitySettings* offered = first->ability();
    // Showing the panel twice must leave one listener. With two, a single tap would choose the
    // ability twice and could fill both buttons.
    EXPECT_EQ(first->button->onClick.Count(), 1);
    EXPECT_TRUE(first->button->Click());
    // The comparison is by pointer: the card offers the catalogue's own entry and not a copy of
    // it.
    EXPECT_EQ(abilities->chosenAbilities, std::vector<const AbilitySettings*>{offered});
    EXPECT_FALSE(abilities->selectingAbilityPanel->activeSelf());
    EXPECT_TRUE(ui->buttons[0]->gameObject()->activeSelf());
    EXPECT_EQ(ui->buttons[0]->abilityType, offered->abilityType);
    EXPECT_FALSE(ui->buttons[1]->gameObject()->activeSelf()) << "one tap fills one button";

    // Three commons, one chosen: the next showing has two cards and hides the third.
    abilities->ToggleSelectAbilitiesUI(true);
    int shown = 0;
    // Hidden cards are kept in the list, so the active ones are added up as 0 or 1, and only those
    // are compared with the ability already taken.
    for (const AbilityCardModel& model : panel->abilityCardModels) {
        shown += model.obj->activeSelf();
        if (model.obj->activeSelf()) {
            EXPECT_NE(model.abilityCard->ability(), offered);
        }
    }
    EXPECT_EQ(shown, 2);
}

}  // namespace
