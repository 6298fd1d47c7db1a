#pragma once

#include "Plinth/Error.h"
#include "Stratum/DBPrivileges.h"
#include "Trellis/TNCatalogOrder.h"
#include "Trellis/TNLayout.h"

#include <map>

namespace Vireo {

// The layouts of a file, by key, with their custom order.
class TNLayoutCatalog {
public:
    size_t Count() const { return m_layouts.size(); }
    // Adds a layout at the end of the order, moved from there by the shift
    // count (negative: towards the start); a key of 0 gets a new key. A
    // name in use is error 13 (not unique).
    Error AddLayout(RefCountedObjPtr<TNLayout> layout, bool hidden = false);
    Error DeleteLayout(TNLayout::Key key);
    RefCountedObjPtr<TNLayout> GetLayout(TNLayout::Key key) const;
    RefCountedObjPtr<TNLayout> FindLayoutByName(const unistring& name) const;
    bool IsLayoutHidden(TNLayout::Key key) const { return m_order.IsHidden(key); }
    // Position of the layout among the members of the order, from 1; 0 when absent.
    int GetLayoutIndex(TNLayout::Key key) const;
    // The layout at a position from 1; 0 when there is none.
    TNLayout::Key GetLayoutKey(int index) const;
    // Whether a layout uses the theme (by its name), with the first one's name.
    bool IsThemeInUse(const std::string& themeName, unistring& layoutName) const;
    TNCatalogOrder& GetOrder() { return m_order; }
    const TNCatalogOrder& GetOrder() const { return m_order; }
    // Places of the order a new layout's entry moves from the end; it stays
    // in effect for every layout added after.
    int GetShiftCount() const { return m_shiftCount; }
    void SetShiftCount(int count) { m_shiftCount = count; }
    TNLayout::Key GetNextKey() const { return m_nextKey; }
    void SetNextKey(TNLayout::Key k) { m_nextKey = std::max(k, m_nextKey); }

    // A privilege set's access to the layouts and to the records shown
    // through them.
    static void GetPrivileges(const DBPrivileges& set, uint64_t layout, DBAccessLevel& level, DBAccessLevel& records)
    {
        set.GetMemberPrivileges(DBPrivileges::kLayouts, layout, level, records);
    }
    static DBError SetPrivileges(DBPrivileges& set, uint64_t layout, DBAccessLevel level, DBAccessLevel records)
    {
        return set.SetMemberPrivileges(DBPrivileges::kLayouts, layout, level, records);
    }
    static void GetDefaultPrivileges(const DBPrivileges& set, DBAccessLevel& level, DBAccessLevel& records)
    {
        set.GetDefaultMemberPrivileges(DBPrivileges::kLayouts, level, records);
    }
    static DBError SetDefaultPrivileges(DBPrivileges& set, DBAccessLevel level, DBAccessLevel records)
    {
        return set.SetDefaultMemberPrivileges(DBPrivileges::kLayouts, level, records);
    }
    static bool AllPrivilegesDefaulted(const DBPrivileges& set)
    {
        return set.AllMemberPrivilegesDefaulted(DBPrivileges::kLayouts);
    }
    static DBError ResetAllPrivileges(DBPrivileges& set) { return set.ResetAllMemberPrivileges(DBPrivileges::kLayouts); }

private:
    std::map<TNLayout::Key, RefCountedObjPtr<TNLayout>> m_layouts;
    TNCatalogOrder m_order;
    TNLayout::Key m_nextKey = 1;
    int m_shiftCount = 0;
};

}
