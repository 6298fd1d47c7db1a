#pragma once

#include "schema/CatalogItemListData.h"
#include "schema/MemberPrivilegesDialog.h"

namespace Vireo {
class DBValueListCatalog;
}

// The value lists of a privilege set's file with the set's access to each.
class ValuelistPrivilegesListData : public CatalogItemListData {
public:
    ValuelistPrivilegesListData(Vireo::DBValueListCatalog& catalog, Vireo::DBPrivileges& set);

protected:
    KeyList MakeIterator() const override;
    bool IsCatalog(const Vireo::HBAbstractKey& catalog) const override;
    Vireo::unistring GetTextWithKey(const Vireo::HBAbstractKey& key, int column) const override;
    Vireo::unistring GetDefaultText(int column) const override;

private:
    Vireo::DBValueListCatalog& m_catalog;
    Vireo::DBPrivileges& m_set;
};

// A privilege set's access to the value lists of its file.
class ValuelistPrivilegesDialog : public MemberPrivilegesDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 14156;
    enum Control : short { kAccessFirst = 101, kAccessLast = 103, kCreateCheck = 104, kSelectAll = 105 };

    // The set's file user holds the value lists.
    explicit ValuelistPrivilegesDialog(Vireo::DBPrivileges& set);
    ~ValuelistPrivilegesDialog() override;

    Vireo::DBAccessLevel GetItemAccess(int row, int group = 0) const override;
    void SetItemAccess(int row, Vireo::DBAccessLevel level, int group = 0) override;
    ValuelistPrivilegesListData& GetList() override { return m_list; }

protected:
    void AddColumns(CMacListCtrl& list) override;
    int GroupColumn(int) const override { return 1000; }

    // The message map names handlers of this class.
    void OnSelectAllButton() { OnSelectAll(); }
    void OnListChanged() { Refresh(); }
    void OnAccessButton(uint32_t id) { OnAccessClicked(id); }

private:
    ValuelistPrivilegesListData m_list;
};
