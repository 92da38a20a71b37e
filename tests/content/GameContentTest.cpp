#include <gtest/gtest.h>
#include <sys/stat.h>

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
         "assets/ammunition.json: ammunition[0].initialSpawnAmount: Arrow needs at least 240 projectiles "
         "(the "
         "largest tank body full of it at the top piece level, boosted), got 239"},
        // Each shot of a multishot burst takes a projectile: 8 pieces, 5 shots, 7 bursts.
        {"ammunition.json", R"("kind": "FlameThrower", "initialSpawnAmount": 280)",
         R"("kind": "FlameThrower", "initialSpawnAmount": 279)",
         "assets/ammunition.json: ammunition[3].initialSpawnAmount: FlameThrower needs at least 280"},
        {"enemies.json", R"("kind": "EnemyBossTank")", R"("kind": "Boss")",
         "assets/enemies.json: enemies[5].kind: must be one of EnemySoldier"},
        {"tank.json", R"("baseHealth": 750,)", "", "assets/tank.json: tank.baseHealth: is missing"},
        // A later key silently won: the tank had 1 hit point.
        {"tank.json", R"("baseHealth": 750,)", R"("baseHealth": 750, "baseHealth": 1,)",
         "assets/tank.json: tank.baseHealth: is given twice; give each field once"},
        {"weapons.json", R"("delayBetweenShots": 1.8,)",
         R"("delayBetweenShots": 1.8, "delayBetweenShots": 1.8,)",
         "assets/weapons.json: weapons[1].upgradableData[0].delayBetweenShots: is given twice"},
        // A misspelt field silently took its default (not area damage).
        {"ammunition.json", R"("isAoD": true)", R"("isAOD": true)",
         "assets/ammunition.json: ammunition[4].isAOD: is not a field the game reads (misspelt, or in the "
         "wrong "
         "place?)"},
        {"level.json", R"("roadWidth": 8.0,)", R"("roadWidth": 8.0, "roadwidth": 9.0,)",
         "assets/level.json: road.roadwidth: is not a field the game reads"},
        // A tank that cannot drive never reaches the end of its level.
        {"tank.json", R"("moveSpeed": 4.25)", R"("moveSpeed": 0)",
         "assets/tank.json: tank.moveSpeed: must be at least 0.5, got 0"},
        {"tank.json", R"("size": [2.4, 1.0, 3.2])", R"("size": [2.4, 1e30, 3.2])",
         "assets/tank.json: tank.look.size: every side must be above 0 and at most 20"},
        {"board.json", R"("size": [3.6, 0.9, 2.6])", R"("size": [3.6, 0, 2.6])",
         "assets/board.json: tankBodies[0].size[1]: must be above 0 and at most 20, got 0"},
        {"board.json", R"("size": [3.6, 0.9, 2.6])", R"("size": [1e30, 0.9, 2.6])",
         "assets/board.json: tankBodies[0].size[0]: must be above 0 and at most 20"},
        {"board.json", R"("origin": [-1.0, -0.5])", R"("origin": [1e30, -0.5])",
         "assets/board.json: tankBodies[0].groups[0].origin: puts cells off the tank body"},
        {"board.json", R"([-4.2, 0.0, -0.4])", R"([-4.2, 0.0, 1.2])",
         "assets/board.json: stand.positions[1]: is 0.400000 from place 0; places must be at least two "
         "cells"},
        {"board.json", R"([-4.2, 0.0, -0.4])", R"([-4.2, 0.0, 1e30])",
         "assets/board.json: stand.positions[1]: must be beside the tank"},
        {"board.json", R"([-4.2, 0.0, -0.4])", R"([-1.0, 0.0, -0.4])",
         "assets/board.json: stand.positions[1]: lies on or next to the tank body"},
        // On the tank's far side: off the screen, out of the player's reach.
        {"board.json", R"([-4.2, 0.0, -0.4])", R"([4.2, 0.0, -0.4])",
         "assets/board.json: stand.positions[1]: is outside the view of the camera placement \"onboard\" "
         "(assets/level.json) on a 9 : 21 phone"},
        {"level.json", R"("idle": {"position": [-1.2, 15.4, -8.5])",
         R"("idle": {"position": [-1.2, 3.0, -8.5])",
         "assets/board.json: stand.positions[0]: is outside the view of the camera placement \"idle\""},
    };
    for (const Case& c : cases) {
        AssetsCopy copy;
        copy.Replace(c.file, c.from, c.to);
        const std::string message = LoadError();
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << message;
    }
}

// Anything but a regular file in a tuning file's place is refused at once: a FIFO used to
// hang the start for ever, waiting for a writer.
TEST(BrokenAssets, AFifoInPlaceOfATuningFileIsRefusedWithoutWaiting) {
#ifndef __EMSCRIPTEN__  // the wasm build's file system has no FIFOs
    AssetsCopy copy;
    const fs::path tank = fs::path(AssetsFolder()) / "tank.json";
    fs::remove(tank);
    ASSERT_EQ(::mkfifo(tank.c_str(), 0600), 0);
    const std::string message = LoadError();
    EXPECT_EQ(message.rfind("assets/tank.json: cannot be opened (not a regular file", 0), 0u) << message;
#endif
}

}  // namespace
