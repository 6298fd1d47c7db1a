#pragma once

#include "schema/CatalogItemListData.h"
#include "schema/MemberPrivilegesDialog.h"

namespace Vireo {
class TNCatalogOrder;
class TNScriptCatalog;
}

// The name of the folder that directly holds a member of a custom order,
// empty at the top level.
Vireo::unistring ContainingFolderName(const Vireo::TNCatalogOrder& order, uint32_t key);

// The scripts of a privilege set's file (no folders) with the set's access.
class ScriptPrivilegesListData : public CatalogItemListData {
public:
    ScriptPrivilegesListData(Vireo::TNScriptCatalog& catalog, Vireo::DBPrivileges& set);
    bool RunsWithFullAccess(const Vireo::HBAbstractKey& key) const;

protected:
    KeyList MakeIterator() const override;
    bool IsCatalog(const Vireo::HBAbstractKey& catalog) const override;
    Vireo::unistring GetTextWithKey(const Vireo::HBAbstractKey& key, int column) const override;
    Vireo::unistring GetDefaultText(int column) const override;

private:
    Vireo::TNScriptCatalog& m_catalog;
    Vireo::DBPrivileges& m_set;
};

// A privilege set's access to the scripts of its file.
class ScriptPrivilegesDialog : public MemberPrivilegesDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 14157;
    enum Control : short { kAccessFirst = 101, kAccessLast = 103, kCreateCheck = 104, kSelectAll = 105, kNote = 106 };

    explicit ScriptPrivilegesDialog(Vireo::DBPrivileges& set);
    ~ScriptPrivilegesDialog() override;

    Vireo::DBAccessLevel GetItemAccess(int row, int group = 0) const override;
    void SetItemAccess(int row, Vireo::DBAccessLevel level, int group = 0) override;
    ScriptPrivilegesListData& GetList() override { return m_list; }

protected:
    void AddColumns(CMacListCtrl& list) override;
    int GroupColumn(int) const override { return 1001; }
    void OnScriptList();
    void Refresh() override { OnScriptList(); }

    // The message map names handlers of this class.
    void OnSelectAllButton() { OnSelectAll(); }
    void OnListChanged() { Refresh(); }
    void OnAccessButton(uint32_t id) { OnAccessClicked(id); }

private:
    ScriptPrivilegesListData m_list;
};
