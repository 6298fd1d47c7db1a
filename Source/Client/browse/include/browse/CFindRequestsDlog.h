#pragma once

#include "browse/CFindRequestsListData.h"
#include "dialogs/CTNDialog.h"

#include "Stratum/DBRequestTransaction.h"

#include <cstdint>

class CMacListCtrl;
struct MacNMHDR;
namespace Vireo {
class DBFileUser;
class DBRequestCursor;
}

// The requests of one find as a list: new, edit, duplicate and delete
// them. Each completed change is committed into the set at once; the
// caller keeps the set only when the dialog ends with OK.
class CFindRequestsDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 1538;
    enum : short { kNew = 101, kEdit = 102, kDuplicate = 103, kDelete = 104, kList = 105 };

    // The set's criteria are on fields of the table occurrence alias.
    CFindRequestsDlog(Vireo::DBFileUser& user, Vireo::DBRequestCursor& set, uint64_t alias);
    ~CFindRequestsDlog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    void OnCancel() override;
    bool IsWPF() const override { return false; }

    void OnNewButton();
    void OnEdit();
    void OnDuplicate();
    void OnDelete();
    void OnRequestListSel();
    void OnRequestListDblClick(MacNMHDR* header, int64_t* result);
    void OnListKeydown(MacNMHDR* header, int64_t* result);

private:
    // A change that worked is kept (and counts as one); one that failed is undone.
    Vireo::DBError KeepOrDrop(const Vireo::DBError& error);
    CMacListCtrl* List() const;
    void SetItems();
    void UpdateRequestList();
    void UpdateButtons();
    void SelectRow(long row);
    // Runs the edit dialog on the request; OK drops it when it has no
    // criteria left and commits, anything else aborts. The error.
    Vireo::DBError EditRequest(size_t request, bool& ok);

    Vireo::DBFileUser& m_user;
    Vireo::DBRequestCursor& m_set;
    uint64_t m_alias;
    Vireo::DBRequestTransaction m_transaction;
    CFindRequestsListData m_listData;
    bool m_changed = false;
};
