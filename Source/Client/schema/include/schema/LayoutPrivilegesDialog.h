#pragma once

#include "schema/CatalogItemListData.h"
#include "schema/MemberPrivilegesDialog.h"

namespace Vireo {
class TNLayoutCatalog;
}

// The layouts of a privilege set's file with the set's access to each
// layout and to the records shown through it.
class LayoutPrivilegesListData : public CatalogItemListData {
public:
    LayoutPrivilegesListData(Vireo::TNLayoutCatalog& catalog, Vireo::DBPrivileges& set);

protected:
    KeyList MakeIterator() const override;
    bool IsCatalog(const Vireo::HBAbstractKey& catalog) const override;
    Vireo::unistring GetTextWithKey(const Vireo::HBAbstractKey& key, int column) const override;
    Vireo::unistring GetDefaultText(int column) const override;

private:
    Vireo::TNLayoutCatalog& m_catalog;
    Vireo::DBPrivileges& m_set;
};

// A privilege set's access to the layouts of its file: group 101-103 the
// layout, group 104-106 its records.
class LayoutPrivilegesDialog : public MemberPrivilegesDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 14155;
    enum Control : short {
        kLayoutFirst = 101, kLayoutLast = 103, kRecordFirst = 104, kRecordLast = 106, kCreateCheck = 107, kSelectAll = 108
    };

    explicit LayoutPrivilegesDialog(Vireo::DBPrivileges& set);
    ~LayoutPrivilegesDialog() override;

    Vireo::DBAccessLevel GetItemAccess(int row, int group = 0) const override;
    void SetItemAccess(int row, Vireo::DBAccessLevel level, int group = 0) override;
    LayoutPrivilegesListData& GetList() override { return m_list; }

protected:
    void AddColumns(CMacListCtrl& list) override;
    int GroupColumn(int group) const override { return group ? 1001 : 1000; }
    void OnLayoutList();
    void Refresh() override { OnLayoutList(); }
    void OnLayAccessClicked(uint32_t id);
    void OnDataAccessClicked(uint32_t id);

    // The message map names handlers of this class.
    void OnSelectAllButton() { OnSelectAll(); }

private:
    LayoutPrivilegesListData m_list;
};
