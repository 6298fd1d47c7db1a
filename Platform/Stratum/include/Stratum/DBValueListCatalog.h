/*
 * Ties a catalogue of value lists to its schema and maps access to the lists onto the kValueLists
 * members of a privilege set. The static methods need no catalogue object: each forwards to the
 * set passed in, naming a list by its serial number.
 */
#pragma once

#include "Stratum/DBCatalog.h"
#include "Stratum/DBPrivileges.h"

namespace Vireo {

class DBSchema;

// The value lists of a file.
class DBValueListCatalog : public DBCatalog {
public:
    DBValueListCatalog(DBFile& file, DBSchema& schema);

    DBSchema& GetSchema() const { return *m_schema; }
    // True when this user may change the file's value lists.
    bool AnyValueListEditable() const;

    // A privilege set's access to the value lists.
    static DBAccessLevel GetPrivileges(const DBPrivileges& set, const HBAbstractKey& list)
    {
        // Both start at 0, so a value the call leaves unwritten reads as 0; the second is dropped.
        DBAccessLevel level = 0, unused = 0;
        set.GetMemberPrivileges(DBPrivileges::kValueLists, list.GetSerialKeyValue(), level, unused);
        return level;
    }
    static DBError SetPrivileges(DBPrivileges& set, const HBAbstractKey& list, DBAccessLevel level)
    {
        // The key must be one serial part, since any other gives 0 and would address member 0. The
        // second value goes in as 0.
        return set.SetMemberPrivileges(DBPrivileges::kValueLists, list.GetSerialKeyValue(), level, 0);
    }
    static DBAccessLevel GetDefaultPrivileges(const DBPrivileges& set)
    {
        DBAccessLevel level = 0, unused = 0;
        set.GetDefaultMemberPrivileges(DBPrivileges::kValueLists, level, unused);
        return level;
    }
    static DBError SetDefaultPrivileges(DBPrivileges& set, DBAccessLevel level)
    {
        return set.SetDefaultMemberPrivileges(DBPrivileges::kValueLists, level, 0);
    }
    static bool AllPrivilegesDefaulted(const DBPrivileges& set)
    {
        return set.AllMemberPrivilegesDefaulted(DBPrivileges::kValueLists);
    }
    static DBError ResetAllPrivileges(DBPrivileges& set) { return set.ResetAllMemberPrivileges(DBPrivileges::kValueLists); }

private:
    DBSchema* m_schema;
};

}
