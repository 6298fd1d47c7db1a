/*
 * The common part of dialogs that edit access levels in a privilege set, over a list of members
 * followed by a default row. OnInitDialog opens the set, clicks change it through ApplyLevel and
 * the derived class's GetItemAccess and SetItemAccess, and OnOK commits or OnCancel aborts. The
 * selected rows drive the radio groups, each made of three consecutive control IDs.
 */
#include "schema/MemberPrivilegesDialog.h"
#include "schema/CatalogItemListData.h"
#include "PrivilegeLevelNames.h"

#include "dialogs/TNError.h"
#include "framework/CMacListCtrl.h"

#include "Trellis/TNFileUser.h"

#include <typeinfo>

Vireo::TNFileUser& PrivilegesFileUser(const Vireo::DBPrivileges& set)
{
    auto* user = dynamic_cast<Vireo::TNFileUser*>(set.GetFileUser());
    // Dialogs call this while constructing their members, where no error can be returned, so a set
    // without a suitable file user stops the construction by throwing.
    if (!user)
        throw std::bad_cast();
    return *user;
}

MemberPrivilegesDialog::MemberPrivilegesDialog(uint32_t templateID, Vireo::DBPrivileges& set, Options options)
    : CTNDialog(templateID), m_set(set), m_options(options)
{
}

MemberPrivilegesDialog::~MemberPrivilegesDialog() = default;

CMacListCtrl* MemberPrivilegesDialog::ListCtrl() const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList)); }

long MemberPrivilegesDialog::DoModal()
{
    if (!AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return kCancel;
    return CTNDialog::DoModal();
}

bool MemberPrivilegesDialog::OnInitDialog()
{
    // m_opened is not set on this path, so no abort follows for a set that never opened.
    if (Vireo::Error e = m_set.Open(false)) {
        TNError::HandleError(TNError(e));
        EndDialog(kCancel);
        return true;
    }
    m_opened = true;
    BeforeInit();
    const bool result = CTNDialog::OnInitDialog();
    if (m_options.checkBox)
        SetCtlCheck(m_options.checkBox, (m_set.GetFileOptions() & m_options.fileOption) != 0);
    if (CMacListCtrl* list = ListCtrl()) {
        GetList().AddListCtrl(list);
        AddColumns(*list);
        list->SetFillerColumn(0);
    }
    Refresh();
    return result;
}

void MemberPrivilegesDialog::OnDestroy()
{
    if (CMacListCtrl* list = ListCtrl()) {
        // The list data and the control let go of each other before the base class goes on with
        // the teardown.
        GetList().RemoveListCtrl(list);
        list->SetListData(nullptr);
    }
    CTNDialog::OnDestroy();
}

void MemberPrivilegesDialog::OnOK()
{
    Vireo::Error e;
    if (m_options.checkBox) {
        // Touches only this dialog's own option: with options 0x05 and fileOption 0x04, a cleared
        // box gives 0x01 and a ticked one 0x05.
        uint16_t options = m_set.GetFileOptions() & uint16_t(~m_options.fileOption);
        if (GetCtlCheck(m_options.checkBox) == 1)
            options |= m_options.fileOption;
        e = m_set.SetFileOptions(options);
    }
    if (!e && m_options.validate)
        e = m_set.Validate();
    if (!e)
        e = m_set.Commit(false, nullptr);
    // The dialog stays up with m_opened still set, so the user can correct the entry and try
    // again, or cancel and abort.
    if (e) {
        TNError::HandleError(TNError(e));
        return;
    }
    m_opened = false;
    EndDialog(kOK);
}

void MemberPrivilegesDialog::OnCancel()
{
    if (m_opened)
        m_set.Abort();
    m_opened = false;
    EndDialog(kCancel);
}

void MemberPrivilegesDialog::OnSelectAll()
{
    if (CMacListCtrl* list = ListCtrl())
        list->SelectItem(0, 1, 1, GetList().GetItemCount());
    Refresh();
}

// 0 means no selection or no level in common: rows at 3 and 3 give 3, rows at 3 and 2 give 0.
Vireo::DBAccessLevel MemberPrivilegesDialog::CommonLevel(int group) const
{
    const std::vector<int> rows = const_cast<MemberPrivilegesDialog*>(this)->GetList().GetSelectedRows();
    if (rows.empty())
        return 0;
    const Vireo::DBAccessLevel level = GetItemAccess(rows.front(), group);
    for (int row : rows)
        if (GetItemAccess(row, group) != level)
            return 0;
    return level;
}

void MemberPrivilegesDialog::ShowGroup(int group, bool enable)
{
    SelectAccessLevel(*this, enable ? CommonLevel(group) : 0, GroupFirst(group));
    for (short id = GroupFirst(group); id < GroupFirst(group) + 3; ++id)
        SetCtlEnable(id, enable);
}

void MemberPrivilegesDialog::OnList() { ShowGroup(0, !GetList().GetSelectedRows().empty()); }

void MemberPrivilegesDialog::ApplyLevel(int group, Vireo::DBAccessLevel level)
{
    CatalogItemListData& list = GetList();
    // The default row follows the last member: with five members they are rows 0 to 4 and it is
    // row 5.
    const int defaultRow = list.GetMemberCount();
    // The first real change to the default row also writes every unselected row back with the
    // level it has now, so that the new default does not alter it. This relies on the default row
    // coming last in the loop: the other rows are read before the default changes. m_pinned makes
    // it happen once per dialog.
    const bool pin = !m_pinned && list.IsRowSelected(defaultRow) && level != GetItemAccess(defaultRow, group);
    if (pin)
        m_pinned = true;
    for (int row = 0; row <= defaultRow; ++row) {
        if (list.IsRowSelected(row)) {
            SetItemAccess(row, level, group);
            list.RedrawItems(row, row);
        } else if (pin) {
            SetItemAccess(row, GetItemAccess(row, group), group);
        }
    }
    const int column = GroupColumn(group);
    // New levels can put rows out of order when the list is sorted by this very column, so it is
    // sorted again in the same direction.
    if (list.GetSortSubItem() == column)
        list.Sort(column, list.SortAscending(), 1);
}

void MemberPrivilegesDialog::OnAccessClicked(uint32_t)
{
    const int r = GetCtlRadioGroup(GroupFirst(0));
    // An index outside 0 to 2 would turn into a level outside 1 to 3, so it is ignored.
    if (r < 0 || r > 2)
        return;
    ApplyLevel(0, 3 - r);
}
