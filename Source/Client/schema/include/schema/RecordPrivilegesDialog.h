#pragma once

#include "schema/CatalogItemListData.h"
#include "schema/MemberPrivilegesDialog.h"

class XMenu;

// The tables of a privilege set's file with the set's access to their
// records and fields.
class RecordPrivilegesListData : public CatalogItemListData {
public:
    RecordPrivilegesListData(Vireo::DBCatalog& tables, Vireo::DBPrivileges& set);
    ~RecordPrivilegesListData() override;

    // The menus of the dialog's pop-ups, freed with the list.
    XMenu* m_yesLimitedNo = nullptr;
    XMenu* m_yesNo = nullptr;
    XMenu* m_allLimitedNone = nullptr;

protected:
    KeyList MakeIterator() const override { return KeysOf(m_tables); }
    bool IsCatalog(const Vireo::HBAbstractKey& catalog) const override { return catalog == m_tables.GetCatalogKey(); }
    Vireo::unistring GetTextWithKey(const Vireo::HBAbstractKey& key, int column) const override;
    Vireo::unistring GetDefaultText(int column) const override;

private:
    Vireo::DBCatalog& m_tables;
    Vireo::DBPrivileges& m_set;
};

// A privilege set's access to the records of every table: view, edit,
// create and delete (yes, no, or limited by a formula) and the access to
// the table's fields. Every choice is written into the open set at once.
class RecordPrivilegesDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 14154;
    enum Result : long { kOK = 1, kCancel = 2 };
    enum Control : short { kList = 100, kView = 101, kEdit = 102, kCreate = 103, kDelete = 104, kFieldAccess = 105,
        kSelectAll = 106 };
    enum Column : int { kNameColumn = 2, kViewColumn = 1000, kEditColumn = 1001, kCreateColumn = 1002,
        kDeleteColumn = 1003, kFieldColumn = 1004 };

    explicit RecordPrivilegesDialog(Vireo::DBPrivileges& set);
    ~RecordPrivilegesDialog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    bool IsWPF() const override { return false; }

    Vireo::DBAccess GetItemAccess(int row) const;
    void SetItemAccess(int row, const Vireo::DBAccess& access);
    // 0 all, 1 limited, 2 none.
    int GetItemFieldAccessSelection(int row) const;
    bool IsPinned() const { return m_pinned; }
    RecordPrivilegesListData& GetList() { return m_list; }

private:
    CMacListCtrl* ListCtrl() const;
    void SetupPopup(short id, XMenu* menu);
    int GetPopupSelection(short id) const;
    void ApplyAccessChange(int32_t level, int32_t selector);
    void LaunchLimitedAccessCalcDialog(int32_t selector, int row);
    void ResortBy(int column);

    void OnSelectAll();
    void OnRecordList();
    void OnAccessMenu(uint32_t id);
    void OnFieldAccessMenu();

    Vireo::DBPrivileges& m_set;
    bool m_pinned = false;
    bool m_opened = false;
    RecordPrivilegesListData m_list;
};
