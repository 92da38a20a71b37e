/*
 * Loads the game's JSON content and checks it from two sides. The shipped assets must load and
 * cover the weapon, ammunition and enemy kinds, with relations between them that keep the weapons
 * different in feel. Then single edits to a private copy of the assets must each be refused with a
 * message that names the file, the field and the fault. The link between the two halves of a
 * broken case is the process environment: the copy points TURRETDECK_ASSETS at its folder, so it
 * has to be alive while the content is loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/AssetReader.h"
#include "content/GameContent.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(GameContent, ShippedAssetsCoverEveryKindWithADistinctFeel) {
    const GameContent content = GameContent::Load();
    // Kinds 0 to 8 are checked as weapons here and kinds from 9 up as enemies below, so a kind
    // inserted in the enum moves this border and both loops have to follow.
    for (int k = 0; k <= 8; ++k) {
        const auto type = static_cast<SoldierType>(k);
        const WeaponContent* weapon = content.Weapon(type);
        ASSERT_NE(weapon, nullptr) << SoldierTypeName(type);
        // Three levels give the loop below at least two neighbouring pairs to compare; a list with
        // one entry would pass it without a single check.
        EXPECT_GE(weapon->data.upgradableData.size(), 3u);
        // Merged pieces fire faster, never slower.
        for (std::size_t l = 1; l < weapon->data.upgradableData.size(); ++l)
            EXPECT_LT(weapon->data.upgradableData[l].delayBetweenShots,
                      weapon->data.upgradableData[l - 1].delayBetweenShots)
                << SoldierTypeName(type);
    }
    // Ammunition is looked up for weapon and enemy kinds alike, because the enemies shoot too.
    for (int k = 0; k < kSoldierTypeCount; ++k)
        EXPECT_NE(content.Ammunition(static_cast<SoldierType>(k)), nullptr) << k;
    for (int k = 9; k < kSoldierTypeCount; ++k)
        EXPECT_NE(content.Enemy(static_cast<SoldierType>(k)), nullptr) << k;

    // Rockets and the catapult hurt an area; the light guns do not.
    for (SoldierType area : {SoldierType::Catapult, SoldierType::Rockets_4, SoldierType::Rockets_3,
                             SoldierType::Rockets_1, SoldierType::Rockets_1_small})
        EXPECT_TRUE(content.Ammunition(area)->isAoD) << SoldierTypeName(area);
    EXPECT_FALSE(content.Ammunition(SoldierType::Arrow)->isAoD);
    // Fast light guns against slow heavy ones.
    const auto& arrow = *content.Weapon(SoldierType::Arrow);
    const auto& cannon = *content.Weapon(SoldierType::Cannon);
    EXPECT_LT(arrow.data.upgradableData[0].delayBetweenShots,
              cannon.data.upgradableData[0].delayBetweenShots);
    EXPECT_LT(content.Ammunition(SoldierType::Arrow)->damage,
              content.Ammunition(SoldierType::Cannon)->damage);
    EXPECT_EQ(content.Weapon(SoldierType::FlameThrower)->controller, WeaponControllerKind::Multishot);
}

// A copy of the shipped assets, read through TURRETDECK_ASSETS while it lives.
class AssetsCopy {
public:
    AssetsCopy() {
        for (const auto& entry : fs::directory_iterator(AssetsFolder()))
            fs::copy(entry.path(), temp_.Path() / entry.path().filename());
        // The last argument lets the call overwrite a value that is already set. It comes after
        // the copying, so the variable never names a half-filled folder.
        setenv("TURRETDECK_ASSETS", temp_.Path().c_str(), 1);
    }
    // A destructor's body runs before its members are destroyed, so the variable stops naming the
    // folder before temp_ goes away.
    ~AssetsCopy() { unsetenv("TURRETDECK_ASSETS"); }

    // Changes the first occurrence only, so the searched text must be long enough to pick out one
    // place. An empty replacement deletes the text, which is how a missing field is made.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(temp_.Path() / file);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const auto at = s.find(from);
        // Fails when the shipped file no longer holds the text, so a case cannot pass or fail on
        // an unedited copy without saying why.
        ASSERT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
        // The unnamed stream empties the file, writes it and is destroyed at the end of the
        // statement, so the text is flushed and closed before the caller loads it.
        std::ofstream(temp_.Path() / file) << s;
    }

private:
    TempFolder temp_{"td-assets"};
};

// Turns the outcome of a load into text. Only ContentError is caught, so another exception fails
// the test by itself; "no error" matches none of the expected messages, which all begin with
// "assets/".
std::string LoadError() {
    try {
        GameContent::Load();
    } catch (const ContentError& e) {
        return e.what();
    }
    return "no error";
}

TEST(BrokenAssets, MessagesNameFileFieldAndFault) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    };
    // The edited texts must match the shipped files to the letter, spacing included, so a change
    // of balance there may need one here. The pool cases sit one below the limit: 1/3 s plus 2.05
    // s is about 2.38 s, divided by 0.16 s gives 14.9, rounded up to 15 volleys, and 15 times 16
    // is 240, so 239 must fail. In the same way 8 times 5 times 7 is 280.
    const Case cases[] = {
        {"weapons.json", R"("weaponType": "Railgun")", R"("weaponType": "Cannon")",
         "assets/weapons.json: weapons[2]: repeats the kind Cannon"},
        {"weapons.json", R"("delayBetweenShots": 1.8,)", R"("delayBetweenShots": -1,)",
         "assets/weapons.json: weapons[1].upgradableData[0].delayBetweenShots: must be at least 0.05, got "
         "-1"},
        {"ammunition.json", R"("kind": "Cannon", "initialSpawnAmount": 24)",
         R"("kind": "Cannon", "initialSpawnAmount": 0)",
         "assets/ammunition.json: ammunition[1].initialSpawnAmount: must be at least 1, got 0"},
        // 16 Arrows on the largest body, a shot every 0.16 s boosted, each projectile held 1/3 s
        // in flight and 2.05 s after it: 15 volleys of 16 in the air.
        {"ammunition.json", R"("kind": "Arrow", "initialSpawnAmount": 240)",
         R"("kind": "Arrow", "initialSpawnAmount": 239)",
         "assets/ammunition.json: ammunition[0].initialSpawnAmount: Arrow needs at least 240 projectiles (the "
         "largest tank body full of it at the top piece level, boosted), got 239"},
        // Each shot of a multishot burst takes a projectile: 8 pieces, 5 shots, 7 bursts.
        {"ammunition.json", R"("kind": "FlameThrower", "initialSpawnAmount": 280)",
         R"("kind": "FlameThrower", "initialSpawnAmount": 279)",
         "assets/ammunition.json: ammunition[3].initialSpawnAmount: FlameThrower needs at least 280"},
        {"enemies.json", R"("kind": "EnemyBossTank")", R"("kind": "Boss")",
         "assets/enemies.json: enemies[5].kind: must be one of EnemySoldier"},
        {"tank.json", R"("baseHealth": 750,)", "", "assets/tank.json: tank.baseHealth: is missing"},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that the damage of one is not still there to be reported in
        // the next.
        AssetsCopy copy;
        copy.Replace(c.file, c.from, c.to);
        const std::string message = LoadError();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the expected text may leave off the tail, such as the rest of the list of allowed
        // kinds.
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << message;
    }
}

}  // namespace
