#pragma once

#include "dialogs/CTNDialog.h"

#include "Stratum/DBPrivileges.h"

#include <cstdint>

class CatalogItemListData;
class CMacListCtrl;

namespace Vireo {
class TNFileUser;
}

// The open file a privilege set belongs to; a set without one, or of a
// file that is not a solution's, is a bad cast.
Vireo::TNFileUser& PrivilegesFileUser(const Vireo::DBPrivileges& set);

// What the access dialogs of one catalogue share: a list of the members
// and the default row, radio groups of three levels that set the level of
// the selected rows, and a select-all button. Every choice is written into
// the open privilege set at once; OK commits it, Cancel aborts it.
//
// Choosing a level for the default row that differs from the default pins
// the members first: every member not selected keeps its current level as
// its own, so that only the selected rows change (once per dialog).
class MemberPrivilegesDialog : public CTNDialog {
public:
    enum Result : long { kOK = 1, kCancel = 2 };
    static constexpr short kList = 100;

    ~MemberPrivilegesDialog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    bool IsWPF() const override { return false; }

    bool IsPinned() const { return m_pinned; }
    // Reads and writes one level of a row (group 1: records through a layout).
    virtual Vireo::DBAccessLevel GetItemAccess(int row, int group = 0) const = 0;
    virtual void SetItemAccess(int row, Vireo::DBAccessLevel level, int group = 0) = 0;

protected:
    struct Options {
        uint16_t fileOption = 0; // the check box's bit; 0 without one
        short checkBox = 0;
        bool validate = true;
    };
    MemberPrivilegesDialog(uint32_t templateID, Vireo::DBPrivileges& set, Options options);

    virtual CatalogItemListData& GetList() = 0;
    virtual void AddColumns(CMacListCtrl& list) = 0;
    // The first button of a group's radio buttons and the column its levels show in.
    virtual short GroupFirst(int group) const { return short(101 + 3 * group); }
    virtual int GroupColumn(int group) const = 0;
    virtual void BeforeInit() {}
    // Shows the selected rows' levels in the radio groups.
    virtual void Refresh() { OnList(); }

    CMacListCtrl* ListCtrl() const;
    // The level all selected rows share; 0 when they differ or none is selected.
    Vireo::DBAccessLevel CommonLevel(int group) const;
    // Shows the selected rows' common level in a group, enabled when a row is selected.
    void ShowGroup(int group, bool enable);
    void ApplyLevel(int group, Vireo::DBAccessLevel level);

    void OnSelectAll();
    void OnList();
    void OnAccessClicked(uint32_t id);

    Vireo::DBPrivileges& m_set;
    bool m_pinned = false;

private:
    Options m_options;
    bool m_opened = false;
};
