#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

namespace Vireo {

// The custom order of a catalog as the user arranged it: members, folders
// (a folder entry opens, an end entry closes it) and separators.
class TNCatalogOrder {
public:
    enum EntryKind : uint8_t { kMember = 0, kFolder = 1, kEndFolder = 2, kSeparator = 3 };
    struct Entry {
        EntryKind kind = kMember;
        uint32_t key = 0; // member key; 0 for the others
        unistring name;   // folder name
        bool hidden = false;
        // A folder shown closed in the lists of the catalogue.
        bool collapsed = false;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    const std::vector<Entry>& Entries() const { return m_entries; }
    size_t Count() const { return m_entries.size(); }
    void AppendMember(uint32_t key, bool hidden = false) { m_entries.push_back({ kMember, key, {}, hidden, false }); }
    void AppendFolder(const unistring& name) { m_entries.push_back({ kFolder, 0, name, false, false }); }
    void AppendEndFolder() { m_entries.push_back({ kEndFolder, 0, {}, false, false }); }
    void AppendSeparator() { m_entries.push_back({ kSeparator, 0, {}, false, false }); }
    void RemoveMember(uint32_t key);
    // Index of the member's entry, or -1.
    int IndexOf(uint32_t key) const;
    // Keys of the members in order (folders and separators skipped).
    std::vector<uint32_t> MemberKeys() const;
    bool IsHidden(uint32_t key) const;
    void SetHidden(uint32_t key, bool hidden);
    // Moves a member's entry to position to (counted after removal).
    void MoveMember(uint32_t key, size_t to);
    // Folders opened and closed in pairs, members once each.
    bool IsWellFormed() const;
    void SetEntries(std::vector<Entry> e) { m_entries = std::move(e); }

    friend bool operator==(const TNCatalogOrder&, const TNCatalogOrder&) = default;

private:
    std::vector<Entry> m_entries;
};

}
