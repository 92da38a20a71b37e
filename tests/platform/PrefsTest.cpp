/*
 * Checks a preferences store that keeps typed ints, floats and strings in memory and writes them
 * to a JSON file when saved or closed. The tests set values through one JsonFilePrefs, save, and
 * then build a second one on the same file store, so that what comes back was really read from the
 * file. Loading happens in the constructor, so a test that plants a damaged file or a failure must
 * do so, and start its LogCapture, before it builds the prefs. Memory and fault-injecting file
 * stores stand in for the disk where a failure is wanted, while the native store is used with a
 * temporary folder. The last tests cover MemoryPrefs, which keeps a history of changes and a copy
 * of what was saved.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/FaultyFileStore.h"
#include "platform/JsonFilePrefs.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/NativeFileStore.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace engine {
// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in the namespace of
// PrefEntry and not in the anonymous one below. The type name is printed beside the value because
// an int 1 and a float 1 would otherwise look alike in a failed comparison.
void PrintTo(const PrefEntry& entry, std::ostream* out) {
    *out << '"' << entry.key << "\" " << ToString(TypeOf(entry.value)) << ' ';
    // The generic lambda is instantiated for whichever alternative the variant holds, and
    // GoogleTest's own printer then quotes and escapes the strings.
    std::visit([&](const auto& v) { *out << ::testing::PrintToString(v); }, entry.value);
}
}  // namespace engine

namespace {

// A C string passed here is measured up to its first NUL, so test contents must not contain one.
std::vector<uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }
std::string TextOf(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

// The getters return the caller's default, or 0, 0.f and "" when none is given, both for a key
// that is absent and for one that holds another type.
TEST(Prefs, AbsentOrMistypedKeysReadAsTheDefault) {
    MemoryFileStore files;
    JsonFilePrefs prefs(files);
    EXPECT_EQ(prefs.GetInt("WeaponUpgradeLevel_Railgun"), 0);
    EXPECT_EQ(prefs.GetInt("WeaponUpgradeLevel_Railgun", 1), 1);
    EXPECT_EQ(prefs.GetFloat("SFX"), 0.f);
    EXPECT_EQ(prefs.GetFloat("SFX", 0.8f), 0.8f);
    EXPECT_EQ(prefs.GetString("AttachedWeapons"), "");
    EXPECT_EQ(prefs.GetString("AttachedWeapons", "[]"), "[]");
    // The reads above must not have created the key as a side effect.
    EXPECT_FALSE(prefs.HasKey("SFX"));

    // There is no conversion between types. The defaults differ from the stored values, so a
    // getter that turned int 7 into 7.f, or "12" into 12, would be caught.
    prefs.SetInt("i", 7);
    prefs.SetFloat("f", 0.5f);
    prefs.SetString("s", "12");
    EXPECT_EQ(prefs.GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetInt("s", -1), -1) << "a string holding digits is still a string";

    // Setting another type replaces the value, type and all.
    prefs.SetString("i", "seven");
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetString("i"), "seven");
}

// Writes the extremes of each type through a real file and compares what a second store reads. The
// list is in byte order of its keys, capitals before small letters, because it is compared
// directly with Entries(), which returns them sorted.
TEST(Prefs, EveryValueRoundTripsThroughTheFile) {
    TempFolder temp{"td-prefs"};
    NativeFileStore files(temp.Path());
    const std::vector<PrefEntry> entries = {
        {"", 1},
        {"AttachedWeapons", std::string(R"([{"weaponType":6,"x":0,"y":1}])")},
        {"Größe ✓", std::string("line\nbreak \"quoted\" \\ tab\t")},
        {"big", INT_MAX},
        {"empty", std::string()},
        {"fmax", FLT_MAX},
        {"inf", INFINITY},
        {"neg", INT_MIN},
        {"ninf", -INFINITY},
        {"third", 1.f / 3.f},
        {"tiny", 1e-40f},  // subnormal
        {"vol", 0.3f},
    };
    {
        // The inner block closes the writing store before the second one opens the file.
        JsonFilePrefs prefs(files);
        for (const PrefEntry& e : entries) {
            // One of the three get_if calls matches for an entry, so the setter called is the one
            // for the type held.
            if (const int* i = std::get_if<int>(&e.value)) prefs.SetInt(e.key, *i);
            if (const float* f = std::get_if<float>(&e.value)) prefs.SetFloat(e.key, *f);
            if (const auto* s = std::get_if<std::string>(&e.value)) prefs.SetString(e.key, *s);
        }
        // NaN is kept out of the list because it compares unequal to itself and would make the
        // whole-vector comparison fail. It is checked with isnan and erased from the result before
        // that comparison, which is why the expected size is one larger.
        prefs.SetFloat("nan", NAN);
        ASSERT_TRUE(prefs.Save());
    }
    JsonFilePrefs reloaded(files);
    std::vector<PrefEntry> read = reloaded.Entries();
    ASSERT_EQ(read.size(), entries.size() + 1);
    EXPECT_TRUE(std::isnan(reloaded.GetFloat("nan")));
    std::erase_if(read, [](const PrefEntry& e) { return e.key == "nan"; });
    EXPECT_EQ(read, entries) << "every value, with its type, in key order";

    // The file is for people too: a float shows as its shortest decimal.
    const std::string file = TextOf(files.ReadAll(JsonFilePrefs::kFileName));
    // The line breaks and spaces inside the raw string are part of the text searched for, so this
    // also fixes the indentation. Printing 0.3f by widening it to double would give
    // 0.30000001192092896 instead.
    EXPECT_NE(file.find(R"("vol": {
    "type": "float",
    "value": 0.3
  })"),
              std::string::npos)
        << file;
}

// The store writes and reads its own file shape directly; the text and the values must be
// exactly those of the JSON document it used to build (sorted keys, dump(2), strtod).
std::string DocumentText(const std::vector<PrefEntry>& entries) {
    // Starting from an explicit object makes an empty list come out as "{}"; a default json value
    // would dump as "null". The object keeps its keys sorted, whatever order the entries arrive
    // in.
    nlohmann::json root = nlohmann::json::object();
    for (const PrefEntry& e : entries) {
        nlohmann::json entry = {{"type", std::string(ToString(TypeOf(e.value)))}};
        if (const float* f = std::get_if<float>(&e.value)) {
            char text[32];
            // Looks for the fewest digits that read back as the same float. 0.3f stops at
            // precision 6 with "0.3", while 1.f / 3.f needs 8 digits, "0.33333334". Nine
            // significant digits are enough for any finite float, so the loop needs no failure
            // case. NaN does not match at any precision, but its text is not used.
            for (int precision = 6; precision <= 9; ++precision) {
                std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(*f));
                if (std::strtof(text, nullptr) == *f) break;
            }
            // JSON has no literal for NaN or the infinities, so they are spelled as strings. For
            // other values the short text is parsed as a double, which the library then prints as
            // that same short decimal.
            entry["value"] = std::isnan(*f)   ? nlohmann::json("NaN")
                             : std::isinf(*f) ? nlohmann::json(*f > 0 ? "Infinity" : "-Infinity")
                                              : nlohmann::json(std::strtod(text, nullptr));
        } else {
            std::visit([&](const auto& v) { entry["value"] = v; }, e.value);
        }
        root[e.key] = entry;
    }
    return root.dump(2) + "\n";
}

// Compares the store's output with DocumentText for about 3000 generated entries, then reads the
// file back and compares the values as well.
TEST(Prefs, TheFileIsTheTextOfItsJsonDocument) {
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(5);
    std::uniform_int_distribution<uint32_t> bits;
    // Quotes, backslashes and control characters are included because they need escaping in JSON;
    // \x7f is there as a control character that JSON allows unescaped. The length is passed as
    // sizeof minus one to leave out the terminating NUL.
    static const char kKeyChars[] = "abcXYZ09_ \"\\/\b\f\n\r\t\x01\x1f\x7f";
    const std::string keyChars(kKeyChars, sizeof kKeyChars - 1);
    std::vector<PrefEntry> entries = {{"", 0},
                                      {"nan", NAN},
                                      {"inf", -INFINITY},
                                      {"zero", -0.f},
                                      {"ü", std::string("€")},
                                      {"tiny", FLT_TRUE_MIN}};
    // Keys are one to seven characters long, so short ones repeat. A repeated key replaces the
    // earlier value, possibly with another type, which is why the checks below compare with
    // prefs.Entries() and not with this list.
    for (int i = 0; i < 3000; ++i) {
        std::string key;
        for (int c = 0; c < 1 + i % 7; ++c) key += keyChars[bits(random) % keyChars.size()];
        const uint32_t b = bits(random);
        float f;
        // Reinterpreting random bits as a float reaches subnormals, infinities and NaNs, which a
        // range of ordinary numbers would miss.
        std::memcpy(&f, &b, sizeof f);
        switch (i % 4) {
            case 0:
                entries.push_back({key, static_cast<int>(b)});
                break;
            case 1:
                entries.push_back({key, key + "\t" + key});
                break;
            case 2:
                // Multiples of 1/64 up to 99999 / 64 = 1562.484375 are exact in a float, but many
                // of them need more than six digits in the file.
                entries.push_back({key, static_cast<float>(b % 100000) / 64.f});
                break;
            default:
                entries.push_back({key, f});
        }
    }
    // The first pass leaves out the entry with non-ASCII text, the second includes it, so both
    // pure ASCII and mixed contents are written and read.
    for (const bool withUtf8 : {false, true}) {
        std::vector<PrefEntry> written;
        MemoryFileStore files;
        JsonFilePrefs prefs(files);
        for (const PrefEntry& e : entries) {
            if (!withUtf8 && (e.key == "ü")) continue;
            if (const int* i = std::get_if<int>(&e.value)) prefs.SetInt(e.key, *i);
            if (const float* f = std::get_if<float>(&e.value)) prefs.SetFloat(e.key, *f);
            if (const auto* s = std::get_if<std::string>(&e.value)) prefs.SetString(e.key, *s);
        }
        ASSERT_TRUE(prefs.Save());
        const std::vector<PrefEntry> held = prefs.Entries();
        const std::string text = TextOf(files.ReadAll(JsonFilePrefs::kFileName));
        EXPECT_EQ(text, DocumentText(held));
        const std::vector<PrefEntry> read = JsonFilePrefs(files).Entries();
        ASSERT_EQ(read.size(), held.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            const float* a = std::get_if<float>(&read[i].value);
            const float* b = std::get_if<float>(&held[i].value);
            // Two NaNs count as a match here, since the equality below would reject them.
            if (a && b && std::isnan(*a) && std::isnan(*b)) continue;
            EXPECT_EQ(read[i], held[i]);
        }
    }
    // A store whose last key was deleted must still write a file, holding an empty object and a
    // newline.
    MemoryFileStore empty;
    JsonFilePrefs none(empty);
    none.SetInt("k", 1);
    none.DeleteKey("k");
    ASSERT_TRUE(none.Save());
    EXPECT_EQ(TextOf(empty.ReadAll(JsonFilePrefs::kFileName)), "{}\n");
}

// Files in shapes the game's own writer does not make read as the JSON document reads them.
TEST(Prefs, AnyLayoutOfAGoodFileReadsAsItsJsonDocument) {
    const char* files[] = {
        R"({})",
        " \t\r\n{ } \n",
        R"({"b":{"value":2,"type":"int"},"a":{"type":"float","value":3}})",
        R"({"k": {"type": "float", "value": -0.0}, "m": {"type": "float", "value": -0}})",
        R"({"k": {"type": "float", "value": 1.5e-3}, "l": {"type": "float", "value": 2E+2}, "m": {"type": "float", "value": 3.4028235e38}})",
        R"({"k": {"type": "float", "value": 123456789012345678901234567890}})",
        R"({"k": {"type": "int", "value": 1}, "k": {"type": "string", "value": "again"}})",
        R"({"k": {"type": "int", "value": 1, "type": "float"}})",
        R"({"k": {"type": "string", "value": "\"\\\/\b\f\n\r\t\u0041\u00e9\ud83d\ude00"}})",
        R"({"k": {"type": "string", "value": "é"}, "z": {"type": "int", "value": -2147483648}})",
        R"({"k": {"type": "int", "value": 7, "note": "x", "more": null}})",
        "\xEF\xBB\xBF{\"k\": {\"type\": \"int\", \"value\": 7}}",
    };
    // The JSON library's own parse is the reference, so the store must agree with it on details:
    // the last of two equal keys wins, also for "type" inside an entry, unknown members are
    // ignored and a leading byte order mark is skipped.
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const nlohmann::json document = nlohmann::json::parse(file);
        std::vector<PrefEntry> expected;
        for (const auto& [key, entry] : document.items()) {
            const std::string& type = entry.at("type").get_ref<const std::string&>();
            if (type == "int") expected.push_back({key, entry.at("value").get<int>()});
            if (type == "float")
                expected.push_back({key, static_cast<float>(entry.at("value").get<double>())});
            if (type == "string") expected.push_back({key, entry.at("value").get<std::string>()});
        }
        MemoryFileStore store;
        ASSERT_TRUE(store.WriteAll("prefs.json", BytesOf(file)));
        // Capturing starts before the constructor so that a warning raised while loading would be
        // seen. None is expected, as an unusual layout is not damage.
        LogCapture log;
        const JsonFilePrefs prefs(store);
        EXPECT_TRUE(log.Entries().empty());
        const std::vector<PrefEntry> read = prefs.Entries();
        // Stops here on a mismatch because the loop indexes both vectors by the same position.
        ASSERT_EQ(read.size(), expected.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i], expected[i]);
            if (const float* f = std::get_if<float>(&read[i].value)) {
                // Equality treats -0 and 0 as the same, so the sign is compared separately. It
                // matters for the file holding both forms: "-0.0" is parsed as a floating-point
                // number and keeps its sign, while "-0" is parsed as an integer and gives plain 0.
                EXPECT_EQ(std::signbit(*f), std::signbit(std::get<float>(expected[i].value))) << read[i].key;
            }
        }
    }
}

// The store is held by a unique_ptr so that the test can choose the moment it closes. Temporary
// stores on the same files show what is on disk at each step: 1 after Save, still 1 after the next
// SetInt, and 2 once reset() has run the destructor.
TEST(Prefs, ChangesReachTheDiskOnSaveOrWhenTheStoreCloses) {
    TempFolder temp{"td-prefs"};
    NativeFileStore files(temp.Path());
    auto prefs = std::make_unique<JsonFilePrefs>(files);
    prefs->SetInt("CurrentLevel", 1);
    EXPECT_FALSE(files.Exists("prefs.json")) << "a write is in memory until saved";
    EXPECT_EQ(prefs->GetInt("CurrentLevel"), 1);

    ASSERT_TRUE(prefs->Save());
    EXPECT_EQ(JsonFilePrefs(files).GetInt("CurrentLevel"), 1);

    prefs->SetInt("CurrentLevel", 2);
    EXPECT_EQ(JsonFilePrefs(files).GetInt("CurrentLevel"), 1);
    prefs.reset();
    EXPECT_EQ(JsonFilePrefs(files).GetInt("CurrentLevel"), 2);
}

TEST(Prefs, DeletesArePersistedToo) {
    TempFolder temp{"td-prefs"};
    NativeFileStore files(temp.Path());
    {
        JsonFilePrefs prefs(files);
        prefs.SetInt("TankLevel", 2);
        prefs.SetString("AttachedWeapons", "[]");
        prefs.SetFloat("Music", 1.f);
        prefs.DeleteKey("AttachedWeapons");
        // Deleting a key that was never set must do no harm to the others.
        prefs.DeleteKey("never-set");
        EXPECT_FALSE(prefs.HasKey("AttachedWeapons"));
        ASSERT_TRUE(prefs.Save());
    }
    {
        JsonFilePrefs prefs(files);
        EXPECT_FALSE(prefs.HasKey("AttachedWeapons"));
        EXPECT_EQ(prefs.GetInt("TankLevel"), 2);
        prefs.DeleteAll();
        EXPECT_TRUE(prefs.Entries().empty());
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_TRUE(JsonFilePrefs(files).Entries().empty());
    // Clearing the store leaves a file with an empty object in it; the file itself is not removed.
    EXPECT_EQ(TextOf(files.ReadAll("prefs.json")), "{}\n");
}

// A crash while saving leaves the temporary file behind; the good file must win.
TEST(Prefs, ATornTemporaryFromACrashNeverReplacesTheGoodFile) {
    TempFolder temp{"td-prefs"};
    NativeFileStore files(temp.Path());
    {
        JsonFilePrefs prefs(files);
        prefs.SetInt("CurrentLevel", 4);
        ASSERT_TRUE(prefs.Save());
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the store below opens.
    std::ofstream(AtomicFile::TempPathFor(temp.Path() / "prefs.json"), std::ios::binary)
        << R"({"CurrentLevel": {"ty)";

    LogCapture log;
    JsonFilePrefs prefs(files);
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 4);
    EXPECT_TRUE(log.Entries().empty());

    prefs.SetInt("CurrentLevel", 5);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(JsonFilePrefs(files).GetInt("CurrentLevel"), 5);
    // The save goes through with the leftover in its way, and no temporary file remains
    // afterwards.
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(temp.Path() / "prefs.json")));
}

// Shared by the next two tests. In the first, content is the whole file; in the second it is only
// the beginning, and the test appends good entries to complete it.
struct BadFile {
    std::string content;
    const char* reason;  // part of the warning
};

// The whole file is given up in these cases: broken syntax outside an entry, a top level that is
// no object, or too many bytes. The last case is well-formed JSON and fails on size alone: 4194304
// characters of text plus 38 of surrounding JSON make 4194342.
TEST(Prefs, ABadFileIsMovedAsideWithAWarningAndTheStoreStartsEmpty) {
    const BadFile cases[] = {
        {"", "not valid JSON: "},
        {"{\"CurrentLevel\": {\"type\": \"int\", \"value\": 3}", "not valid JSON: "},
        {"{\"a\": {\"type\": \"int\", \"value\": 3}} trailing", "not valid JSON: "},
        {"[]", "the top level is not an object"},
        {R"({"k": {"type": "string", "value": ")" + std::string(4u << 20, 'x') + "\"}}",
         "the file is 4194342 bytes; the game never writes more than 4194304"},
    };
    for (const BadFile& bad : cases) {
        // The trace is cut to 80 characters because one case is over four million long.
        SCOPED_TRACE(bad.content.substr(0, 80));
        MemoryFileStore files;
        ASSERT_TRUE(files.WriteAll("prefs.json", BytesOf(bad.content)));
        LogCapture log;
        JsonFilePrefs prefs(files);

        EXPECT_TRUE(prefs.Entries().empty());
        ASSERT_EQ(log.Entries().size(), 1u);
        const LogEntry& warning = log.Entries()[0];
        EXPECT_EQ(warning.level, LogLevel::Warning);
        EXPECT_TRUE(warning.message.starts_with("Preferences file 'memory:/prefs.json' is unusable ("))
            << warning.message;
        EXPECT_NE(warning.message.find(bad.reason), std::string::npos) << warning.message;
        EXPECT_FALSE(files.Exists("prefs.json"));
        EXPECT_EQ(TextOf(files.ReadAll("prefs.json.bad-1")), bad.content) << "nothing deleted";
    }
}

// One entry the game cannot use must not cost the player the level, the tank and every
// upgrade stored beside it: only that entry goes, and the whole file is kept aside as it was.
TEST(Prefs, AnUnusableEntryCostsOnlyItself) {
    // These entries follow the bad one in the file, so reading them proves that the reader found
    // the end of the bad entry and went on.
    const std::string good =
        R"("CurrentLevel": {"type": "int", "value": 41}, "zz": {"type": "string", "value": "[]"})";
    // Several cases sit just past a limit. 2147483648 is INT_MAX + 1, and 3.4028236e38 rounds
    // beyond the largest float, whereas 3.4028235e38 in the layout test still fits. 1e3 is a whole
    // number but not written as an integer, so it is refused for an int. 1e39 fits a double but
    // not a float, while 1e999 overflows even the double and counts as invalid JSON. The 50000
    // brackets plus the entry's own object give 50001 levels.
    const BadFile cases[] = {
        {R"({"k": 3, )", "\"k\" (expected an object with a \"type\" name and a \"value\")"},
        {R"({"k": {"type": "int"}, )", "\"k\" (expected an object"},
        {R"({"k": {"type": "int", "value": true}, )", "\"k\" (an int value must be a whole number"},
        {R"({"k": {"type": "int", "value": 1000.5}, )", "\"k\" (an int value must be a whole number"},
        {R"({"k": {"type": "int", "value": 1e3}, )", "\"k\" (an int value must be a whole number"},
        {R"({"k": {"type": "int", "value": "3"}, )", "\"k\" (an int value must be a whole number"},
        {R"({"k": {"type": "int", "value": 2147483648}, )", "\"k\" (an int value must be a whole number"},
        {R"({"k": {"type": "int", "value": -2147483649}, )", "\"k\" (an int value must be a whole number"},
        {R"({"k": {"type": "float", "value": 1e39}, )", "\"k\" (a float value must be a number"},
        {R"({"k": {"type": "float", "value": 3.4028236e38}, )", "\"k\" (a float value must be a number"},
        {R"({"k": {"type": "float", "value": "nan"}, )", "\"k\" (a float value must be a number"},
        {R"({"k": {"type": "string", "value": 3}, )", "\"k\" (a string value must be a JSON string"},
        {R"({"k": {"type": "bool", "value": true}, )", "\"k\" (unknown type \"bool\""},
        // Not valid JSON inside one entry: the rest of the file still reads.
        {R"({"k": {"type": "string", "value": "\ud800"}, )", "\"k\" (not valid JSON: "},
        {R"({"\udc00k": {"type": "int", "value": 1}, )", "\"\\x5cudc00k\" (not valid JSON: "},
        {R"({"k": {"type": "int", "value": 1e999}, )", "\"k\" (not valid JSON: number overflow"},
        {R"({"k": {"type": "float", "value": -1e999}, )", "\"k\" (not valid JSON: number overflow"},
        {R"({"k": {"type": "string", "value": )" + std::string(50000, '[') + std::string(50000, ']') + "}, ",
         "\"k\" (the entry nests 50001 levels deep; the game never writes more than 1)"},
    };
    for (const BadFile& bad : cases) {
        // Each case ends in a comma, so adding the good entries and a brace closes the object.
        const std::string content = bad.content + good + "}";
        SCOPED_TRACE(content.substr(0, 80));
        MemoryFileStore files;
        ASSERT_TRUE(files.WriteAll("prefs.json", BytesOf(content)));
        LogCapture log;
        JsonFilePrefs prefs(files);

        EXPECT_EQ(prefs.GetInt("CurrentLevel"), 41);
        EXPECT_EQ(prefs.GetString("zz"), "[]");
        EXPECT_EQ(prefs.Entries().size(), 2u);
        // Two warnings are expected, in this order: one for the dropped entry, then one for moving
        // the file. The indexing below relies on there being two.
        ASSERT_EQ(log.Entries().size(), 2u);
        EXPECT_TRUE(
            log.Entries()[0].message.starts_with("Preferences file 'memory:/prefs.json': dropped the entry "))
            << log.Entries()[0].message;
        EXPECT_NE(log.Entries()[0].message.find(bad.reason), std::string::npos) << log.Entries()[0].message;
        EXPECT_EQ(log.Entries()[1].message,
                  "Preferences file 'memory:/prefs.json' had unusable entries; moved the whole file to "
                  "'memory:/prefs.json.bad-1' and kept its other 2 entries");
        EXPECT_EQ(TextOf(files.ReadAll("prefs.json.bad-1")), content) << "the original is kept whole";
        EXPECT_FALSE(prefs.HasUnsavedChanges()) << "the good entries are written at once";
        // A fresh store reads the rewritten file, which shows that the constructor had already
        // saved the good entries.
        JsonFilePrefs reread(files);
        EXPECT_EQ(reread.Entries(), prefs.Entries());
    }
}

TEST(Prefs, FileWithUnusableEntriesThatCannotBeMovedAsideIsNeverSavedOver) {
    const std::string content =
        R"({"CurrentLevel": {"type": "int", "value": 9}, "k": {"type": "int", "value": true}})";
    MemoryFileStore files;
    ASSERT_TRUE(files.WriteAll("prefs.json", BytesOf(content)));
    // Changes are made to fail before the prefs are built, so it is the move aside during loading
    // that goes wrong. Reading still works, which is why the good entry is available.
    files.FailChanges("read-only");
    LogCapture log;
    JsonFilePrefs prefs(files);
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 9);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "Preferences file 'memory:/prefs.json' had unusable entries and could not be moved "
                     "aside (cannot move 'memory:/prefs.json' to 'memory:/prefs.json.bad-1': read-only); "
                     "kept its other 1 entries and "
                     "will not save over it"))
        << log.Entries().back().message;
    prefs.SetInt("CurrentLevel", 10);
    // Saving now would overwrite the only copy of the unusable entry, so Save refuses and the file
    // keeps its exact text.
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(TextOf(files.ReadAll("prefs.json")), content);

    files.FailChanges("");
    EXPECT_TRUE(prefs.Save());
    // The successful Save has moved the original aside before writing the new file; both are
    // checked.
    EXPECT_EQ(TextOf(files.ReadAll("prefs.json.bad-1")), content);
    EXPECT_EQ(JsonFilePrefs(files).GetInt("CurrentLevel"), 10);
}

TEST(Prefs, ASecondBadFileGetsANewNameAndAFreshFileIsSaved) {
    TempFolder temp{"td-prefs"};
    NativeFileStore files(temp.Path());
    // With the name ending in bad-1 taken, the next number must be used, so that an earlier
    // rescued file is not overwritten.
    ASSERT_TRUE(files.WriteAll("prefs.json.bad-1", BytesOf("older bad")));
    ASSERT_TRUE(files.WriteAll("prefs.json", BytesOf("[]")));

    LogCapture log;
    JsonFilePrefs prefs(files);
    // The native store reports real paths, and the temporary folder is only known at run time, so
    // the expected message is put together here.
    const std::string path = (temp.Path() / "prefs.json").string();
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Preferences file '" + path +
                                            "' is unusable (the top level is not an object); moved it to '" +
                                            path + ".bad-2' and started with empty preferences"))
        << (log.Entries().empty() ? "" : log.Entries()[0].message);
    EXPECT_EQ(TextOf(files.ReadAll("prefs.json.bad-1")), "older bad");
    EXPECT_EQ(TextOf(files.ReadAll("prefs.json.bad-2")), "[]");

    prefs.SetInt("CurrentLevel", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(JsonFilePrefs(files).GetInt("CurrentLevel"), 1);
}

// The same rule as for a file with one unusable entry, but here nothing could be read, so the
// store starts empty and holds only what is set afterwards.
TEST(Prefs, ABadFileThatCannotBeMovedAsideIsNeverSavedOver) {
    MemoryFileStore files;
    ASSERT_TRUE(files.WriteAll("prefs.json", BytesOf("precious but unreadable")));
    files.FailChanges("read-only");
    LogCapture log;
    JsonFilePrefs prefs(files);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].message.find("could not be moved aside"), std::string::npos)
        << log.Entries()[0].message;

    prefs.SetInt("CurrentLevel", 3);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(TextOf(files.ReadAll("prefs.json")), "precious but unreadable");

    // Once the disk takes changes again, the bad file goes aside first, then the save happens.
    files.FailChanges("");
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(TextOf(files.ReadAll("prefs.json.bad-1")), "precious but unreadable");
    EXPECT_EQ(JsonFilePrefs(files).GetInt("CurrentLevel"), 3);
}

// Permissions or an I/O error say nothing about the content: the file is left in place and
// this session's preferences never replace it.
TEST(Prefs, AFileThatCannotBeReadIsLeftInPlaceAndNeverSavedOver) {
    // The content sits in disk, and files wraps it to inject the error. Checking through disk
    // afterwards shows the real state without passing through the faulty wrapper.
    MemoryFileStore disk;
    ASSERT_TRUE(disk.WriteAll("prefs.json", BytesOf(R"({"CurrentLevel": {"type": "int", "value": 7}})")));
    FaultyFileStore files(disk);
    // EACCES is the error code behind the "Permission denied" text expected in the warning.
    files.FailAt(1, FaultyFileStore::Mode::Once, EACCES);
    LogCapture log;
    {
        JsonFilePrefs prefs(files);
        EXPECT_TRUE(
            log.Contains(LogLevel::Warning,
                         "Preferences file 'memory:/prefs.json' cannot be read (cannot read "
                         "'memory:/prefs.json': Permission denied); started with empty preferences and "
                         "will not save over it"));
        prefs.SetInt("CurrentLevel", 1);
        // The refused change is still pending when the block ends. Closing a store normally saves
        // it, so the check after the block also proves that the destructor does not overwrite the
        // unread file.
        EXPECT_FALSE(prefs.Save());
    }
    EXPECT_EQ(JsonFilePrefs(disk).GetInt("CurrentLevel"), 7);
    EXPECT_FALSE(disk.Exists("prefs.json.bad-1"));
}

// A failed save must lose nothing: the value stays readable and the store stays marked as changed,
// so that a later Save writes it without the value being set again.
TEST(Prefs, AFailedSaveIsReportedAndRetried) {
    MemoryFileStore files;
    JsonFilePrefs prefs(files);
    prefs.SetFloat("Vibration", 1.f);
    files.FailChanges("disk full");
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Could not save preferences: cannot write 'memory:/prefs.json': disk full"));
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_EQ(prefs.GetFloat("Vibration"), 1.f);

    files.FailChanges("");
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_EQ(JsonFilePrefs(files).GetFloat("Vibration"), 1.f);
}

// Whatever is stored must be writable as JSON, so text that is not UTF-8 is refused at once.
TEST(Prefs, KeysAndTextsMustBeUtf8) {
    MemoryPrefs prefs;
    // In order: a byte that UTF-8 does not use, a two-byte sequence cut short, an overlong form of
    // "/", a three-byte sequence cut short, an encoded surrogate (U+D800), a value above the last
    // code point (U+110000), and a continuation byte with no lead byte.
    const char* invalid[] = {"\xff", "\xc3", "\xc0\xaf", "\xe2\x82", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                             "a\x80"};
    for (const char* text : invalid) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        EXPECT_THROW(prefs.SetString("k", text), std::invalid_argument);
        EXPECT_THROW(prefs.SetInt(text, 1), std::invalid_argument);
    }
    // A refused call must leave no entry behind.
    EXPECT_TRUE(prefs.Entries().empty());
    // The accepted texts cover sequences of one to four bytes and the empty string, which is a
    // valid key too. The last one is U+10FFFF, the highest code point, just below the value
    // refused above.
    for (const char* text : {"", "plain", "é", "€", "\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf"}) {
        prefs.SetString(text, text);
        EXPECT_EQ(prefs.GetString(text), text);
    }
}

// Follows one store through a start value, a save in the middle and several deletes. The history
// holds sets and deletes in call order, while saves are only counted.
TEST(MemoryPrefs, RecordsEveryChangeAndSave) {
    MemoryPrefs prefs({{"key_firstLaunch", 1}});
    EXPECT_EQ(prefs.GetInt("key_firstLaunch"), 1);
    EXPECT_TRUE(prefs.Changes().empty()) << "starting values are not writes";

    prefs.SetString("AttachedWeapons", "[]");
    EXPECT_TRUE(prefs.Save());
    prefs.SetInt("CurrentLevel", 2);
    prefs.DeleteKey("AttachedWeapons");
    prefs.DeleteAll();

    using Kind = MemoryPrefs::Change::Kind;
    // Deletes carry no value, and DeleteAll has an empty key, as it concerns no single one. It is
    // recorded as one change, not as a delete for each remaining key.
    const std::vector<MemoryPrefs::Change> expected = {
        {Kind::Set, "AttachedWeapons", std::string("[]")},
        {Kind::Set, "CurrentLevel", 2},
        {Kind::Delete, "AttachedWeapons"},
        {Kind::DeleteAll, ""},
    };
    EXPECT_EQ(prefs.Changes(), expected);
    EXPECT_EQ(prefs.SaveCount(), 1);
    // The saved copy is in key order and is not touched by the later changes, so it still holds
    // both entries although the store itself has been emptied.
    const std::vector<PrefEntry> saved = {{"AttachedWeapons", std::string("[]")}, {"key_firstLaunch", 1}};
    EXPECT_EQ(prefs.SavedEntries(), saved) << "what was on disk after the one Save";
}

}  // namespace
