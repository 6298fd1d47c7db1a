#pragma once

#include "Plinth/Error.h"
#include "Stratum/DBPrivileges.h"
#include "Trellis/TNCatalogOrder.h"
#include "Trellis/TNScript.h"

#include <map>

namespace Vireo {

// The scripts of a file, by key, with their custom order.
class TNScriptCatalog {
public:
    size_t Count() const { return m_scripts.size(); }
    // A key of 0 gets a new key; a name in use is error 13.
    Error AddScript(RefCountedObjPtr<TNScript> script, bool hidden = false);
    Error DeleteScript(TNScript::Key key);
    RefCountedObjPtr<TNScript> GetScript(TNScript::Key key) const;
    RefCountedObjPtr<TNScript> FindScriptByName(const unistring& name) const;
    // Hidden scripts stay out of the scripts menu.
    bool IsScriptHidden(TNScript::Key key) const { return m_order.IsHidden(key); }
    // The script at a position from 1 of the order; with visibleOnly the
    // hidden ones are not counted. 0 when there is none.
    TNScript::Key GetScriptKey(int index, bool visibleOnly) const;
    // The first script (in key order) with a step naming the field of the
    // table occurrence; 0 when none does.
    TNScript::Key FindFieldReference(const unistring& occurrence, const unistring& field) const;
    TNCatalogOrder& GetOrder() { return m_order; }
    const TNCatalogOrder& GetOrder() const { return m_order; }
    TNScript::Key GetNextKey() const { return m_nextKey; }
    void SetNextKey(TNScript::Key k) { m_nextKey = std::max(k, m_nextKey); }

    // A privilege set's access to the scripts.
    static DBAccessLevel GetPrivileges(const DBPrivileges& set, uint64_t script)
    {
        DBAccessLevel level = 0, unused = 0;
        set.GetMemberPrivileges(DBPrivileges::kScripts, script, level, unused);
        return level;
    }
    static DBError SetPrivileges(DBPrivileges& set, uint64_t script, DBAccessLevel level)
    {
        return set.SetMemberPrivileges(DBPrivileges::kScripts, script, level, 0);
    }
    static DBAccessLevel GetDefaultPrivileges(const DBPrivileges& set)
    {
        DBAccessLevel level = 0, unused = 0;
        set.GetDefaultMemberPrivileges(DBPrivileges::kScripts, level, unused);
        return level;
    }
    static DBError SetDefaultPrivileges(DBPrivileges& set, DBAccessLevel level)
    {
        return set.SetDefaultMemberPrivileges(DBPrivileges::kScripts, level, 0);
    }
    static bool AllPrivilegesDefaulted(const DBPrivileges& set)
    {
        return set.AllMemberPrivilegesDefaulted(DBPrivileges::kScripts);
    }
    static DBError ResetAllPrivileges(DBPrivileges& set) { return set.ResetAllMemberPrivileges(DBPrivileges::kScripts); }

private:
    std::map<TNScript::Key, RefCountedObjPtr<TNScript>> m_scripts;
    TNCatalogOrder m_order;
    TNScript::Key m_nextKey = 1;
};

}
