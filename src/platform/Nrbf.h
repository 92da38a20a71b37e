#pragma once
// MS-NRBF, the binary object format of the game data file, for the one shape the game stores:
// a stream header, one or more library records, one class record whose members are all
// primitives, their values, and the message end.
//
// The writer always emits the same records: header (root id 1, header id -1, version 1.0),
// library id 2, class object id 1, then the members and MessageEnd. The reader takes any
// well-formed stream of that shape (any library name, any consistent ids) and rejects
// everything else with a reason. The stream is untrusted: every length and count is checked
// against the bytes left before it is used.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The primitive types supported as member values (values as in the format's enumeration).
enum class NrbfPrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// The C++ type of a value names its primitive type (float is Single, the game's type).
using NrbfValue = std::variant<bool, uint8_t, int8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t,
                               float, double>;

NrbfPrimitiveType NrbfTypeOf(const NrbfValue& value);

struct NrbfMember {
    std::string name;
    NrbfValue value;
};

struct NrbfClassRecord {
    // The library that declares the class (the game's writer uses one fixed name).
    std::string libraryName;
    std::string className;
    // In stream order; names are unique.
    std::vector<NrbfMember> members;

    const NrbfMember* Find(std::string_view name) const;
    // The member's value if it is present and of exactly type T.
    template <class T>
    std::optional<T> Get(std::string_view name) const {
        const NrbfMember* member = Find(name);
        if (!member) return std::nullopt;
        if (const T* value = std::get_if<T>(&member->value)) return *value;
        return std::nullopt;
    }
};

struct NrbfReadResult {
    std::optional<NrbfClassRecord> record;
    // Why the stream was rejected, with the byte offset; empty on success.
    std::string error;

    explicit operator bool() const { return record.has_value(); }
};

// Throws std::invalid_argument for names that could not be read back (not UTF-8, longer than
// the format allows, or a member name used twice).
std::vector<uint8_t> WriteNrbf(const NrbfClassRecord& record);

// Accepted: header (version 1.0), then BinaryLibrary records with positive, distinct ids, then
// one ClassWithMembersAndTypes whose object id equals the header's root id, is not 0 and
// differs from every library id, whose members are all Primitive of a supported type and
// have distinct UTF-8 names, and whose library id names a library read before it; then the
// values, then MessageEnd as the last byte. Anything else, including bytes after MessageEnd,
// is rejected.
NrbfReadResult ReadNrbf(std::span<const uint8_t> bytes);

}  // namespace engine
