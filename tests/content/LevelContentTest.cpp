/*
 * Checks level content from both sides: the shipped level must offer enough variety and waves, and
 * damaged variants of it must be refused with a precise message. Each damaged variant is the
 * shipped level.json held as text with one piece replaced, then parsed and read like the real
 * file, and the error text is compared with the expected opening. The unedited text has to read
 * without error first, so that every later refusal can be put down to its edit. The file on disk
 * is never changed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "content/AssetReader.h"
#include "content/GameContent.h"
#include "content/LevelContent.h"

namespace {

// Returns the raw text, since the cases edit it before it is parsed. A file that cannot be opened
// yields an empty string.
std::string ShippedLevelText() {
    std::ifstream in(AssetsFolder() + "/level.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Turns the outcome into a string so that success and failure can be compared alike. Parsing and
// reading share the try block, so an error from either is returned. Exceptions other than
// ContentError pass through and fail the test.
std::string ReadError(const std::string& text) {
    try {
        LevelContent::Read(ParseAsset("level.json", text));
    } catch (const ContentError& e) {
        return e.what();
    }
    return "no error";
}

TEST(LevelContent, TheShippedLevelHasThreeVariantsOfEachTileAndWavesForEveryCheckpoint) {
    const LevelContent& level = GameContent::Get().level;
    EXPECT_GE(level.road.tiles.size(), 3u);
    EXPECT_GE(level.road.postBlocks.size(), 3u);
    EXPECT_GE(level.road.finalBossTiles.size(), 3u);
    // Integer division counts the posts: 12 tiles with a post every 4 give 11 / 4 = 2, plus 1, so
    // 3 posts and at least 3 waves.
    const int posts = (level.road.totalLevelRoadTiles - 1) / level.road.spawnPostblockEveryXTile + 1;
    EXPECT_GE(static_cast<int>(level.waves.size()), posts) << "one entry per post, the boss tile's included";
}

TEST(LevelContent, RefusesWhatCannotMakeALevelNamingTheFileTheFieldAndTheFault) {
    // The text in from must match the shipped file exactly, spacing included, and only its first
    // occurrence is replaced. Changing level.json can therefore mean updating a case here.
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    // Where a list is emptied, its old entries move under the key "unused" so that the text stays
    // valid JSON. Some expected numbers follow from the shipped values: with 12 tiles of length 20
    // starting at z = 0, the last one is at 11 * 20 = 220, which is the zMax the camera must
    // reach.
    const Case cases[] = {
        {R"("tiles": [)", R"("tiles": [], "unused": [)",
         "assets/level.json: road.tiles: needs at least one variant"},
        {R"("spawnPostblockEveryXTile": 4)", R"("spawnPostblockEveryXTile": 0)",
         "assets/level.json: road.spawnPostblockEveryXTile: must be at least 1, got 0"},
        {R"(, "guard": "EnemySoldier"})", "}",
         "assets/level.json: road.postBlocks[0]: has no guard; every post needs one"},
        {R"("edge": "#6B1E1E", "guard": "EnemyTank")", R"("edge": "#6B1E1E", "guard": "Dragon")",
         "assets/level.json: road.finalBossTiles[0].guard: must be one of EnemySoldier"},
        {R"("waves": [)", R"("waves": [], "unused": [)",
         "assets/level.json: waves: needs at least one wave, for the first checkpoint"},
        {R"("prefabs": ["EnemySoldier", "EnemyTovin"])", R"("prefabs": [])",
         "assets/level.json: waves[0].prefabs: needs at least one enemy kind"},
        {R"("spawnOffsetMax": [3.0, 0.0, 6.0])", R"("spawnOffsetMax": [3.0, 0.0, 1.0])",
         "assets/level.json: posts.spawnOffsetMax: must be at least spawnOffsetMin on every axis"},
        // Values the reader took that made a level that never ends or cannot be played.
        {R"("roadStart": [0.0, 0.0, 0.0])", R"("roadStart": [0.0, 0.0, 1e30])",
         "assets/level.json: road.roadStart[2]: must be within one tile's length (20.000000) of the tank"},
        {R"("roadStart": [0.0, 0.0, 0.0])", R"("roadStart": [2147483648, 0.0, 0.0])",
         "assets/level.json: road.roadStart[0]: must be on the road"},
        {R"("totalLevelRoadTiles": 12)", R"("totalLevelRoadTiles": 1)",
         "assets/level.json: road.totalLevelRoadTiles: must be more than spawnPostblockEveryXTile (4)"},
        {R"("zMax": 300.0)", R"("zMax": 0.0)",
         "assets/level.json: camera.moveBoundaries.zMax: must reach the final boss tile, at z = 220.000000"},
        {R"("cameraOffset": [0.0, 0.0, 0.0])", R"("cameraOffset": [0.0, 0.0, 2147483648])",
         "assets/level.json: camera.cameraOffset[2]: must be from -10 to 10"},
        {R"("onboard": {"position": [-1.5, 12.0, -6.0])", R"("onboard": {"position": [-1.5, 0, -6.0])",
         "assets/level.json: camera.placements.onboard.position[1]: must be at least 2 above the ground"},
        {R"("onboard": {"position": [-1.5, 12.0, -6.0])", R"("onboard": {"position": [-1.5, -1, -6.0])",
         "assets/level.json: camera.placements.onboard.position[1]: must be at least 2 above the ground"},
        {R"("idle": {"position": [-1.2, 15.4, -8.5])", R"("idle": {"position": [-1.2, 1e30, -8.5])",
         "assets/level.json: camera.placements.idle.position[1]: must be within 50 of the tank"},
        {R"("gameStart": {"position": [-1.2, 15.4, -8.5])", R"("gameStart": {"position": [-1.2, 15.4, 0.4])",
         "assets/level.json: camera.placements.gameStart.rotation: must look down at the tank"},
        {R"("tankMoving": {"position": [0.0, 14.5, -12.0], "rotation": [37.0, 0.0, 0.0])",
         R"("tankMoving": {"position": [0.0, 14.5, -12.0], "rotation": [37.0, 1e30, 0.0])",
         "assets/level.json: camera.placements.tankMoving.rotation[1]: must be from -360 to 360"},
        {R"("upgradeTank": {"position": [0.0, 10.0, -10.2], "rotation": [40.0, 0.0, 0.0])",
         R"("upgradeTank": {"position": [0.0, 10.0, -10.2], "rotation": [-40.0, 0.0, 0.0])",
         "assets/level.json: camera.placements.upgradeTank.rotation: must look down at the tank"},
    };
    const std::string shipped = ShippedLevelText();
    // Without this baseline, a fault already in the shipped file could be mistaken for the effect
    // of an edit.
    ASSERT_EQ(ReadError(shipped), "no error");
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so edits never add up.
        std::string text = shipped;
        const auto at = text.find(c.from);
        // Text that is no longer found stops the whole test here, before replace would throw on an
        // invalid position.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        const std::string message = ReadError(text);
        // Position 0 makes rfind a prefix test, so a case can leave out the tail of a long
        // message, such as the full list of enemy kinds.
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << message;
    }
}

}  // namespace
