#pragma once

#include "Plinth/unistring.h"

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace Vireo {

// A key of the engine's keyed storage: a byte string made of parts, compared
// bytewise. Integer parts are big-endian (signed ones with the sign bit
// flipped), so keys order as their numbers do; a serial part is a length
// byte followed by that many big-endian bytes.
class HBAbstractKey {
public:
    HBAbstractKey() = default;
    explicit HBAbstractKey(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    static HBAbstractKey Byte(uint8_t v);
    static HBAbstractKey Int16(int16_t v);
    static HBAbstractKey Int32(int32_t v);
    static HBAbstractKey UInt32(uint32_t v);
    static HBAbstractKey Int64(int64_t v);
    static HBAbstractKey Serial(uint64_t v);
    // A text part: its UTF-8 bytes and a terminating zero.
    static HBAbstractKey Text(const unistring& v);

    HBAbstractKey& Append(const HBAbstractKey& k);
    HBAbstractKey& AppendByte(uint8_t v) { return Append(Byte(v)); }
    HBAbstractKey& AppendInt16(int16_t v) { return Append(Int16(v)); }
    HBAbstractKey& AppendInt32(int32_t v) { return Append(Int32(v)); }
    HBAbstractKey& AppendSerial(uint64_t v) { return Append(Serial(v)); }
    friend HBAbstractKey operator+(HBAbstractKey a, const HBAbstractKey& b) { return a.Append(b); }

    // The value of a key that is one serial part (0 when it is not).
    uint64_t GetSerialKeyValue() const;
    void SetSerialKeyValue(uint64_t v) { *this = Serial(v); }
    bool IsSerial() const;

    bool IsNull() const { return m_bytes.empty(); }
    bool StartsWith(const HBAbstractKey& prefix) const;
    size_t Length() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    // The bytes after a prefix of this key.
    HBAbstractKey Suffix(size_t from) const;
    // The first part: a serial part with its length byte, else one byte.
    HBAbstractKey FirstPart() const;
    // The smallest key greater than every key starting with this one
    // (empty when there is none).
    std::vector<uint8_t> PrefixEnd() const;

    int Compare(const HBAbstractKey& o) const;
    friend bool operator==(const HBAbstractKey& a, const HBAbstractKey& b) { return a.m_bytes == b.m_bytes; }
    friend std::strong_ordering operator<=>(const HBAbstractKey& a, const HBAbstractKey& b) { return a.Compare(b) <=> 0; }

    // Hexadecimal text of the bytes, and back.
    unistring InternalKeyToText() const;
    static HBAbstractKey TextToInternalKey(const unistring& text);

private:
    std::vector<uint8_t> m_bytes;
};

// A key holding one serial number of at most N-1 value bytes (N 5 for
// tables, layouts and scripts, 7 for catalogue members, 9 for rows).
template <int N>
class HBSerialKey : public HBAbstractKey {
    static_assert(N >= 2 && N <= 9);

public:
    HBSerialKey() = default;
    explicit HBSerialKey(uint64_t v) : HBAbstractKey(Serial(v)) {}
    HBSerialKey(const HBAbstractKey& k) : HBAbstractKey(k) {}
    uint64_t Value() const { return GetSerialKeyValue(); }
};

// Keys with fixed meanings.
extern const HBAbstractKey KNull;    // none
extern const HBAbstractKey KUnknown; // nothing chosen, no member
extern const HBAbstractKey KIndex;   // the full-access privilege set
extern const HBAbstractKey KOne;

// One-byte keys of the stored status and of application records.
extern const HBAbstractKey KStatus;
extern const HBAbstractKey KVersion;
extern const HBAbstractKey KPageFormat;
extern const HBAbstractKey KPrintSettings;
extern const HBAbstractKey KProfile;
extern const HBAbstractKey KProfileExtended;
extern const HBAbstractKey KLastViewOrdering;
extern const HBAbstractKey KDescription;
// Under KStatus: the windows' layout-mode state (grid and guides).
extern const HBAbstractKey KState;
// Under the status: the host and name a downloaded copy of a hosted file
// came from ("host:port/name"), UTF-8; empty or absent for other files.
extern const HBAbstractKey KHostedTag;
// Binary values stored on their own (DBBinaryData::Save), by serial key.
extern const HBAbstractKey KBinaryData;
// What a field keeps with its definition (DBField::GetMemberData).
extern const HBAbstractKey KAutoValue;
extern const HBAbstractKey KMessage;
extern const HBAbstractKey KMinValue;
extern const HBAbstractKey KMaxValue;
extern const HBAbstractKey KLookupValue;
extern const HBAbstractKey KBaseDirectories;
extern const HBAbstractKey KItems;
extern const HBAbstractKey KTemp;
extern const HBAbstractKey KLayoutDefs;
extern const HBAbstractKey KScriptDefs;
extern const HBAbstractKey KMenuDefs;
extern const HBAbstractKey KThemeDefs;
extern const HBAbstractKey KLocalToFile;
// Client user data under the status: finds' request sets and their
// serial counter.
extern const HBAbstractKey KClientUserData;
extern const HBAbstractKey KRequests;
extern const HBAbstractKey KSerNum;
// An account's saved finds: their names, count, orders and request sets.
extern const HBAbstractKey KType;
extern const HBAbstractKey KCount;
extern const HBAbstractKey KDefaults;
extern const HBAbstractKey KSavedFinds;
extern const HBAbstractKey KCustomList;
extern const HBAbstractKey KNameList;
extern const HBAbstractKey KClientUserDataRequests;
// A file's spelling settings, under the status.
extern const HBAbstractKey KSSpellOptions;
// Keys of the older layout records that the conversion of older files
// reads: a layout's object list, text attributes, conditional formats and
// index lists, a catalogue member's name and flags, and the relationship
// graph's object list.
extern const HBAbstractKey KList;
extern const HBAbstractKey KFormat;
extern const HBAbstractKey KCFConditions;
extern const HBAbstractKey KTabOrder;
extern const HBAbstractKey KSortOrder;
extern const HBAbstractKey KScriptTriggers;
extern const HBAbstractKey KName;
extern const HBAbstractKey KTableAliasCatalog;
extern const HBAbstractKey KMemberFlags;
extern const HBAbstractKey KPrivateMemberFlags;
extern const HBAbstractKey KAuthFileCatalog;

}
