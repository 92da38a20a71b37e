/*
 * Checks the shipped level data from two sides: the loaded content must hold enough variants and
 * waves, and damaged copies of level.json must be refused with a precise message. The refusal test
 * edits the file's text in memory and passes it through parsing and reading, so nothing on disk
 * changes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "content/AssetReader.h"
#include "content/GameContent.h"
#include "content/LevelContent.h"

namespace {

// A file that can't be opened gives an empty string here, not an error.
std::string ShippedLevelText() {
    std::ifstream in(AssetsFolder() + "/level.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only ContentError becomes text; another exception type escapes and fails the calling test.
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
    // Rounds up, so a last, shorter stretch of road still counts: with a post every 4 tiles, 8
    // tiles give 7 / 4 + 1 = 2 and 9 give 8 / 4 + 1 = 3.
    const int posts = (level.road.totalLevelRoadTiles - 1) / level.road.spawnPostblockEveryXTile + 1;
    EXPECT_GE(static_cast<int>(level.waves.size()), posts) << "one entry per post, the boss tile's included";
}

TEST(LevelContent, RefusesWhatCannotMakeALevelNamingTheFileTheFieldAndTheFault) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    // Each `from` must match the file's spacing exactly. Emptied arrays hand their old elements to
    // an "unused" key, which keeps the JSON well formed.
    const Case cases[] = {
        {R"("tiles": [)", R"("tiles": [], "unused": [)", "assets/level.json: road.tiles: needs at least one variant"},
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
    };
    const std::string shipped = ShippedLevelText();
    // The untouched text has to read without error first, or a refusal below would prove nothing
    // about its edit.
    ASSERT_EQ(ReadError(shipped), "no error");
    for (const Case& c : cases) {
        std::string text = shipped;
        const auto at = text.find(c.from);
        // Stops the test when level.json no longer holds the text; replace() would throw on npos.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        const std::string message = ReadError(text);
        // Compares only the start of the message, so an expected text may end early, as the guard
        // list does.
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << message;
    }
}

}  // namespace
