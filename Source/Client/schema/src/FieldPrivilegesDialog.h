#pragma once

#include "schema/CatalogItemListData.h"
#include "schema/MemberPrivilegesDialog.h"

#include "Stratum/DBField.h"

// The fields of one table with a privilege set's access to each; the
// default row is the table's default field access.
class FieldPrivilegesListData : public CatalogItemListData {
public:
    FieldPrivilegesListData(Vireo::DBFieldCatalog catalog, Vireo::DBPrivileges& set, const Vireo::HBAbstractKey& table);

protected:
    KeyList MakeIterator() const override { return KeysOf(m_catalog); }
    bool IsCatalog(const Vireo::HBAbstractKey& catalog) const override { return catalog == m_catalog.GetCatalogKey(); }
    Vireo::unistring GetTextWithKey(const Vireo::HBAbstractKey& key, int column) const override;
    Vireo::unistring GetDefaultText(int column) const override;

private:
    Vireo::DBFieldCatalog m_catalog;
    Vireo::DBPrivileges& m_set;
    Vireo::HBAbstractKey m_table;
};

// A privilege set's access to the fields of one table.
class FieldPrivilegesDialog : public MemberPrivilegesDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 14153;
    enum Control : short { kAccessFirst = 101, kAccessLast = 103, kSelectAll = 104 };

    FieldPrivilegesDialog(Vireo::DBPrivileges& set, const Vireo::HBAbstractKey& table);
    ~FieldPrivilegesDialog() override;

    Vireo::DBAccessLevel GetItemAccess(int row, int group = 0) const override;
    void SetItemAccess(int row, Vireo::DBAccessLevel level, int group = 0) override;
    FieldPrivilegesListData& GetList() override { return m_list; }

protected:
    void AddColumns(CMacListCtrl& list) override;
    int GroupColumn(int) const override { return 1000; }
    void BeforeInit() override;

    // The message map names handlers of this class.
    void OnSelectAllButton() { OnSelectAll(); }
    void OnListChanged() { Refresh(); }
    void OnAccessButton(uint32_t id) { OnAccessClicked(id); }

private:
    Vireo::HBAbstractKey m_table;
    FieldPrivilegesListData m_list;
};
