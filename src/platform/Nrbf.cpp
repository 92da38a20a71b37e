/*
 * Writes and reads a binary stream that holds one class record whose members are all primitive
 * values. WriteNrbf checks the record and lays it out through Writer; ReadNrbf runs ReadStream
 * over a Reader, which walks the same layout in the same order: header, libraries, class name and
 * members, types, library id, values, end mark. The reader is strict and stops at the first thing
 * it doesn't expect, with a message that says what and where. Writer reports bad input by
 * throwing, Reader by returning false and keeping the message. The type codes in NrbfTypeOf,
 * IsSupportedPrimitive and Reader::Value have to agree.
 */
#include "platform/Nrbf.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>

#include "platform/BitCast.h"
#include "platform/Utf8.h"

namespace engine {
namespace {

// Record types (RecordTypeEnumeration).
constexpr uint8_t kSerializedStreamHeader = 0;
// Together with the header these are the record types ReadStream accepts; the others are known by
// name only, for error messages.
constexpr uint8_t kClassWithMembersAndTypes = 5;
constexpr uint8_t kMessageEnd = 11;
constexpr uint8_t kBinaryLibrary = 12;

// BinaryTypeEnumeration.
constexpr uint8_t kBinaryTypePrimitive = 0;

// The ids our own writer uses.
constexpr int32_t kWriterObjectId = 1;
// The reader takes in the header id but doesn't check it.
constexpr int32_t kWriterHeaderId = -1;
// Has to be positive and differ from the object id, or ReadStream would refuse our own output.
constexpr int32_t kWriterLibraryId = 2;

// Per member the smallest possible footprint: a one-byte name length, its binary type, its
// primitive type and a one-byte value. Bounds the member count before anything is allocated.
constexpr std::size_t kMinBytesPerMember = 4;

// Serves error messages only, so a code without a name, such as 18, is reported as unknown instead
// of failing.
const char* RecordTypeName(uint8_t type) {
    switch (type) {
        case 0:
            return "SerializedStreamHeader";
        case 1:
            return "ClassWithId";
        case 2:
            return "SystemClassWithMembers";
        case 3:
            return "ClassWithMembers";
        case 4:
            return "SystemClassWithMembersAndTypes";
        case 5:
            return "ClassWithMembersAndTypes";
        case 6:
            return "BinaryObjectString";
        case 7:
            return "BinaryArray";
        case 8:
            return "MemberPrimitiveTyped";
        case 9:
            return "MemberReference";
        case 10:
            return "ObjectNull";
        case 11:
            return "MessageEnd";
        case 12:
            return "BinaryLibrary";
        case 13:
            return "ObjectNullMultiple256";
        case 14:
            return "ObjectNullMultiple";
        case 15:
            return "ArraySinglePrimitive";
        case 16:
            return "ArraySingleObject";
        case 17:
            return "ArraySingleString";
        case 21:
            return "MethodCall";
        case 22:
            return "MethodReturn";
        default:
            return "unknown";
    }
}

const char* BinaryTypeName(uint8_t type) {
    switch (type) {
        case 0:
            return "Primitive";
        case 1:
            return "String";
        case 2:
            return "Object";
        case 3:
            return "SystemClass";
        case 4:
            return "Class";
        case 5:
            return "ObjectArray";
        case 6:
            return "StringArray";
        case 7:
            return "PrimitiveArray";
        default:
            return "unknown";
    }
}

const char* PrimitiveTypeName(uint8_t type) {
    switch (type) {
        case 1:
            return "Boolean";
        case 2:
            return "Byte";
        case 3:
            return "Char";
        case 5:
            return "Decimal";
        case 6:
            return "Double";
        case 7:
            return "Int16";
        case 8:
            return "Int32";
        case 9:
            return "Int64";
        case 10:
            return "SByte";
        case 11:
            return "Single";
        case 12:
            return "TimeSpan";
        case 13:
            return "DateTime";
        case 14:
            return "UInt16";
        case 15:
            return "UInt32";
        case 16:
            return "UInt64";
        case 17:
            return "Null";
        case 18:
            return "String";
        default:
            return "unknown";
    }
}

// This list has to match the cases of Reader::Value. Types such as Char, Decimal and DateTime have
// names above but are refused here, before any value is read.
bool IsSupportedPrimitive(uint8_t type) {
    switch (type) {
        case 1:
        case 2:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 14:
        case 15:
        case 16:
            return true;
        default:
            return false;
    }
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// ---- writing ------------------------------------------------------------------------------

class Writer {
public:
    std::vector<uint8_t> bytes;

    void U8(uint8_t v) { bytes.push_back(v); }
    // Writes the lowest byte first by shifting, so the result doesn't depend on the byte order of
    // the machine: an int32_t of 258 becomes 02 01 00 00. The unsigned copy makes negative numbers
    // come out as their two's complement bits, so -1 is FF FF FF FF.
    template <class T>
    void Le(T v) {
        using U = std::make_unsigned_t<T>;
        const auto u = static_cast<U>(v);
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    // Both checks come before the first byte is appended, so a refused string leaves the output as
    // it was. The argument what only names the string in the message.
    void Str(std::string_view s, std::string_view what) {
        if (s.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
            throw std::invalid_argument("NRBF: " + std::string(what) + " is longer than the format allows");
        if (!IsValidUtf8(s))
            throw std::invalid_argument("NRBF: " + std::string(what) + " is not valid UTF-8");
        // The length counts bytes, not characters, and goes out seven bits at a time, lowest
        // first, with the high bit set while more follow. 300 is 2 * 128 + 44, so it becomes AC
        // 02. The loop body runs at least once, which gives an empty string its single 00 byte.
        auto length = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            bytes.push_back(b);
        } while (length);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void Value(const NrbfValue& value) {
        // The type held by the variant decides the width written. bool needs its own branch
        // because make_unsigned has no form for it, and float and double go out as their bit
        // patterns, so NaN and -0 survive the trip.
        std::visit(
            [this](auto v) {
                using T = decltype(v);
                if constexpr (std::is_same_v<T, bool>)
                    U8(v ? 1 : 0);
                else if constexpr (std::is_same_v<T, float>)
                    Le(BitCast<uint32_t>(v));
                else if constexpr (std::is_same_v<T, double>)
                    Le(BitCast<uint64_t>(v));
                else
                    Le(v);
            },
            value);
    }
};

// ---- reading ------------------------------------------------------------------------------

class Reader {
public:
    // Only a view is kept: the caller's bytes must outlive the Reader.
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return pos_; }
    // pos_ moves forward only after Need has agreed, so it never passes the end and this
    // subtraction can't wrap.
    std::size_t Left() const { return bytes_.size() - pos_; }
    const std::string& Error() const { return error_; }

    // The first message wins, because later failures tend to follow from it. Returning false lets
    // callers fail and return in one statement.
    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    bool FailAt(std::size_t offset, std::string_view message) {
        return Fail(std::string(message) + " at offset " + std::to_string(offset));
    }

    bool U8(uint8_t& out, std::string_view what) {
        if (!Need(1, what)) return false;
        out = bytes_[pos_++];
        return true;
    }
    // Either the whole number is there and gets consumed, or nothing is: on failure pos_ and out
    // stay as they were. Mirrors Writer's Le.
    template <class T>
    bool Le(T& out, std::string_view what) {
        if (!Need(sizeof(T), what)) return false;
        std::make_unsigned_t<T> u = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            u |= static_cast<decltype(u)>(bytes_[pos_ + i]) << (8 * i);
        pos_ += sizeof(T);
        out = static_cast<T>(u);
        return true;
    }

    bool Str(std::string& out, std::string_view what) {
        const std::size_t start = pos_;
        uint32_t length = 0;
        // Reads the prefix that Writer's Str produces. Five groups of seven bits cover 32 bits, so
        // a fifth byte that still announces another one ends in the error below.
        for (int i = 0;; ++i) {
            if (i == 5)
                return FailAt(start, "length prefix of " + std::string(what) + " is longer than 5 bytes");
            uint8_t b;
            if (!U8(b, "length prefix of " + std::string(what))) return false;
            // The fifth byte carries bits 28..34: only 28..30 fit a non-negative 32-bit length.
            if (i == 4 && (b & 0x80) == 0 && b > 0x07)
                return FailAt(start, "length of " + std::string(what) + " is negative or too large");
            // For AC 02 the first byte gives 44 and the second adds 2 << 7, which is 256, for a
            // length of 300.
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        // Checked before the string is assigned, so a damaged length can't ask for memory beyond
        // what the input holds.
        if (!Need(length, what)) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        // pos_ is moved only after this check, so the offset reported is where the text begins.
        if (!IsValidUtf8(out)) return FailAt(pos_, std::string(what) + " is not valid UTF-8");
        pos_ += length;
        return true;
    }

    // The type code picks which alternative out will hold. emplace names it outright, so a Byte
    // stays a uint8_t and NrbfTypeOf later gives back the type that was read.
    bool Value(uint8_t type, NrbfValue& out, std::string_view what) {
        switch (type) {
            case 1: {
                uint8_t v;
                if (!U8(v, what)) return false;
                // Any byte other than 0 reads as true; written again it becomes 1.
                out.emplace<bool>(v != 0);
                return true;
            }
            case 2:
                return Read<uint8_t>(out, what);
            case 6: {
                uint64_t bits;
                if (!Le(bits, what)) return false;
                out.emplace<double>(BitCast<double>(bits));
                return true;
            }
            case 7:
                return Read<int16_t>(out, what);
            case 8:
                return Read<int32_t>(out, what);
            case 9:
                return Read<int64_t>(out, what);
            case 10:
                return Read<int8_t>(out, what);
            case 11: {
                uint32_t bits;
                if (!Le(bits, what)) return false;
                out.emplace<float>(BitCast<float>(bits));
                return true;
            }
            case 14:
                return Read<uint16_t>(out, what);
            case 15:
                return Read<uint32_t>(out, what);
            case 16:
                return Read<uint64_t>(out, what);
            default:
                // ReadStream has already refused such types through IsSupportedPrimitive, with the
                // member's name and offset, so this is reached only if the two lists drift apart.
                return Fail("unsupported primitive type " + std::to_string(type));
        }
    }

private:
    template <class T>
    bool Read(NrbfValue& out, std::string_view what) {
        T v;
        if (!Le(v, what)) return false;
        out.emplace<T>(v);
        return true;
    }

    // Compares the count with what is left instead of adding it to pos_, so a huge count can't
    // overflow the sum.
    bool Need(std::size_t count, std::string_view what) {
        if (count <= Left()) return true;
        return Fail("truncated stream: " + std::string(what) + " needs " + std::to_string(count) +
                    " bytes at offset " + std::to_string(pos_) + ", " + std::to_string(Left()) + " left");
    }

    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::string error_;
};

struct Library {
    int32_t id;
    std::string name;
};

// Takes the stream apart strictly front to back. Offsets are saved before a field is read, so that
// messages point at its first byte. On failure record may be partly filled, and ReadNrbf then
// drops it.
bool ReadStream(Reader& in, NrbfClassRecord& record) {
    // Header.
    uint8_t type;
    if (!in.U8(type, "record type")) return false;
    if (type != kSerializedStreamHeader)
        return in.FailAt(0, "expected SerializedStreamHeader (record type 0), found record type " +
                                std::to_string(type) + " (" + RecordTypeName(type) + ")");
    int32_t rootId, headerId, major, minor;
    // The fields are read from left to right and the first failure stops the chain, so this order
    // is the layout of the header.
    if (!in.Le(rootId, "RootId") || !in.Le(headerId, "HeaderId") || !in.Le(major, "MajorVersion") ||
        !in.Le(minor, "MinorVersion"))
        return false;
    // The major version sits at offset 9, after the one-byte record type and two four-byte ids.
    if (major != 1 || minor != 0)
        return in.FailAt(9,
                         "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));

    // Libraries, then the class record.
    std::vector<Library> libraries;
    // Runs until the class record turns up. A stream without libraries gets through here but fails
    // later, when the class names a library that was never listed.
    for (;;) {
        const std::size_t at = in.Offset();
        if (!in.U8(type, "record type")) return false;
        if (type == kClassWithMembersAndTypes) break;
        if (type != kBinaryLibrary)
            return in.FailAt(at, "unexpected record type " + std::to_string(type) + " (" +
                                     RecordTypeName(type) +
                                     "), expected BinaryLibrary or ClassWithMembersAndTypes");
        Library library;
        const std::size_t idAt = in.Offset();
        if (!in.Le(library.id, "LibraryId")) return false;
        if (library.id <= 0)
            return in.FailAt(idAt, "library id " + std::to_string(library.id) + " is not positive");
        for (const Library& seen : libraries)
            if (seen.id == library.id) return in.FailAt(idAt, "duplicate id " + std::to_string(library.id));
        if (!in.Str(library.name, "LibraryName")) return false;
        libraries.push_back(std::move(library));
    }

    // ClassInfo.
    const std::size_t objectIdAt = in.Offset();
    int32_t objectId;
    if (!in.Le(objectId, "ObjectId")) return false;
    if (objectId == 0) return in.FailAt(objectIdAt, "object id 0 is not an object");
    // The header says which object is the root, and with only one object in the stream it has to
    // be this one.
    if (objectId != rootId)
        return in.FailAt(objectIdAt, "object id " + std::to_string(objectId) +
                                         " is not the header's root id " + std::to_string(rootId));
    // Objects and libraries share one set of ids, so the class may not reuse a library's.
    for (const Library& seen : libraries)
        if (seen.id == objectId) return in.FailAt(objectIdAt, "duplicate id " + std::to_string(objectId));
    if (!in.Str(record.className, "class name")) return false;

    const std::size_t countAt = in.Offset();
    int32_t memberCount;
    if (!in.Le(memberCount, "MemberCount")) return false;
    if (memberCount < 0)
        return in.FailAt(countAt, "member count " + std::to_string(memberCount) + " is negative");
    // With 100 bytes left at most 25 members could fit, so a count of 1000 is refused before the
    // resize below. Dividing the bytes left, rather than multiplying the count, keeps the
    // arithmetic from overflowing.
    if (static_cast<std::size_t>(memberCount) > in.Left() / kMinBytesPerMember)
        return in.FailAt(countAt, "member count " + std::to_string(memberCount) + " is more than the " +
                                      std::to_string(in.Left()) + " bytes left could hold");
    const auto count = static_cast<std::size_t>(memberCount);

    record.members.resize(count);
    // Holds views into the name strings of record.members. The resize above has to come first and
    // the vector must not grow while the set is in use, or the views would dangle.
    std::unordered_set<std::string_view> names;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = in.Offset();
        if (!in.Str(record.members[i].name, "member name")) return false;
        if (!names.insert(record.members[i].name).second)
            return in.FailAt(at, "duplicate member name " + Quoted(record.members[i].name));
    }

    // MemberTypeInfo: all binary types first, then the additional info (one primitive type each).
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = in.Offset();
        uint8_t binaryType;
        if (!in.U8(binaryType, "binary type")) return false;
        if (binaryType != kBinaryTypePrimitive)
            return in.FailAt(at, "member " + Quoted(record.members[i].name) + " has binary type " +
                                     std::to_string(binaryType) + " (" + BinaryTypeName(binaryType) +
                                     "); only Primitive members are supported");
    }
    // Kept aside because the values come only after all the types and the library id.
    std::vector<uint8_t> primitiveTypes(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = in.Offset();
        if (!in.U8(primitiveTypes[i], "primitive type")) return false;
        if (!IsSupportedPrimitive(primitiveTypes[i]))
            return in.FailAt(at, "member " + Quoted(record.members[i].name) +
                                     " has unsupported primitive type " + std::to_string(primitiveTypes[i]) +
                                     " (" + PrimitiveTypeName(primitiveTypes[i]) + ")");
    }

    const std::size_t libraryIdAt = in.Offset();
    int32_t libraryId;
    if (!in.Le(libraryId, "class LibraryId")) return false;
    // Looks only among the libraries read so far, which is all of them, since none may follow the
    // class record.
    const auto library = std::find_if(libraries.begin(), libraries.end(),
                                      [libraryId](const Library& l) { return l.id == libraryId; });
    if (library == libraries.end())
        return in.FailAt(libraryIdAt, "class library id " + std::to_string(libraryId) +
                                          " names no BinaryLibrary record before it");
    // Only the class's own library is kept; the others have been checked and are dropped.
    record.libraryName = library->name;

    // Values, bare, in member order.
    for (std::size_t i = 0; i < count; ++i)
        if (!in.Value(primitiveTypes[i], record.members[i].value,
                      "value of member " + Quoted(record.members[i].name)))
            return false;

    const std::size_t endAt = in.Offset();
    // Tested separately so that a stream cut off just before its end mark gets a message saying
    // so.
    if (in.Left() == 0) return in.FailAt(endAt, "truncated stream: missing MessageEnd");
    // The result can be ignored: the check above makes sure that a byte is left.
    in.U8(type, "record type");
    if (type != kMessageEnd)
        return in.FailAt(endAt, "expected MessageEnd (record type 11), found record type " +
                                    std::to_string(type) + " (" + RecordTypeName(type) + ")");
    // The data file holds one stream and nothing else: anything after it means a damaged file.
    if (in.Left() != 0)
        return in.FailAt(in.Offset(), std::to_string(in.Left()) + " trailing bytes after MessageEnd");
    return true;
}

}  // namespace

// The visitor takes its argument by value, so T is the plain type without const or a reference.
// Whatever no branch names ends up as Double, so a type added to NrbfValue needs a branch of its
// own here.
NrbfPrimitiveType NrbfTypeOf(const NrbfValue& value) {
    return std::visit(
        [](auto v) {
            using T = decltype(v);
            if constexpr (std::is_same_v<T, bool>)
                return NrbfPrimitiveType::Boolean;
            else if constexpr (std::is_same_v<T, uint8_t>)
                return NrbfPrimitiveType::Byte;
            else if constexpr (std::is_same_v<T, int8_t>)
                return NrbfPrimitiveType::SByte;
            else if constexpr (std::is_same_v<T, int16_t>)
                return NrbfPrimitiveType::Int16;
            else if constexpr (std::is_same_v<T, uint16_t>)
                return NrbfPrimitiveType::UInt16;
            else if constexpr (std::is_same_v<T, int32_t>)
                return NrbfPrimitiveType::Int32;
            else if constexpr (std::is_same_v<T, uint32_t>)
                return NrbfPrimitiveType::UInt32;
            else if constexpr (std::is_same_v<T, int64_t>)
                return NrbfPrimitiveType::Int64;
            else if constexpr (std::is_same_v<T, uint64_t>)
                return NrbfPrimitiveType::UInt64;
            else if constexpr (std::is_same_v<T, float>)
                return NrbfPrimitiveType::Single;
            else
                return NrbfPrimitiveType::Double;
        },
        value);
}

// Searches in member order and needs an exact match. The pointer leads into members, so it holds
// only until that vector is changed.
const NrbfMember* NrbfClassRecord::Find(std::string_view name) const {
    for (const NrbfMember& member : members)
        if (member.name == name) return &member;
    return nullptr;
}

// Throws std::invalid_argument for a record the reader would refuse: duplicate names, or names
// that are too long or not valid UTF-8. The bytes are built in a local Writer, so a throw leaves
// no partial result behind.
std::vector<uint8_t> WriteNrbf(const NrbfClassRecord& record) {
    // The count is stored as an int32_t, so the cast further down relies on this limit.
    if (record.members.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        throw std::invalid_argument("NRBF: too many members");
    std::unordered_set<std::string_view> names;
    for (const NrbfMember& member : record.members)
        if (!names.insert(member.name).second)
            throw std::invalid_argument("NRBF: duplicate member name " + Quoted(member.name));

    Writer out;
    out.U8(kSerializedStreamHeader);
    out.Le<int32_t>(kWriterObjectId);  // root id
    out.Le<int32_t>(kWriterHeaderId);
    out.Le<int32_t>(1);  // major version
    out.Le<int32_t>(0);  // minor version

    out.U8(kBinaryLibrary);
    out.Le<int32_t>(kWriterLibraryId);
    out.Str(record.libraryName, "library name");

    // From here on the order mirrors ReadStream: object id, class name, count, all names, all
    // binary types, all primitive types, library id, then the values. Changing one side means
    // changing the other.
    out.U8(kClassWithMembersAndTypes);
    out.Le<int32_t>(kWriterObjectId);
    out.Str(record.className, "class name");
    out.Le<int32_t>(static_cast<int32_t>(record.members.size()));
    for (const NrbfMember& member : record.members) out.Str(member.name, "member name");
    for (std::size_t i = 0; i < record.members.size(); ++i) out.U8(kBinaryTypePrimitive);
    // The enum's numeric value is itself the code in the stream, so the numbers of
    // NrbfPrimitiveType must be the ones Reader::Value switches on.
    for (const NrbfMember& member : record.members) out.U8(static_cast<uint8_t>(NrbfTypeOf(member.value)));
    out.Le<int32_t>(kWriterLibraryId);

    // Values carry no tag or length of their own; the reader finds them by the types listed
    // before.
    for (const NrbfMember& member : record.members) out.Value(member.value);
    out.U8(kMessageEnd);
    // bytes is a member of a local object, which a return statement would copy, so the move is
    // spelled out.
    return std::move(out.bytes);
}

// Malformed input comes back as an empty record with an error text, and success as a record with
// an empty text.
NrbfReadResult ReadNrbf(std::span<const uint8_t> bytes) {
    Reader in(bytes);
    NrbfClassRecord record;
    if (!ReadStream(in, record)) return {std::nullopt, "NRBF: " + in.Error()};
    return {std::move(record), {}};
}

}  // namespace engine
