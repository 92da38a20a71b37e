/*
 * Feeds small JSON texts to the asset reader and checks both outcomes: good values come back
 * converted, and bad ones raise a ContentError whose text gives the file, the path to the field
 * and the problem. The bad texts go through a helper that turns parsing and reading into one
 * string, which a table compares with the expected beginning. The last test asks for a file that
 * does not exist and expects the same exception type.
 */
#include <gtest/gtest.h>

#include "content/AssetReader.h"

namespace {

struct BadValue {
    std::string text;
    const char* expected;
};

// Parsing sits inside the try with the read, so malformed text and a bad field both come back as a
// message. Other exception types escape and fail the test.
std::string MessageOf(const std::string& text, void (*read)(const AssetNode&)) {
    try {
        read(ParseAsset("t.json", text));
    } catch (const ContentError& e) {
        return e.what();
    }
    return "no error";
}

TEST(AssetReader, BadValuesNameTheFileTheFieldAndTheProblem) {
    // The first bad field throws, so a case needs only the fields read up to its fault: an empty
    // "levels" skips the loop and goes straight to "kind".
    const auto readWeapon = [](const AssetNode& root) {
        const AssetNode levels = root["weapons"].At(0)["levels"];
        for (std::size_t i = 0; i < levels.Size(); ++i) {
            levels.At(i)["damage"].Int(1);
            levels.At(i)["interval"].Float(0.01f, 10.f);
        }
        root["weapons"].At(0)["kind"].OneOf({"Cannon", "Arrow"});
        root["weapons"].At(0)["colour"].Colour();
    };
    // In the nesting case the outer object counts too: 1 + 40000 arrays gives 40001.
    const BadValue cases[] = {
        {R"({"weapons": [{"levels": [{"damage": 0, "interval": 1}]}]})",
         "assets/t.json: weapons[0].levels[0].damage: must be at least 1, got 0"},
        {R"({"weapons": [{"levels": [{"damage": 2.5, "interval": 1}]}]})",
         "assets/t.json: weapons[0].levels[0].damage: must be an integer, got a number 2.5"},
        {R"({"weapons": [{"levels": [{"damage": 3}]}]})",
         "assets/t.json: weapons[0].levels[0].interval: is missing"},
        {R"({"weapons": [{"levels": [{"damage": 3, "interval": 20}]}]})",
         "assets/t.json: weapons[0].levels[0].interval: must be at most 10, got 20"},
        {R"({"weapons": {}})", "assets/t.json: weapons: must be an array, got an object"},
        {R"({"weapons": [{"levels": [], "kind": "Laser"}]})",
         "assets/t.json: weapons[0].kind: must be one of Cannon, Arrow; got \"Laser\""},
        {R"({"weapons": [{"levels": [], "kind": "Arrow", "colour": "#12345"}]})",
         "assets/t.json: weapons[0].colour: must be a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#12345\""},
        {R"({"weapons": [)", "assets/t.json: is not valid JSON"},
        // These two used to crash the game at start instead of naming the file.
        {R"({"weapons": [{"levels": [{"damage": 1e999, "interval": 1}]}]})",
         "assets/t.json: is not valid JSON: [json.exception.out_of_range.406] number overflow"},
        {"{\"weapons\": " + std::string(40000, '[') + std::string(40000, ']') + "}",
         "assets/t.json: is not a tuning file: the file nests 40001 levels deep; the game never writes more "
         "than 32"},
        {R"({"weapons": [{"levels": [{"damage": 18446744073709551615, "interval": 1}]}]})",
         "assets/t.json: weapons[0].levels[0].damage: must be at most 2147483647, got 18446744073709551615"},
    };
    for (const BadValue& c : cases) {
        const std::string message = MessageOf(c.text, readWeapon);
        // rfind from position 0 can match only at the start, so wording after the expected part,
        // such as the JSON parser's own, may vary.
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << c.text.substr(0, 80) << "\n  gave: " << message;
    }
}

TEST(AssetReader, ReadsGoodValuesAndDefaults) {
    const AssetNode root = ParseAsset("t.json", R"({"n": 3, "f": 0.5, "c": "#FF000080", "v": [1, 2, 3]})");
    EXPECT_EQ(root["n"].Int(0, 5), 3);
    EXPECT_FLOAT_EQ(root["f"].Float(), 0.5f);
    EXPECT_FLOAT_EQ(root["c"].Colour().r, 1.f);
    EXPECT_NEAR(root["c"].Colour().a, 128.f / 255.f, 1e-6);
    EXPECT_EQ(root["v"].Vector3(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(root.IntOr("absent", 7), 7);
    // The default covers only an absent field; "f" is present with 0.5, not an integer, so it
    // throws.
    EXPECT_THROW(root.IntOr("f", 7), ContentError);
}

TEST(AssetReader, MissingFileIsAContentError) {
    try {
        LoadAsset("no-such-file.json");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "assets/no-such-file.json");
        EXPECT_NE(std::string(e.what()).find("cannot be opened"), std::string::npos);
    }
}

}  // namespace
