// Reading the stored text of the tank layout: any text, however broken, gives the records
// that have the right shape and a warning for the rest, and never stops the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/AttachedWeaponData.h"
#include "platform/Log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Each of these texts is refused as a whole, with no records and exactly one warning.
TEST(AttachedWeaponsJson, TextThatIsNoLayoutIsIgnoredWithAWarning) {
    // 1e999 does not fit a double, so that row fails as JSON and not as a bad record. The nested
    // row is 30000 deep against a limit of 3. In the last row, 300000 spaces and two brackets make
    // 300002 bytes, above the limit of 262144.
    const struct {
        std::string text;
        const char* warning;  // the start of the one warning
    } cases[] = {
        {"[{", "Saved tank layout ignored: the text under \"AttachedWeapons\" is not valid JSON ("},
        {"{}", "Saved tank layout ignored: the text under \"AttachedWeapons\" is not a JSON array"},
        {R"([{"weaponType":1e999,"cellCoordinates":{"Item1":0,"Item2":0},"cellGroupSiblingIndex":0,"weaponLevel":0}])",
         "Saved tank layout ignored: the text under \"AttachedWeapons\" is not valid JSON ("},
        {std::string(30000, '[') + std::string(30000, ']'),
         "Saved tank layout ignored: the text under \"AttachedWeapons\" is too large to be a layout: it "
         "nests "
         "30000 levels deep; the game never writes more than 3"},
        {"[" + std::string(300000, ' ') + "]",
         "Saved tank layout ignored: the text under \"AttachedWeapons\" is too large to be a layout: it is "
         "300002 bytes; the game never writes more than 262144"},
    };
    for (const auto& c : cases) {
        // Cuts the text short, because some rows are tens of thousands of characters long.
        SCOPED_TRACE(c.text.substr(0, 60));
        // Made anew for each row, so the count below covers this row's warnings alone.
        LogCapture log;
        EXPECT_TRUE(AttachedWeaponsFromJson(c.text).empty());
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
        // Only the start is compared, since the messages ending in "(" go on with the parser's own
        // details.
        EXPECT_TRUE(log.Entries()[0].message.starts_with(c.warning)) << log.Entries()[0].message;
    }
}

TEST(AttachedWeaponsJson, RecordsOfTheWrongShapeAreSkippedOneByOneAndTheRestRoundTrip) {
    // Of the five entries, the first and the last are good. The others have a type of 2147483648,
    // one more than an int holds, a cell given as an array, and a bare number.
    const std::string text =
        R"([{"weaponType":6,"cellCoordinates":{"Item1":0,"Item2":1},"cellGroupSiblingIndex":0,"weaponLevel":1},)"
        R"({"weaponType":2147483648,"cellCoordinates":{"Item1":0,"Item2":0},"cellGroupSiblingIndex":0,"weaponLevel":0},)"
        R"({"weaponType":1,"cellCoordinates":[0,0],"cellGroupSiblingIndex":0,"weaponLevel":0},)"
        R"(7,)"
        R"({"weaponType":8,"cellCoordinates":{"Item1":2,"Item2":0},"cellGroupSiblingIndex":1,"weaponLevel":5}])";
    LogCapture log;
    const std::vector<StoredAttachedWeapon> read = AttachedWeaponsFromJson(text);
    ASSERT_EQ(read.size(), 2u);
    // The index is the place in the stored array, not in the result: the second record kept was
    // the fifth entry, so its index is 4.
    EXPECT_EQ(read[0].index, 0u);
    EXPECT_EQ(read[0].record, (AttachedWeaponData{SoldierType::Cannon, {0, 1}, 0, 1}));
    EXPECT_EQ(read[1].index, 4u);
    EXPECT_EQ(read[1].record.weaponLevel, 5) << "the piece-level rule belongs to the layout's owner";
    // A number too large for an int gets the same message as a missing one.
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "Saved tank layout: skipped AttachedWeapons[1]: \"weaponType\" is missing or not an integer"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Saved tank layout: skipped AttachedWeapons[3]: not a JSON object"));

    std::vector<AttachedWeaponData> records{read[0].record, read[1].record};
    const std::string written = AttachedWeaponsToJson(records);
    // Matches the two good entries of the input character for character, including the order of
    // the keys.
    EXPECT_EQ(
        written,
        R"([{"weaponType":6,"cellCoordinates":{"Item1":0,"Item2":1},"cellGroupSiblingIndex":0,"weaponLevel":1},)"
        R"({"weaponType":8,"cellCoordinates":{"Item1":2,"Item2":0},"cellGroupSiblingIndex":1,"weaponLevel":5}])");
    const std::vector<StoredAttachedWeapon> again = AttachedWeaponsFromJson(written);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].record, records[1]);
}

}  // namespace
