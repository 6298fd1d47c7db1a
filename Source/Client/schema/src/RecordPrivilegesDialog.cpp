/*
 * Edits the record access of one privilege set through a list of tables, a default row after them,
 * and five pop-ups that act on the selected rows. OnInitDialog opens the set, and the changes stay
 * pending in it until OnOK commits or OnCancel aborts them. A pop-up choice is written to the rows
 * by OnAccessMenu or OnFieldAccessMenu, and OnRecordList then reloads the pop-ups from the set.
 * Limited access is offered for a single table only, because it needs a formula or levels for
 * single fields.
 */
#include "schema/RecordPrivilegesDialog.h"
#include "FieldPrivilegesDialog.h"
#include "PrivilegeLevelNames.h"

#include "calc/LaunchCalcDialog.h"
#include "calc/RecordPrivilegesCalcModel.h"
#include "dialogs/CTNPopupCtl.h"
#include "dialogs/TNError.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"

#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"

namespace {

constexpr short kYesLimitedNoMenu = 14151, kYesNoMenu = 14152, kAllLimitedNoneMenu = 14153;
constexpr int16_t kErrNoFormula = 10;

Vireo::unistring Text(int16_t list, int16_t index) { return Vireo::DBResource::GetResourceString(list, index); }

// The pop-up item of a row level: yes, limited, no (create: yes, no).
int RowLevelItem(int32_t level, bool create)
{
    switch (level) {
    case Vireo::DBAccess::kYes: return 0;
    // The create pop-up has no limited item, so a limited create level shows no selection.
    case Vireo::DBAccess::kLimited: return create ? -1 : 1;
    case Vireo::DBAccess::kNo: return create ? 1 : 2;
    default: return -1;
    }
}

// Level 3 is item 0 and level 1 is item 2. Any other level counts as limited, the same rule as in
// GetDefaultFieldAccessLevelName.
int FieldLevelItem(Vireo::DBAccessLevel level) { return level == 3 ? 0 : level == 1 ? 2 : 1; }

int ColumnOf(int32_t selector)
{
    // The selector is the index into this table, so the order must match the values of the
    // DBAccess selectors, and a selector outside 0 to 3 must not be passed.
    static constexpr int kColumns[] = { RecordPrivilegesDialog::kCreateColumn, RecordPrivilegesDialog::kViewColumn,
        RecordPrivilegesDialog::kEditColumn, RecordPrivilegesDialog::kDeleteColumn };
    return kColumns[selector];
}

// The cell of a row's access record in one of the level columns.
Vireo::unistring AccessText(const Vireo::DBAccess& access, int column)
{
    switch (column) {
    case RecordPrivilegesDialog::kViewColumn: return GetDBAccessRowLevelName(access.GetRowAccessLevel(Vireo::DBAccess::kView));
    case RecordPrivilegesDialog::kEditColumn: return GetDBAccessRowLevelName(access.GetRowAccessLevel(Vireo::DBAccess::kEdit));
    case RecordPrivilegesDialog::kCreateColumn:
        return GetDBAccessRowLevelName(access.GetRowAccessLevel(Vireo::DBAccess::kCreate));
    case RecordPrivilegesDialog::kDeleteColumn:
        return GetDBAccessRowLevelName(access.GetRowAccessLevel(Vireo::DBAccess::kDelete));
    case RecordPrivilegesDialog::kFieldColumn: return GetDefaultFieldAccessLevelName(access.GetDefaultFieldAccessLevel());
    default: return {};
    }
}

// Also clears the caller's pointer, so a second call does nothing.
void FreeMenu(XMenu*& menu)
{
    if (menu)
        menu->Destroy();
    menu = nullptr;
}

}

RecordPrivilegesListData::RecordPrivilegesListData(Vireo::DBCatalog& tables, Vireo::DBPrivileges& set)
    : m_tables(tables), m_set(set)
{
    RebuildList();
}

// The dialog creates these menus in OnInitDialog, but they are destroyed here and so live as long
// as the list data.
RecordPrivilegesListData::~RecordPrivilegesListData()
{
    FreeMenu(m_yesLimitedNo);
    FreeMenu(m_yesNo);
    FreeMenu(m_allLimitedNone);
}

Vireo::unistring RecordPrivilegesListData::GetTextWithKey(const Vireo::HBAbstractKey& key, int column) const
{
    if (column == RecordPrivilegesDialog::kNameColumn) {
        Vireo::unistring name;
        m_tables.GetMemberName(key, name);
        return name;
    }
    const Vireo::DBAccess access = m_set.GetTableAccess(key);
    // A table with levels set on single fields reads as limited, whatever its default field level
    // is.
    if (column == RecordPrivilegesDialog::kFieldColumn && !m_set.AllFieldAccessDefaulted(key))
        return GetDBAccessRowLevelName(Vireo::DBAccess::kLimited);
    return AccessText(access, column);
}

Vireo::unistring RecordPrivilegesListData::GetDefaultText(int column) const
{
    // The default row has no table behind it, so its name is a resource string and not a catalogue
    // member's name.
    if (column == RecordPrivilegesDialog::kNameColumn)
        return Text(129, 1007);
    return AccessText(m_set.GetDefaultTableAccess(), column);
}

MAC_BEGIN_MESSAGE_MAP(RecordPrivilegesDialog, CTNDialog)
MAC_ON_COMMAND(RecordPrivilegesDialog::kSelectAll, OnSelectAll)
MAC_ON_LIST_SELCHANGE(RecordPrivilegesDialog::kList, OnRecordList)
MAC_ON_CONTROL_RANGE(1, RecordPrivilegesDialog::kView, RecordPrivilegesDialog::kDelete, OnAccessMenu)
MAC_ON_CONTROL(1, RecordPrivilegesDialog::kFieldAccess, OnFieldAccessMenu)
MAC_END_MESSAGE_MAP()

RecordPrivilegesDialog::RecordPrivilegesDialog(Vireo::DBPrivileges& set)
    : CTNDialog(kTemplate), m_set(set), m_list(PrivilegesFileUser(set).GetSchema().GetTableCatalog(), set)
{
}

RecordPrivilegesDialog::~RecordPrivilegesDialog() = default;

CMacListCtrl* RecordPrivilegesDialog::ListCtrl() const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList)); }

long RecordPrivilegesDialog::DoModal()
{
    // The controls are added before the base class runs the dialog. If one of them cannot be
    // added, the dialog is not shown and the result is the same as a cancel.
    if (!AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return kCancel;
    for (short id = kView; id <= kFieldAccess; ++id)
        if (!AddCtlDynamic(id, MAC_RUNTIME_CLASS(CTNPopupCtl)))
            return kCancel;
    return CTNDialog::DoModal();
}

void RecordPrivilegesDialog::SetupPopup(short id, XMenu* menu)
{
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(id)))
        popup->SetPopup(id, 0, 1, menu, 0, 0, 1, 0, 0);
}

int RecordPrivilegesDialog::GetPopupSelection(short id) const
{
    auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(id));
    // The pop-up counts its items from 1 and this code from 0. No selection, 0, becomes -1, which
    // is also the answer when the control is missing.
    return popup ? popup->GetMenuSelection() - 1 : -1;
}

bool RecordPrivilegesDialog::OnInitDialog()
{
    // The set has to be open before anything is edited, since this is the edit that OnOK commits.
    // On failure m_opened is not set, so that OnCancel does not abort an edit that never began.
    if (Vireo::Error e = m_set.Open(false)) {
        TNError::HandleError(TNError(e));
        EndDialog(kCancel);
        return true;
    }
    m_opened = true;
    const bool result = CTNDialog::OnInitDialog();
    m_list.m_yesLimitedNo = XMenu::Create(kYesLimitedNoMenu);
    m_list.m_yesNo = XMenu::Create(kYesNoMenu);
    m_list.m_allLimitedNone = XMenu::Create(kAllLimitedNoneMenu);
    // View, edit and delete share one menu of three items. Create has a menu of two, which is why
    // RowLevelItem numbers its items differently.
    SetupPopup(kView, m_list.m_yesLimitedNo);
    SetupPopup(kEdit, m_list.m_yesLimitedNo);
    SetupPopup(kDelete, m_list.m_yesLimitedNo);
    SetupPopup(kCreate, m_list.m_yesNo);
    SetupPopup(kFieldAccess, m_list.m_allLimitedNone);
    if (CMacListCtrl* list = ListCtrl()) {
        m_list.AddListCtrl(list);
        // The first argument is the position on screen. The column constant is what GetTextWithKey
        // and the sorting go by, so columns can be moved without touching either.
        list->InsertColumn(0, Text(329, 1657), kListAlignLeft, 40, kNameColumn, 0);
        list->InsertColumn(1, Text(329, 1658), kListAlignLeft, 88, kViewColumn, 0);
        list->InsertColumn(2, Text(329, 1659), kListAlignLeft, 88, kEditColumn, 0);
        list->InsertColumn(3, Text(329, 1660), kListAlignLeft, 88, kCreateColumn, 0);
        list->InsertColumn(4, Text(329, 1661), kListAlignLeft, 88, kDeleteColumn, 0);
        list->InsertColumn(5, Text(329, 1662), kListAlignLeft, 123, kFieldColumn, 0);
        list->SetFillerColumn(0);
    }
    // Brings the pop-ups into line with the initial selection; with no row selected they are all
    // disabled.
    OnRecordList();
    return result;
}

void RecordPrivilegesDialog::OnDestroy()
{
    // The list data is a member of the dialog, so the control is detached from it before the base
    // class handles the destruction.
    if (CMacListCtrl* list = ListCtrl()) {
        m_list.RemoveListCtrl(list);
        list->SetListData(nullptr);
    }
    CTNDialog::OnDestroy();
}

Vireo::DBAccess RecordPrivilegesDialog::GetItemAccess(int row) const
{
    // The default row must be tested first, because it has no table key to look up.
    if (m_list.IsDefaultRow(row))
        return m_set.GetDefaultTableAccess();
    return m_set.GetTableAccess(m_list.GetItemKey(row));
}

void RecordPrivilegesDialog::SetItemAccess(int row, const Vireo::DBAccess& access)
{
    if (m_list.IsDefaultRow(row))
        m_set.SetDefaultTableAccess(access);
    else
        m_set.SetTableAccess(m_list.GetItemKey(row), access);
}

int RecordPrivilegesDialog::GetItemFieldAccessSelection(int row) const
{
    if (m_list.IsDefaultRow(row))
        return FieldLevelItem(m_set.GetDefaultTableAccess().GetDefaultFieldAccessLevel());
    const Vireo::HBAbstractKey& table = m_list.GetItemKey(row);
    // Shows limited even if the table's default field level is all or none, so that the pop-up
    // agrees with the text in the list.
    if (!m_set.AllFieldAccessDefaulted(table))
        return 1;
    return FieldLevelItem(m_set.GetTableAccess(table).GetDefaultFieldAccessLevel());
}

void RecordPrivilegesDialog::OnSelectAll()
{
    if (CMacListCtrl* list = ListCtrl())
        list->SelectItem(0, 1, 1, m_list.GetItemCount());
    // The pop-ups are refreshed here directly, without relying on a notification from the list.
    OnRecordList();
}

void RecordPrivilegesDialog::OnRecordList()
{
    const std::vector<int> rows = m_list.GetSelectedRows();
    for (short id = kView; id <= kFieldAccess; ++id)
        SetCtlEnable(id, !rows.empty());
    // Limited needs one table to hold its formula or field levels, so item 1 is off for several
    // rows and for the default row. kCreate is left out of the loop below because its item 1 means
    // no.
    const bool limited = rows.size() == 1 && !m_list.IsDefaultRow(rows.front());
    for (short id : { kView, kEdit, kDelete, kFieldAccess })
        if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(id)))
            popup->EnableItemByPosition(1, limited);
    int items[5] = { -1, -1, -1, -1, -1 };
    // The slots follow the order of ids further down: view, edit, create, delete, field access.
    // The two must stay in step.
    const auto itemsOf = [&](int row, int out[5]) {
        const Vireo::DBAccess access = GetItemAccess(row);
        out[0] = RowLevelItem(access.GetRowAccessLevel(Vireo::DBAccess::kView), false);
        out[1] = RowLevelItem(access.GetRowAccessLevel(Vireo::DBAccess::kEdit), false);
        out[2] = RowLevelItem(access.GetRowAccessLevel(Vireo::DBAccess::kCreate), true);
        out[3] = RowLevelItem(access.GetRowAccessLevel(Vireo::DBAccess::kDelete), false);
        out[4] = GetItemFieldAccessSelection(row);
    };
    if (!rows.empty()) {
        itemsOf(rows.front(), items);
        // A pop-up shows a value only when all selected rows agree. Items 0 and 0 stay 0, while 0
        // and 2 give -1, and a slot that has become -1 stays so for the remaining rows.
        for (size_t i = 1; i < rows.size(); ++i) {
            int other[5];
            itemsOf(rows[i], other);
            for (int k = 0; k < 5; ++k)
                if (other[k] != items[k])
                    items[k] = -1;
        }
    }
    const short ids[5] = { kView, kEdit, kCreate, kDelete, kFieldAccess };
    // Adding 1 returns to the pop-up's own counting, where -1 becomes 0 and nothing is selected.
    for (int k = 0; k < 5; ++k)
        if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(ids[k])))
            popup->SetMenuSelection(short(items[k] + 1));
    // Edit access depends on view access, so its pop-up is disabled when view is no, mixed or
    // unknown. This must come after the enabling above, which would otherwise turn it on again.
    if (items[0] == -1 || items[0] == 2)
        SetCtlEnable(kEdit, 0);
}

void RecordPrivilegesDialog::OnAccessMenu(uint32_t id)
{
    const int item = GetPopupSelection(short(id));
    int32_t level = -1;
    if (id == kCreate)
        level = item == 0 ? Vireo::DBAccess::kYes : item == 1 ? Vireo::DBAccess::kNo : -1;
    else
        level = item == 0 ? Vireo::DBAccess::kYes : item == 1 ? Vireo::DBAccess::kLimited : item == 2 ? Vireo::DBAccess::kNo : -1;
    // The choice has no level, so the pop-ups go back to what the set holds.
    if (level < 0) {
        OnRecordList();
        return;
    }
    switch (id) {
    case kDelete: ApplyAccessChange(level, Vireo::DBAccess::kDelete); break;
    case kEdit: ApplyAccessChange(level, Vireo::DBAccess::kEdit); break;
    case kCreate: ApplyAccessChange(level, Vireo::DBAccess::kCreate); break;
    case kView:
        ApplyAccessChange(level, Vireo::DBAccess::kView);
        // Without view access there can be no edit access, so a second pass over the same rows
        // sets edit to no.
        if (level == Vireo::DBAccess::kNo)
            ApplyAccessChange(Vireo::DBAccess::kNo, Vireo::DBAccess::kEdit);
        break;
    default: break;
    }
    // Needed even when no level changed: after a cancelled formula the pop-up would still show
    // limited.
    OnRecordList();
}

void RecordPrivilegesDialog::ResortBy(int column)
{
    // A change can move rows only in the column the list is sorted by. The current direction is
    // kept.
    if (m_list.GetSortSubItem() == column)
        m_list.Sort(column, m_list.SortAscending(), 1);
}

void RecordPrivilegesDialog::ApplyAccessChange(int32_t level, int32_t selector)
{
    const std::vector<int> rows = m_list.GetSelectedRows();
    const int defaultRow = m_list.GetMemberCount();
    // No level is written here for limited. The formula dialog stores the level together with the
    // formula, once the formula has been accepted.
    if (level == Vireo::DBAccess::kLimited) {
        if (!rows.empty() && !m_list.IsDefaultRow(rows.front()))
            LaunchLimitedAccessCalcDialog(selector, rows.front());
        return;
    }
    // Before the default row changes for the first time, the unselected tables get their present
    // access written back as their own, so that the new default does not alter them. One pass is
    // enough for all selectors, because the whole access record is written; m_pinned remembers
    // that it was done.
    const bool pin = !m_pinned && m_list.IsRowSelected(defaultRow)
        && m_set.GetDefaultTableAccess().GetRowAccessLevel(selector) != level;
    if (pin)
        m_pinned = true;
    // The default row comes last, so the tables are read while the old default still stands. With
    // 3 tables, rows 0 to 2 are tables and row 3 is the default.
    for (int row = 0; row <= defaultRow; ++row) {
        Vireo::DBAccess access = GetItemAccess(row);
        if (m_list.IsRowSelected(row)) {
            access.SetRowAccessLevel(selector, level);
            SetItemAccess(row, access);
            m_list.RedrawItems(row, row);
        } else if (pin) {
            SetItemAccess(row, access);
        }
    }
    // Sorting has to wait for the end of the loop, which reaches the rows by index.
    ResortBy(ColumnOf(selector));
}

void RecordPrivilegesDialog::LaunchLimitedAccessCalcDialog(int32_t selector, int row)
{
    // Begins an inner edit within the dialog's own, so that the formula and the level are kept or
    // dropped together while earlier changes stay pending.
    if (Vireo::Error e = m_set.Open(false)) {
        TNError::HandleError(TNError(e));
        return;
    }
    Vireo::TNFileUser& user = PrivilegesFileUser(m_set);
    const Vireo::HBAbstractKey table = m_list.GetItemKey(row);
    Vireo::HBAbstractKey context;
    Vireo::unistring formula;
    // kErrNoFormula is let through, as a table that was not limited before has no formula to load.
    if (Vireo::Error e = m_set.GetCalculationText(table, selector, context, formula); e && e.Code() != kErrNoFormula) {
        m_set.Abort();
        TNError::HandleError(TNError(e));
        return;
    }
    uint64_t occurrence = context.IsSerial() ? context.GetSerialKeyValue() : 0;
    Vireo::DBSchema& schema = user.GetSchema();
    // Without a stored context the formula starts from the first occurrence, in creation order,
    // that is based on this table. If occurrences 5, 6 and 7 belong to tables 1, 2 and 2, table 2
    // gets 6. It stays 0 when none matches.
    if (!occurrence) {
        auto it = schema.GetTableAliasCatalog().MakeIterator(Vireo::DBCatalog::kByCreation);
        for (Vireo::HBAbstractKey alias; !occurrence && it->Next(alias);)
            if (schema.GetAliasTable(alias.GetSerialKeyValue()) == table.GetSerialKeyValue())
                occurrence = alias.GetSerialKeyValue();
    }
    RecordPrivilegesCalcModel model(user, formula, occurrence);
    if (!LaunchCalcDialog(formula, model)) {
        m_set.Abort();
        OnRecordList();
        return;
    }
    // The context is taken from the model, since it may no longer be the one passed in.
    context = Vireo::HBAbstractKey::Serial(model.GetContextTable());
    Vireo::Error e = m_set.SetCalculation(table, selector, context, formula);
    // The level becomes limited only after the formula is stored, so a failure there cannot leave
    // a limited row without its formula.
    if (!e) {
        Vireo::DBAccess access = m_set.GetTableAccess(table);
        access.SetRowAccessLevel(selector, Vireo::DBAccess::kLimited);
        e = m_set.SetTableAccess(table, access);
        if (!e && selector == Vireo::DBAccess::kView) {
            access = m_set.GetTableAccess(table);
            if (access.GetRowAccessLevel(Vireo::DBAccess::kView) == Vireo::DBAccess::kNo) {
                access.SetRowAccessLevel(Vireo::DBAccess::kEdit, Vireo::DBAccess::kNo);
                e = m_set.SetTableAccess(table, access);
            }
        }
    }
    if (!e)
        e = m_set.Commit(false, nullptr);
    else
        // The inner edit is dropped so that the row keeps its level.
        m_set.Abort();
    if (e)
        TNError::HandleError(TNError(e));
    m_list.RedrawItems(row, row);
}

void RecordPrivilegesDialog::OnFieldAccessMenu()
{
    const int item = GetPopupSelection(kFieldAccess);
    const std::vector<int> rows = m_list.GetSelectedRows();
    const int defaultRow = m_list.GetMemberCount();
    // Items 0 and 2 are all and none, levels 3 and 1, and go to every selected row. Item 1 opens
    // the field dialog for the first selected table.
    if (item == 0 || item == 2) {
        const Vireo::DBAccessLevel level = item == 0 ? 3 : 1;
        // Shares m_pinned with ApplyAccessChange. Whichever of the two changes the default first
        // pins whole access records, so the other has nothing left to pin.
        const bool pin = !m_pinned && m_list.IsRowSelected(defaultRow)
            && m_set.GetDefaultTableAccess().GetDefaultFieldAccessLevel() != level;
        if (pin)
            m_pinned = true;
        for (int row = 0; row <= defaultRow; ++row) {
            Vireo::DBAccess access = GetItemAccess(row);
            if (m_list.IsRowSelected(row)) {
                // Levels on single fields are cleared first; while they exist the table would go
                // on reading as limited despite its new default level.
                if (!m_list.IsDefaultRow(row))
                    m_set.ResetAllFieldAccess(m_list.GetItemKey(row));
                access.SetDefaultFieldAccessLevel(level);
                SetItemAccess(row, access);
                m_list.RedrawItems(row, row);
            } else if (pin) {
                SetItemAccess(row, access);
            }
        }
        ResortBy(kFieldColumn);
    } else if (item == 1 && !rows.empty() && !m_list.IsDefaultRow(rows.front())) {
        FieldPrivilegesDialog fields(m_set, m_list.GetItemKey(rows.front()));
        if (fields.DoModal() == kOK) {
            // The row can change its place only if the list is sorted by field access; otherwise
            // redrawing it is enough.
            if (m_list.GetSortSubItem() == kFieldColumn)
                ResortBy(kFieldColumn);
            else
                m_list.RedrawItems(rows.front(), rows.front());
        }
    }
    OnRecordList();
}

void RecordPrivilegesDialog::OnOK()
{
    // After a failed commit the dialog stays up with m_opened still set, so the user can try again
    // or cancel.
    if (Vireo::Error e = m_set.Commit(false, nullptr)) {
        TNError::HandleError(TNError(e));
        return;
    }
    m_opened = false;
    EndDialog(kOK);
}

void RecordPrivilegesDialog::OnCancel()
{
    // Aborts only an edit that is still open, not one that failed to open or has been committed.
    if (m_opened)
        m_set.Abort();
    m_opened = false;
    EndDialog(kCancel);
}
