#pragma once

#include "Stratum/DBCatalog.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Vireo {

// One member of a catalogue, edited as a whole: Open takes the member for
// this editor (error 301 while another has it), changes to name and data
// are kept until Commit writes them in one savepoint; Abort drops them.
// Kinds of members (layouts, scripts, menus, themes) derive from it and
// store their own records as member data.
class DBCatalogMember {
public:
    DBCatalogMember(DBCatalog& catalog, const HBAbstractKey& key = KUnknown);
    virtual ~DBCatalogMember();
    DBCatalogMember(const DBCatalogMember&) = delete;
    DBCatalogMember& operator=(const DBCatalogMember&) = delete;

    DBCatalog& GetCatalog() const { return *m_catalog; }
    const HBAbstractKey& GetKey() const { return m_key; }
    void SetKey(const HBAbstractKey& key);
    bool Exists() const { return m_catalog->MemberExists(m_key); }

    // Makes a new member and opens it; an Abort before the first Commit
    // removes it again.
    DBError Create(const unistring& name);
    // A new member with this one's name (made unique) and data.
    DBError Duplicate(HBAbstractKey& newKey);
    DBError Delete();

    DBError Open();
    bool IsOpen() const { return m_open; }
    virtual DBError Validate() { return {}; }
    virtual DBError Commit();
    virtual void Abort();

    DBError GetName(unistring& out) const;
    unistring GetName() const;
    DBError SetName(const unistring& name);
    static constexpr int16_t GetMaxNameLen() { return DBCatalog::GetMaxNameLen(); }
    // A name no member may have: empty or too long.
    static DBError BasicValidateName(const unistring& name);

    // Data under a key of the member; pending values while open.
    DBError GetData(const HBAbstractKey& dataKey, std::vector<uint8_t>& out) const;
    DBError SetData(const HBAbstractKey& dataKey, std::vector<uint8_t> data);

protected:
    // What an open edit holds, for kinds whose edits nest.
    struct EditState {
        bool nameChanged = false;
        unistring name;
        std::map<HBAbstractKey, std::vector<uint8_t>> pending;
    };
    EditState GetEditState() const { return { m_nameChanged, m_name, m_pending }; }
    void SetEditState(EditState state)
    {
        m_nameChanged = state.nameChanged;
        m_name = std::move(state.name);
        m_pending = std::move(state.pending);
    }

private:
    void ReportChange(const HBAbstractKey& member) const;

    DBCatalog* m_catalog;
    HBAbstractKey m_key;
    bool m_open = false;
    bool m_created = false;
    bool m_nameChanged = false;
    unistring m_name;
    std::map<HBAbstractKey, std::vector<uint8_t>> m_pending;
};

}
