#pragma once

#include "Stratum/DBError.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vireo {

class DBFile;

// Keys of the engine's catalogues (the catalogue key of DBCatalog).
namespace DBCatalogKeys {
extern const HBAbstractKey kTables;
extern const HBAbstractKey kTableAliases;
extern const HBAbstractKey kRelationships;
extern const HBAbstractKey kValueLists;
extern const HBAbstractKey kPrivileges;
extern const HBAbstractKey kCustomFunctions;
extern const HBAbstractKey kFileReferences;
extern const HBAbstractKey kFonts;
// The accounts' own data (the accounts themselves are not a catalogue).
extern const HBAbstractKey kAccounts;
// The field catalogue of one base table.
HBAbstractKey Fields(uint64_t table);
}

// A stored list of named members: the common part of every catalogue. The
// members, their names, flags and order live in the file's table "member";
// data stored with a member lives in the keyed storage below the member.
class DBCatalogCommon {
public:
    DBCatalogCommon(DBFile& file, HBAbstractKey catalogKey);
    virtual ~DBCatalogCommon() = default;

    DBFile& GetFile() const { return *m_file; }
    const HBAbstractKey& GetCatalogKey() const { return m_key; }

    // Changes with every change of the catalogue (members, names, data).
    uint32_t GetModCount() const;

    // Changes are written at once in direct mode; otherwise Open starts an
    // edit that Commit keeps and Abort drops (edits of several catalogues
    // nest: the last opened is committed first).
    DBError Open(bool exclusive = false);
    DBError Commit(bool validate = false);
    void Abort();
    bool IsOpen() const { return m_open; }
    // True once the open edit changed anything.
    bool HasUncommittedChanges() const { return m_open && m_changed; }
    bool IsDirectMode() const { return m_direct; }
    void SetDirectMode(bool direct) { m_direct = direct; }

    // Member data under a key; 16-bit values are big-endian.
    DBError GetMemberData(const HBAbstractKey& member, const HBAbstractKey& dataKey, std::vector<uint8_t>& out) const;
    DBError SetMemberData(const HBAbstractKey& member, const HBAbstractKey& dataKey, const std::vector<uint8_t>& data);
    DBError GetMemberDataSwapped(const HBAbstractKey& member, const HBAbstractKey& dataKey, int16_t& v) const;
    DBError SetMemberDataSwapped(const HBAbstractKey& member, const HBAbstractKey& dataKey, int16_t v);
    DBError GetMemberDataSwapped(const HBAbstractKey& member, const HBAbstractKey& dataKey, uint8_t& v) const;
    DBError SetMemberDataSwapped(const HBAbstractKey& member, const HBAbstractKey& dataKey, uint8_t v);
    // One byte of the catalogue's own data; writing 0 removes it.
    DBError GetMemberDataSwapped(const HBAbstractKey& dataKey, uint8_t& v) const;
    DBError SetMemberDataSwapped(const HBAbstractKey& dataKey, uint8_t v);
    // The ordering last chosen by the user (byte under KLastViewOrdering:
    // the ordering, 0x80 when descending); by creation ascending when none.
    void GetStoredViewOrdering(int16_t& ordering, bool& ascending) const;
    // The key below which a member's data lives.
    HBAbstractKey MemberStorageKey(const HBAbstractKey& member) const;

protected:
    DBError Changed();
    DBError Writable() const;

private:
    DBFile* m_file;
    HBAbstractKey m_key;
    bool m_open = false;
    bool m_changed = false;
    bool m_direct = true;
};

class DBCatalog : public DBCatalogCommon {
public:
    // 1 creation order, 2 name, 3 kind (flags, then name), 4 the user's
    // custom order, 5 last modified.
    enum OrderingID : int16_t { kByCreation = 1, kByName = 2, kByKind = 3, kByCustomOrder = 4, kByModified = 5 };

    using DBCatalogCommon::DBCatalogCommon;

    class DBMemberIterator {
    public:
        DBMemberIterator(const DBCatalog& catalog, int16_t ordering, bool descending = false);
        int16_t GetOrdering() const { return m_ordering; }
        void Reset() { m_index = 0; }
        // Steps to the next (previous) member; false past the end.
        bool Next(HBAbstractKey& key);
        bool Prev(HBAbstractKey& key);
        bool Get(HBAbstractKey& key) const;
        HBAbstractKey GetCurrentMember() const;
        // Members count from 1.
        HBAbstractKey GetIndexedMember(int32_t index) const;
        HBAbstractKey GetKeyByIndex(int32_t index) const { return GetIndexedMember(index); }
        // The member's index, 0 when it is not listed.
        int32_t GetIndexByKey(const HBAbstractKey& key) const;
        // The member's place in the custom order (from 1), 0 when none.
        int32_t GetTrueIndexFromIndex(int32_t index) const;
        int32_t GetCount() const { return int32_t(m_keys.size()); }
        int32_t GetNumberAccessible() const { return GetCount(); }
        int32_t GetIndex() const { return m_index; }
        // False once the catalogue changed after the iterator was made.
        bool IsPositionValid() const;

    private:
        const DBCatalog* m_catalog;
        int16_t m_ordering;
        bool m_descending;
        uint32_t m_modCount;
        // The file's change stamp when the catalogue was last seen unchanged.
        mutable int64_t m_fileStamp;
        std::vector<HBAbstractKey> m_keys;
        // Built at the second lookup: one lookup reads the keys once.
        mutable std::vector<std::pair<HBAbstractKey, int32_t>> m_byKey;
        mutable int m_lookups = 0;
        int32_t m_index = 0;
    };

    std::unique_ptr<DBMemberIterator> MakeIterator(int16_t ordering, bool descending = false) const;
    int32_t GetMemberCount(bool includeHidden = false) const;
    bool MemberExists(const HBAbstractKey& member) const;
    // The member of that name (case-insensitive), or KUnknown. found, when
    // given, is called with the member while the read that found it is
    // still open: what it reads comes from the same version of the file,
    // without a read of its own.
    HBAbstractKey FindByName(
        const unistring& name, const std::function<void(const HBAbstractKey&)>& found = nullptr) const;

    DBError CreateMember(const unistring& name, HBAbstractKey& out, uint32_t flags = 0);
    DBError DeleteMember(const HBAbstractKey& member);
    DBError GetMemberName(const HBAbstractKey& member, unistring& out) const;
    DBError SetMemberName(const HBAbstractKey& member, const unistring& name);
    uint32_t GetMemberFlags(const HBAbstractKey& member) const;
    DBError SetMemberFlags(const HBAbstractKey& member, uint32_t flags);
    uint32_t GetPrivateMemberFlags(const HBAbstractKey& member) const;
    DBError SetPrivateMemberFlags(const HBAbstractKey& member, uint32_t flags);

    // Custom order: positions from 1.
    DBError ShiftItemPosition(const HBAbstractKey& member, int32_t newPosition);
    DBError RebuildOrdering();
    // The custom order becomes the iterator's order (reversed: last first).
    DBError RebuildOrdering(const DBMemberIterator& it, bool reverse);
    // Moves the iterator's member at index (or the member at a place of the
    // custom order) by delta places, kept within the list.
    DBError ShiftItemPosition(const DBMemberIterator& it, int32_t index, int32_t delta);
    DBError ShiftItemPosition(int32_t trueIndex, int32_t delta);

    // Longest name a member may have.
    static constexpr int16_t GetMaxNameLen() { return 100; }

private:
    // The count read last, while a local file stays as it was then.
    mutable int64_t m_countStamp = -1;
    mutable int64_t m_countRollbacks = -1;
    mutable int32_t m_count = 0;
};

}
