/*
 * Tests WriteNrbf and ReadNrbf, which turn one class record with primitive members into a byte
 * stream and back. The writer is held against bytes spelled out by hand and the reader against
 * streams from Stream::Build, so a mistake shared by both sides can't cancel out. A Stream starts
 * out valid; a test changes the fields it is about and passes the built bytes to ReadNrbf. The
 * result carries either a record or an error text, and the malformed cases match that text to make
 * sure the stream failed for the intended reason.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Nrbf.h"

using namespace engine;

namespace {

using NrbfBytes = std::vector<uint8_t>;

// Its 65 characters fit a one-byte length prefix. The byte-for-byte test spells out that prefix
// and the class name offset further down counts on its size.
const std::string kLibrary = "TurretDeck, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// ---- hand assembly, independent of the writer ---------------------------------------------

void Put(NrbfBytes& out, std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); }

// Writes the low byte first whatever the byte order of the machine. The shifts work on the
// unsigned value, so -1 gives FF FF FF FF.
void PutI32(NrbfBytes& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    Put(out, {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
}

// Length as 7-bit groups, low group first, high bit on all but the last byte.
void PutName(NrbfBytes& out, const std::string& s) {
    // For a length of 200 the loop emits 0xC8 (0x80 | 0x48) and leaves 1, which follows as the
    // last byte. Below 128 the loop is skipped, so an empty name still gets its single 0x00.
    std::size_t length = s.size();
    while (length >= 0x80) {
        out.push_back(static_cast<uint8_t>(0x80 | (length & 0x7F)));
        length >>= 7;
    }
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), s.begin(), s.end());
}

// Type codes and value are raw numbers and bytes that nothing ties together, so a test can declare
// a type that the reader must refuse.
struct StreamMember {
    std::string name;
    uint8_t binaryType = 0;      // Primitive
    uint8_t primitiveType = 11;  // Single
    NrbfBytes value;
};

// The parts of a stream of our shape, so each malformed case changes exactly one thing.
struct Stream {
    // The defaults agree with each other: rootId equals objectId, and classLibraryId names the one
    // entry in libraries. A test that changes one side of such a pair must change the other too,
    // unless the mismatch is its point.
    int32_t rootId = 1;
    int32_t headerId = -1;
    int32_t major = 1;
    int32_t minor = 0;
    std::vector<std::pair<int32_t, std::string>> libraries = {{2, kLibrary}};
    int32_t objectId = 1;
    std::string className = "GameData";
    std::vector<StreamMember> members = {{"money", 0, 11, {0x00, 0x00, 0xF0, 0x40}}};
    std::optional<int32_t> memberCount;  // the real count unless set
    int32_t classLibraryId = 2;
    NrbfBytes end = {0x0B};

    // Lays the fields out in stream order without checking them. The header takes 1 + 4 * 4 = 17
    // bytes, so the first record type sits at offset 17, which some cases overwrite.
    NrbfBytes Build() const {
        NrbfBytes out;
        Put(out, {0x00});
        PutI32(out, rootId);
        PutI32(out, headerId);
        PutI32(out, major);
        PutI32(out, minor);
        for (const auto& [id, name] : libraries) {
            Put(out, {0x0C});
            PutI32(out, id);
            PutName(out, name);
        }
        Put(out, {0x05});
        PutI32(out, objectId);
        PutName(out, className);
        PutI32(out, memberCount.value_or(static_cast<int32_t>(members.size())));
        // Member data is stored by column: all names, then all binary types, then all primitive
        // types, with the values only after the library id. Merging these loops would break the
        // layout.
        for (const auto& m : members) PutName(out, m.name);
        for (const auto& m : members) out.push_back(m.binaryType);
        for (const auto& m : members) out.push_back(m.primitiveType);
        PutI32(out, classLibraryId);
        for (const auto& m : members) out.insert(out.end(), m.value.begin(), m.value.end());
        out.insert(out.end(), end.begin(), end.end());
        return out;
    }
};

NrbfClassRecord GameData(float money, float multiplier, float experience) {
    return {kLibrary,
            "GameData",
            {{"money", money}, {"moneyMultiplier", multiplier}, {"currentGameExperience", experience}}};
}

}  // namespace

// ---- writing ------------------------------------------------------------------------------

TEST(Nrbf, WritesTheGameDataRecordsByteForByte) {
    NrbfBytes expected;
    // SerializedStreamHeader: root id 1, header id -1, version 1.0.
    Put(expected, {0x00});
    Put(expected, {0x01, 0x00, 0x00, 0x00});
    Put(expected, {0xFF, 0xFF, 0xFF, 0xFF});
    Put(expected, {0x01, 0x00, 0x00, 0x00});
    Put(expected, {0x00, 0x00, 0x00, 0x00});
    // BinaryLibrary: id 2, name with a one-byte length prefix (65).
    Put(expected, {0x0C});
    Put(expected, {0x02, 0x00, 0x00, 0x00});
    Put(expected, {0x41});
    expected.insert(expected.end(), kLibrary.begin(), kLibrary.end());
    // ClassWithMembersAndTypes: object id 1, "GameData", 3 members.
    Put(expected, {0x05});
    Put(expected, {0x01, 0x00, 0x00, 0x00});
    Put(expected, {0x08, 'G', 'a', 'm', 'e', 'D', 'a', 't', 'a'});
    Put(expected, {0x03, 0x00, 0x00, 0x00});
    Put(expected, {0x05, 'm', 'o', 'n', 'e', 'y'});
    Put(expected, {0x0F, 'm', 'o', 'n', 'e', 'y', 'M', 'u', 'l', 't', 'i', 'p', 'l', 'i', 'e', 'r'});
    Put(expected, {0x15, 'c', 'u', 'r', 'r', 'e', 'n', 't', 'G', 'a', 'm',
                   'e',  'E', 'x', 'p', 'e', 'r', 'i', 'e', 'n', 'c', 'e'});
    // Binary types: Primitive ×3; primitive types: Single ×3; library id 2.
    Put(expected, {0x00, 0x00, 0x00});
    Put(expected, {0x0B, 0x0B, 0x0B});
    Put(expected, {0x02, 0x00, 0x00, 0x00});
    // Values as little-endian singles: 7.5 = 0x40F00000, 1 = 0x3F800000, 0.
    Put(expected, {0x00, 0x00, 0xF0, 0x40});
    Put(expected, {0x00, 0x00, 0x80, 0x3F});
    Put(expected, {0x00, 0x00, 0x00, 0x00});
    // MessageEnd.
    Put(expected, {0x0B});

    EXPECT_EQ(WriteNrbf(GameData(7.5f, 1.f, 0.f)), expected);
}

TEST(Nrbf, LongNamesGetAMultiByteLengthPrefix) {
    NrbfClassRecord record{std::string(300, 'L'), "C", {}};
    const NrbfBytes bytes = WriteNrbf(record);
    // 300 = 0b10'0101100: low seven bits with the high bit set, then 2.
    ASSERT_GT(bytes.size(), 25u);
    // The prefix starts at offset 22: 17 header bytes, 1 for the record type and 4 for the library
    // id.
    EXPECT_EQ(bytes[22], 0xAC);
    EXPECT_EQ(bytes[23], 0x02);
    const NrbfReadResult back = ReadNrbf(bytes);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.record->libraryName, record.libraryName);
}

TEST(Nrbf, WriterRefusesNamesThatCouldNotBeReadBack) {
    // The reader refuses duplicate member names and invalid UTF-8, so the writer has to throw
    // instead of returning such a stream. C0 80 is an overlong form, and FF occurs in no valid
    // UTF-8 text.
    EXPECT_THROW(WriteNrbf({kLibrary, "GameData", {{"money", 1.f}, {"money", 2.f}}}), std::invalid_argument);
    EXPECT_THROW(WriteNrbf({"\xC0\x80", "GameData", {}}), std::invalid_argument);
    EXPECT_THROW(WriteNrbf({kLibrary, "GameData", {{"\xFF", 1.f}}}), std::invalid_argument);
}

// ---- reading ------------------------------------------------------------------------------

TEST(Nrbf, RoundTripsEverySupportedPrimitive) {
    // Values such as 200, 60000 and 4000000000 don't fit the signed type of the same width, so
    // mixed-up signedness would show. The NaN member has to stay last.
    const NrbfClassRecord record{
        "Lib",
        "Everything",
        {{"bool", true},
         {"byte", uint8_t{200}},
         {"sbyte", int8_t{-100}},
         {"int16", int16_t{-30000}},
         {"uint16", uint16_t{60000}},
         {"int32", int32_t{INT_MIN}},
         {"uint32", uint32_t{4000000000u}},
         {"int64", int64_t{-1234567890123456789ll}},
         {"uint64", uint64_t{18000000000000000000ull}},
         {"single", -0.1f},
         {"double", 2.0 / 3.0},
         {"nan", std::numeric_limits<float>::quiet_NaN()}},
    };
    const NrbfReadResult back = ReadNrbf(WriteNrbf(record));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.record->libraryName, "Lib");
    EXPECT_EQ(back.record->className, "Everything");
    ASSERT_EQ(back.record->members.size(), record.members.size());
    for (std::size_t i = 0; i < record.members.size(); ++i) {
        SCOPED_TRACE(record.members[i].name);
        EXPECT_EQ(back.record->members[i].name, record.members[i].name);
        EXPECT_EQ(NrbfTypeOf(back.record->members[i].value), NrbfTypeOf(record.members[i].value));
    }
    // Stops before the last member, since NaN is not equal to itself.
    for (std::size_t i = 0; i + 1 < record.members.size(); ++i)
        EXPECT_EQ(back.record->members[i].value, record.members[i].value) << record.members[i].name;
    EXPECT_TRUE(std::isnan(*back.record->Get<float>("nan")));

    EXPECT_EQ(back.record->Get<float>("single"), -0.1f);
    // Get wants the exact stored type and converts nothing, so a float asked for as double yields
    // nullopt, just like a missing name.
    EXPECT_EQ(back.record->Get<double>("single"), std::nullopt);
    EXPECT_EQ(back.record->Get<float>("absent"), std::nullopt);
    EXPECT_EQ(back.record->Find("absent"), nullptr);
}

TEST(Nrbf, ReadsTheGameDataStream) {
    const NrbfReadResult back = ReadNrbf(WriteNrbf(GameData(7.5f, 1.f, 0.f)));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.record->Get<float>("money"), 7.5f);
    EXPECT_EQ(back.record->Get<float>("moneyMultiplier"), 1.f);
    EXPECT_EQ(back.record->Get<float>("currentGameExperience"), 0.f);
}

TEST(Nrbf, AcceptsOtherLibraryNamesAndOtherConsistentIds) {
    struct Case {
        const char* name;
        Stream stream;
        std::string expectedLibrary;
    };
    Stream otherName;
    otherName.libraries = {{2, "Tür, Version=2"}};
    Stream otherIds;
    // Root id and object id move together, as do the library id and classLibraryId below; the
    // numbers are free as long as they match.
    otherIds.rootId = otherIds.objectId = 7;
    otherIds.headerId = 0;
    otherIds.libraries = {{9, "Nine"}};
    otherIds.classLibraryId = 9;
    Stream twoLibraries;
    // The class points to the second library, so a reader that simply took the first would report
    // the wrong name.
    twoLibraries.libraries = {{3, "First"}, {4, "Second"}};
    twoLibraries.classLibraryId = 4;
    Stream negativeObjectId;
    // Object ids may be negative, while library ids must be positive; 0 is refused for both.
    negativeObjectId.rootId = negativeObjectId.objectId = -5;
    Stream noMembers;
    noMembers.members.clear();

    const std::vector<Case> cases = {
        {"other library name", otherName, "Tür, Version=2"},
        {"other ids", otherIds, "Nine"},
        {"class in the second of two libraries", twoLibraries, "Second"},
        {"negative object id", negativeObjectId, kLibrary},
        {"no members", noMembers, kLibrary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NrbfReadResult result = ReadNrbf(c.stream.Build());
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.record->libraryName, c.expectedLibrary);
        EXPECT_EQ(result.record->className, "GameData");
        EXPECT_EQ(result.record->members.size(), c.stream.members.size());
    }
}

TEST(Nrbf, RejectsMalformedStreamsWithTheirReason) {
    struct Case {
        const char* name;
        NrbfBytes bytes;
        std::string reason;
    };
    std::vector<Case> cases;
    // Builds the bytes at once, so a block can go on changing the same Stream for its next case
    // without touching those already added.
    auto add = [&cases](const char* name, const Stream& s, std::string reason) {
        cases.push_back({name, s.Build(), std::move(reason)});
    };
    auto addRaw = [&cases](const char* name, NrbfBytes bytes, std::string reason) {
        cases.push_back({name, std::move(bytes), std::move(reason)});
    };
    // Replaces the length prefix of the class name (offset of its first byte) with raw bytes.
    auto withClassNamePrefix = [](NrbfBytes prefix) {
        Stream s;
        s.className = "";
        NrbfBytes bytes = s.Build();
        // Header 17, library record type 1, library id 4, name prefix 1, name 65, class record
        // type 1, object id 4: the class name prefix lies at 93. As the name is empty, it is a
        // single 0x00.
        const std::size_t at = 17 + 1 + 4 + 1 + kLibrary.size() + 1 + 4;
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), prefix.begin(), prefix.end());
        return bytes;
    };

    addRaw("empty", {}, "truncated stream: record type needs 1 bytes at offset 0, 0 left");
    addRaw(
        "library record first", {0x0C, 0x02, 0x00, 0x00, 0x00, 0x00},
        "expected SerializedStreamHeader (record type 0), found record type 12 (BinaryLibrary) at offset 0");
    {
        Stream s;
        s.major = 2;
        add("version 2.0", s, "unsupported format version 2.0");
    }
    {
        NrbfBytes b = Stream{}.Build();
        b[17] = 0x0A;
        addRaw("ObjectNull after the header", b, "unexpected record type 10 (ObjectNull)");
    }
    {
        NrbfBytes b = Stream{}.Build();
        b[17] = 0x04;
        addRaw("system class record", b, "unexpected record type 4 (SystemClassWithMembersAndTypes)");
    }
    {
        Stream s;
        s.libraries = {{0, "Zero"}};
        add("library id 0", s, "library id 0 is not positive");
        s.libraries = {{-3, "Negative"}};
        add("negative library id", s, "library id -3 is not positive");
        s.libraries = {{2, "A"}, {2, "B"}};
        add("two libraries with one id", s, "duplicate id 2");
    }
    {
        Stream s;
        // Libraries and objects share one set of ids. Both fields become 2 so that the root id
        // still matches and the duplicate is what gets reported.
        s.rootId = s.objectId = 2;
        add("object id equal to the library id", s, "duplicate id 2");
    }
    {
        Stream s;
        s.objectId = 3;
        add("object id other than the root id", s, "object id 3 is not the header's root id 1");
        s.rootId = s.objectId = 0;
        add("object id 0", s, "object id 0 is not an object");
    }
    {
        Stream s;
        s.classLibraryId = 5;
        add("unknown class library id", s, "class library id 5 names no BinaryLibrary record before it");
        s.libraries.clear();
        s.classLibraryId = 2;
        add("no library record", s, "class library id 2 names no BinaryLibrary record before it");
    }
    {
        Stream s;
        s.memberCount = -1;
        add("negative member count", s, "member count -1 is negative");
        // The expected text stops before the number of bytes left, so the case doesn't depend on
        // the exact size of the stream.
        s.memberCount = 1000000;
        add("member count beyond the stream", s, "member count 1000000 is more than the");
        s.memberCount = INT_MAX;
        add("member count INT_MAX", s, "member count 2147483647 is more than the");
    }
    // Five groups of seven bits already cover 32 bits, so a sixth byte is refused even though this
    // prefix encodes 0.
    addRaw("length prefix of 6 bytes", withClassNamePrefix({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}),
           "length prefix of class name is longer than 5 bytes");
    // Four groups of seven ones and then 0x0F give 32 ones, which is -1 as a signed 32-bit number.
    addRaw("length above INT32_MAX", withClassNamePrefix({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
           "length of class name is negative or too large");
    // With 0x07 at the end the length is 31 ones, 2147483647. That is still a legal length, so
    // only the missing bytes cause the refusal.
    addRaw("length larger than the stream", withClassNamePrefix({0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
           "truncated stream: class name needs 2147483647 bytes");
    {
        Stream s;
        // C0 80 spells U+0000 in two bytes instead of one, and ED A0 80 below spells the surrogate
        // U+D800. UTF-8 allows neither.
        s.className = "Game\xC0\x80";
        add("overlong UTF-8", s, "class name is not valid UTF-8");
        s.className = "\xED\xA0\x80";
        add("UTF-8 surrogate", s, "class name is not valid UTF-8");
    }
    {
        Stream s;
        s.members.push_back(s.members[0]);
        add("duplicate member name", s, "duplicate member name 'money'");
    }
    {
        Stream s;
        s.members[0].binaryType = 1;
        add("string member", s,
            "member 'money' has binary type 1 (String); only Primitive members are supported");
        s.members[0].binaryType = 42;
        add("unknown binary type", s, "member 'money' has binary type 42 (unknown)");
    }
    // Codes 0 and 200 have no name and are reported as unknown; the others are named in the error
    // but not supported as members.
    for (const auto& [type, name] : std::vector<std::pair<uint8_t, std::string>>{{0, "unknown"},
                                                                                 {3, "Char"},
                                                                                 {5, "Decimal"},
                                                                                 {12, "TimeSpan"},
                                                                                 {13, "DateTime"},
                                                                                 {17, "Null"},
                                                                                 {18, "String"},
                                                                                 {200, "unknown"}}) {
        Stream s;
        s.members[0].primitiveType = type;
        add("unsupported primitive type", s,
            "member 'money' has unsupported primitive type " + std::to_string(type) + " (" + name + ")");
    }
    {
        Stream s;
        s.end = {};
        add("no MessageEnd", s, "truncated stream: missing MessageEnd");
        s.end = {0x0A};
        add("another record instead of MessageEnd", s,
            "expected MessageEnd (record type 11), found record type 10");
        // The error counts what follows the first 0x0B, so a second MessageEnd is just another
        // trailing byte.
        s.end = {0x0B, 0x00};
        add("a byte after MessageEnd", s, "1 trailing bytes after MessageEnd");
        s.end = {0x0B, 0x0B, 0x0B};
        add("bytes after MessageEnd", s, "2 trailing bytes after MessageEnd");
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NrbfReadResult result = ReadNrbf(c.bytes);
        EXPECT_FALSE(result.record.has_value());
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << "error was: " << result.error;
    }
}

TEST(Nrbf, EveryTruncationIsRejectedWithoutReadingPastTheEnd) {
    Stream twoLibraries;
    // A name of 200 bytes has a two-byte length prefix, so one of the cuts falls between those two
    // bytes.
    twoLibraries.libraries = {{3, "First"}, {4, std::string(200, 'x')}};
    twoLibraries.classLibraryId = 4;
    for (const NrbfBytes& full : {WriteNrbf(GameData(7.5f, 1.f, 0.f)), twoLibraries.Build()}) {
        // The uncut stream must be readable first; otherwise its prefixes could be refused for an
        // unrelated reason.
        ASSERT_TRUE(ReadNrbf(full));
        for (std::size_t length = 0; length < full.size(); ++length) {
            SCOPED_TRACE(length);
            // A buffer of exactly this size: the address sanitizer catches any read past it.
            const NrbfBytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
            const NrbfReadResult result = ReadNrbf(prefix);
            EXPECT_FALSE(result.record.has_value());
            // Cut inside the member list, the declared count is what no longer fits.
            const bool named = result.error.find("truncated stream") != std::string::npos ||
                               result.error.find("bytes left could hold") != std::string::npos;
            EXPECT_TRUE(named) << result.error;
        }
    }
}

TEST(Nrbf, CorruptingAnySingleByteNeverCrashes) {
    const NrbfBytes full = WriteNrbf(GameData(7.5f, 1.f, 0.f));
    int rejected = 0;
    for (std::size_t at = 0; at < full.size(); ++at) {
        // 0x0B is both the MessageEnd record and the code for Single, 0x7F is the longest one-byte
        // length, and 0x80 and 0xFF make a length prefix run on into the next byte.
        for (const uint8_t value : {0x00, 0x07, 0x0B, 0x7F, 0x80, 0xFF}) {
            NrbfBytes bytes = full;
            bytes[at] = value;
            const NrbfReadResult result = ReadNrbf(bytes);
            // Some changes leave a readable stream, for instance one with a different money value,
            // so acceptance is allowed. What must hold is that there is either a record or an
            // error text, not both and not neither.
            EXPECT_EQ(result.record.has_value(), result.error.empty());
            if (!result) ++rejected;
        }
    }
    EXPECT_GT(rejected, 0);
}
