// The ability draft: the rarity rolls, the offer rules over catalogues and histories
// (including pools that run dry), the selection interface and the ability level counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "AbilitiesTestScene.h"
#include "content/AbilityContent.h"
#include "content/AssetReader.h"
#include "platform/Random.h"
#include "platform/Time.h"

using namespace engine;

namespace {

// Adds two ways of reading an offer: as a string of rarities in slot order, which a table can
// state in full, and as a check for repeated cards.
class AbilitiesManagerTest : public AbilitiesTestScene {
protected:
    // "E", "R", "C" per card of an offer.
    static std::string Rarities(const std::vector<const AbilitySettings*>& offer) {
        std::string out;
        for (const AbilitySettings* a : offer)
            out += a->rarity == RarityType::Epic ? 'E' : a->rarity == RarityType::Rare ? 'R' : 'C';
        return out;
    }
    // The set keeps one copy of each pointer, so equal sizes mean that no card is shown twice.
    // Cards are compared by address: two entries of the same rarity and type still count as
    // different cards. An empty offer is distinct.
    static bool Distinct(const std::vector<const AbilitySettings*>& offer) {
        return std::set<const AbilitySettings*>(offer.begin(), offer.end()).size() == offer.size();
    }
};

TEST_F(AbilitiesManagerTest, TheRollPicksTheRarityByItsOwnThreshold) {
    AbilitiesManager* manager = MakeAbilities(Catalogue({"C"}));
    // The rows at 0.1 and 0.3 fix the edges: a roll equal to a threshold belongs to the next, more
    // common rarity. So 0.05 is epic, 0.1 is already rare and 0.3 is already common.
    const struct {
        float roll;
        RarityType rarity;
    } cases[] = {{0.05f, RarityType::Epic}, {0.2f, RarityType::Rare},   {0.9f, RarityType::Common},
                 {0.1f, RarityType::Rare},  {0.3f, RarityType::Common}, {0.f, RarityType::Epic}};
    for (const auto& c : cases) EXPECT_EQ(manager->RarityForRoll(c.roll), c.rarity) << c.roll;
}

// Each row gives the rolled rarities directly to AbilitiesForSlots, so only the choice of cards is
// random. The expected string must then hold for every seed.
TEST_F(AbilitiesManagerTest, OfferRulesOverCataloguesAndHistories) {
    const struct {
        const char* name;
        std::vector<std::string> catalogue;
        std::vector<int> chosen;  // catalogue indexes taken earlier in the level
        std::vector<RarityType> slots;
        // Can be shorter than `slots`, and differs from it where a pool gives out. With commons 0
        // and 1 taken from C, C, C, R, E, one common is left: the first common slot gets it, the
        // second moves up to the rare and the third to the epic, which reads "CRE".
        std::string offer;  // the rarities shown, in slot order
    } cases[] = {
        {"one of each",
         {"C", "C", "C", "C", "R", "E"},
         {},
         {RarityType::Epic, RarityType::Rare, RarityType::Common},
         "ERC"},
        {"a second epic roll is a common",
         {"C", "C", "C", "C", "R", "E"},
         {},
         {RarityType::Epic, RarityType::Epic, RarityType::Common},
         "ECC"},
        {"a second rare roll is a common",
         {"C", "C", "C", "C", "R", "E"},
         {},
         {RarityType::Rare, RarityType::Rare, RarityType::Rare},
         "RCC"},
        {"chosen rares and epics come again",
         {"C", "C", "R", "E"},
         {2, 3},
         {RarityType::Rare, RarityType::Epic, RarityType::Common},
         "REC"},
        {"no epic: the rare pool gives it",
         {"C", "C", "C", "R"},
         {},
         {RarityType::Epic, RarityType::Common, RarityType::Common},
         "RCC"},
        {"no epic or rare: commons give them",
         {"C", "C", "C"},
         {},
         {RarityType::Epic, RarityType::Rare, RarityType::Common},
         "CCC"},
        {"too few commons left: the pools above fill in",
         {"C", "C", "C", "R", "E"},
         {0, 1},
         {RarityType::Common, RarityType::Common, RarityType::Common},
         "CRE"},
        {"nothing left to show: a shorter offer",
         {"C", "C", "R"},
         {0, 1},
         {RarityType::Common, RarityType::Common, RarityType::Common},
         "R"},
        {"an empty catalogue", {}, {}, {RarityType::Epic, RarityType::Rare, RarityType::Common}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AbilitiesManager* manager = MakeAbilities(Catalogue(c.catalogue));
        // The pointers are taken from the manager's own catalogue, because the count below
        // compares addresses with the cards of the offer. Pointers into another copy of the
        // catalogue would never match.
        for (int i : c.chosen) manager->chosenAbilities.push_back(&manager->abilitiesSettings->abilities[i]);
        // Twenty seeds vary which card is drawn from a pool, while the pattern of rarities has to
        // stay the same.
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            Random::InitState(seed);
            const auto offer = manager->AbilitiesForSlots(c.slots);
            EXPECT_EQ(Rarities(offer), c.offer) << "seed " << seed;
            EXPECT_TRUE(Distinct(offer)) << "seed " << seed;
            for (const AbilitySettings* card : offer)
                if (card->rarity == RarityType::Common) {
                    // Only commons are checked against the history: a rare or an epic may be
                    // offered again after it was chosen, as one of the rows above expects.
                    EXPECT_EQ(
                        std::count(manager->chosenAbilities.begin(), manager->chosenAbilities.end(), card), 0)
                        << card->title << " was chosen earlier; seed " << seed;
                }
        }
        // Each row builds its own manager, so the old object is destroyed, a frame is run and the
        // statics are cleared before the next one is made.
        Destroy(manager->gameObject());
        host.Step();
        AbilitiesManager::ResetStaticsForTests();
    }
}

TEST_F(AbilitiesManagerTest, SeededDrawsKeepTheRulesAndTheAuthoredOdds) {
    // With card 0 chosen, three commons, one rare and one epic remain. That fills three slots for
    // any rolls: three common rolls use the three commons, and three epic rolls give the epic and
    // two commons.
    AbilitiesManager* manager = MakeAbilities(Catalogue({"C", "C", "C", "C", "R", "E"}));
    manager->chosenAbilities.push_back(&manager->abilitiesSettings->abilities[0]);
    Random::InitState(12345);  // a failure replays from this seed
    // Over 3000 draws the standard deviation of a share is about 0.0055 at 0.1 and 0.0073 at 0.2,
    // so the margins of 0.02 and 0.025 below are both more than three deviations wide.
    constexpr int kDraws = 3000;
    int epics = 0, rares = 0;
    for (int i = 0; i < kDraws; ++i) {
        const auto offer = manager->GetRandomAbilities(3);
        // The checks in the loop are ASSERTs, so a broken rule stops at its first draw and does
        // not report thousands of times. This one also guarantees that `r[0]` below exists.
        ASSERT_EQ(offer.size(), 3u);
        ASSERT_TRUE(Distinct(offer)) << "draw " << i;
        const std::string r = Rarities(offer);
        ASSERT_LE(std::count(r.begin(), r.end(), 'E'), 1) << "draw " << i;
        ASSERT_LE(std::count(r.begin(), r.end(), 'R'), 1) << "draw " << i;
        ASSERT_EQ(std::count(offer.begin(), offer.end(), manager->chosenAbilities[0]), 0) << "draw " << i;
        // Only the first slot shows the plain odds. Later slots depend on what came before, since
        // a second epic or rare roll turns into a common.
        epics += r[0] == 'E';
        rares += r[0] == 'R';
    }
    // The first slot is epic with chance 0.1 and rare with 0.3 - 0.1.
    EXPECT_NEAR(epics / double(kDraws), 0.1, 0.02);
    EXPECT_NEAR(rares / double(kDraws), 0.2, 0.025);
}

// MakeRow leaves its single button inactive, which is what makes it free. Switching that button on
// later fills the whole row.
TEST_F(AbilitiesManagerTest, TheSelectionOpensOnlyWhileAButtonIsFree) {
    EnergyGenerator* generator = MakeGenerator(5.f);
    MakeRow(1, generator);
    AbilitiesManager* manager = MakeAbilities(Catalogue({"C", "C", "C"}));
    std::vector<bool> told;
    Subscription s = manager->UIIsEnabled.Subscribe([&](bool state) { told.push_back(state); });
    host.Step();
    EXPECT_EQ(told, std::vector<bool>{false}) << "closed at start";
    EXPECT_FALSE(manager->abilitiesCanvas->activeSelf());

    told.clear();
    manager->ToggleSelectAbilitiesUI(true);
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_TRUE(manager->abilitiesCanvas->activeSelf());
    EXPECT_TRUE(manager->selectingAbilityPanel->activeSelf());
    manager->ToggleSelectAbilitiesUI(false);

    ui->buttons[0]->gameObject()->SetActive(true);
    // Cleared after the closing call above, so that the list holds only what the next request
    // broadcasts.
    told.clear();
    manager->ToggleSelectAbilitiesUI(true);
    // The refused request is still told as open and then as closed within the same call, so a
    // listener has to cope with both states in a row.
    EXPECT_EQ(told, (std::vector<bool>{true, false})) << "every button in use: nothing to choose";
    EXPECT_FALSE(manager->abilitiesCanvas->activeSelf());
}

TEST_F(AbilitiesManagerTest, TheAbilityLevelCounter) {
    AbilitiesManager* manager = MakeAbilities(Catalogue({"C", "C", "C"}));
    MakeRow(1, MakeGenerator(5.f));
    host.Step();
    EXPECT_EQ(manager->abilityLevelTMP->text(), "LVL 0");
    EXPECT_EQ(manager->CurrentAbilityProgressTarget(), 3);
    EXPECT_FLOAT_EQ(manager->abilityLevelProgressBar->value(), 0.f);

    // The target at level 0 is 3, so 4 points buy level 1 and carry 4 - 3 = 1 point towards the
    // next target of 6.
    manager->AddAbilityProgress(4);
    EXPECT_EQ(manager->CurrentAbilityLevel(), 1);
    EXPECT_EQ(manager->abilityLevelTMP->text(), "LVL 1");
    EXPECT_EQ(manager->CurrentAbilityProgress(), 1) << "the carry";
    EXPECT_EQ(manager->CurrentAbilityProgressTarget(), 6);
    EXPECT_TRUE(manager->selectingAbilityPanel->activeSelf()) << "a level-up opens the selection";
    // The stepped time has to outlast `gamePauseDelay`; the time scale is not expected to be 0
    // before that.
    host.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f) << "and stops game time after gamePauseDelay";
    // Reporting a modified ability ends the selection: game time runs again and the panel closes,
    // without a separate call to ToggleSelectAbilitiesUI.
    manager->AbilityDataModified(AbilityType::Nuke, 1.f, GameSettingsModifierType::AddValue);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(manager->selectingAbilityPanel->activeSelf());

    std::vector<int> targets;
    // These levels are set directly, not earned. Together with the values above, the targets for
    // levels 0 to 4 are 3, 6, 10, 14 and 18.
    for (int level = 2; level <= 4; ++level) {
        manager->UpdateAbilityLevel(level, false, true);
        targets.push_back(manager->CurrentAbilityProgressTarget());
    }
    EXPECT_EQ(targets, (std::vector<int>{10, 14, 18}));
}

TEST_F(AbilitiesManagerTest, ProbabilitiesThatLeaveNoRoomForCommonsAreReported) {
    AbilitiesManager* manager = MakeAbilities(Catalogue({"C"}));
    // The two add up to exactly 1, which fixes the limit: a sum that reaches 1 is already an
    // error, not only one above it.
    manager->epicProbability = 0.4f;
    manager->rareProbability = 0.6f;
    // Drops whatever building the manager logged, so that the single entry expected below comes
    // from OnValidate.
    logs.Clear();
    manager->OnValidate();
    ASSERT_EQ(logs.Entries().size(), 1u);
    EXPECT_EQ(logs.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(logs.Entries()[0].message, "sum of [epicProbability + rareProbability] should be less then 1");
}

TEST(AbilitiesContent, RefusesAnUnusableCatalogue) {
    const auto entry = [](const char* type, const char* rarity) {
        return std::string(R"({"abilityType": ")") + type + R"(", "rarity": ")" + rarity +
               R"(", "icon": "i", "title": "T", "description": "D", "energyConsumption": 3, "delayBetweenActivation": 1})";
    };
    // Names each of the six types once, at indexes 0 to 5. An entry added after it is therefore
    // reported as abilities[6].
    const std::string all = entry("BulletRain", "Common") + "," + entry("FirerateBooster", "Common") + "," +
                            entry("AirplaneBomber", "Rare") + "," + entry("Nuke", "Epic") + "," +
                            entry("Fireball", "Common") + "," + entry("BackupSquad", "Common");
    const std::string powers =
        R"("superPowers": {"AirplaneBomber": {"delayBetweenBombs": 0.2, "bombDamage": 30, "bombRadius": 2},)"
        R"("BulletRain": {"effectDistance": 20, "damagePerUnit": 10, "increaseDamageForTankMultiplier": 1, "width": 8},)"
        R"("Fireball": {"destroyDistance": 10, "speed": 12, "damage": 40, "radius": 2, "increaseDamageForTankMultiplier": 1},)"
        R"("Nuke": {"damage": 100, "radius": 20, "duration": 2},)"
        R"("BackupSquad": {"friendliesSpawnAmount": 4, "health": 40, "damage": 5, "fireInterval": 0.5, "range": 9,)"
        R"( "moveSpeed": 4, "lifetime": 20}, "FirerateBooster": {}})";
    // The superpower block stays the same in every text, so a case differs from the accepted file
    // only in its odds or its list.
    const auto file = [&](const std::string& probabilities, const std::string& list) {
        return "{" + probabilities + R"(, "superPowerButtons": 3, "abilities": [)" + list + "], " + powers +
               "}";
    };
    const std::string odds = R"("epicProbability": 0.1, "rareProbability": 0.3)";
    // The unchanged file has to pass first; otherwise the refusals below could come from a mistake
    // in the shared text.
    EXPECT_NO_THROW(AbilitiesFileContent::Read(ParseAsset("abilities.json", file(odds, all))));
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {file(R"("epicProbability": 0.4, "rareProbability": 0.6)", all),
         "assets/abilities.json: rareProbability: sum of [epicProbability + rareProbability] should be less "
         "then 1"},
        {file(odds, all + "," + entry("Nuke", "Rare")),
         "assets/abilities.json: abilities[6].abilityType: repeats Nuke"},
        {file(odds, entry("BulletRain", "Common")),
         "assets/abilities.json: abilities: has no entry for FirerateBooster"},
        {file(odds, all + "," + entry("Laser", "Common")),
         "assets/abilities.json: abilities[6].abilityType: must be one of"},
        {file(odds, entry("BulletRain", "Legendary")),
         "assets/abilities.json: abilities[0].rarity: must be one of"},
    };
    // The row with the unknown rarity also lacks five types, yet it expects the rarity message: an
    // entry's own fields are reported before gaps in the whole list.
    for (const auto& c : cases) {
        try {
            AbilitiesFileContent::Read(ParseAsset("abilities.json", c.text));
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ContentError& e) {
            // `rfind` with position 0 matches only at the start, so the expected text is a prefix.
            // Messages that end in "must be one of" leave the list of names open.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    // The shipped asset goes through the same reader and must hold one entry for each of the six
    // types.
    const AbilitiesFileContent content = AbilitiesFileContent::Read(LoadAsset("abilities.json"));
    EXPECT_EQ(content.abilities.size(), 6u);
}

}  // namespace
