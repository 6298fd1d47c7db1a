/*
 * Lets the user choose the fields to export, their order, their groupings and the character set.
 * OnInitDialog fills the lists and popup from m_working, a copy of the caller's options; the
 * picker moves fields between the source and export lists, while this class runs the grouping
 * list. On OK, DoDataExchange reads the controls back into m_working and DoModal copies that to
 * the caller. In manual mode the user builds the grouping list; otherwise it mirrors the found
 * set's sort order and ticks choose the groups.
 */
#include "importexport/CExportMapDialog.h"

#include "dialogs/CTNPopupCtl.h"
#include "dialogs/TNError.h"
#include "dialogs/TNFieldListData.h"
#include "dialogs/TNFieldListDataBySummary.h"
#include "dialogs/TNUserFieldListData.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XKeyState.h"
#include "framework/XListDataSpec.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "importexport/CExpFieldListPicker.h"

#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNExportOptions.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTranslationData.h"

#include <algorithm>

using TD = Vireo::TNTranslationData;

namespace {

constexpr int16_t kNothingToExport = 410;
constexpr int16_t kCannotGroup = 2039;
constexpr int kListClick = -2, kListDoubleClick = -3, kListKeyDown = -155;

// The occurrence and those a relationship joins it to, whose fields an
// export reads from the first related record.
std::vector<uint64_t> ExportableAliases(Vireo::DBSchema& schema, uint64_t own)
{
    // The own occurrence comes first and is listed even without relationships; the loop passes
    // over it so that it cannot appear twice.
    std::vector<uint64_t> aliases { own };
    auto it = schema.GetTableAliasCatalog().MakeIterator(Vireo::DBCatalog::kByCreation);
    Vireo::HBAbstractKey key;
    while (it->Next(key)) {
        const uint64_t alias = key.GetSerialKeyValue();
        if (alias != own && !schema.FindRelationships(own, alias).empty())
            aliases.push_back(alias);
    }
    return aliases;
}

uint64_t LayoutAlias(TNDocWindow& window)
{
    const Vireo::TNLayout* layout = window.GetLayout().get();
    // 0 stands for a window that has no layout.
    return layout ? window.GetFileUser().GetSchema().FindTableAlias(layout->GetTableAliasKey()) : 0;
}

bool FieldExists(Vireo::DBSchema& schema, const Vireo::DBFieldSpec& spec, Vireo::DBFieldDefinition& def)
{
    // Field number 0 means no field and is rejected before the lookup. def is meaningful only when
    // this returns true.
    return spec.field && !schema.GetFieldDefinition(schema.GetAliasTable(spec.alias), spec.field, def);
}

// The found set's order, when it has one.
const Vireo::DBSortSpec* SortOf(TNDocWindow& window)
{
    // Null covers both an unsorted set and a row set of another type. The pointer returned leads
    // into the row set, so it must not be kept beyond it.
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
    if (!rows || !rows->GetDBRowSet().IsSorted())
        return nullptr;
    return &rows->GetDBRowSet().GetSortSpec();
}

}

MAC_BEGIN_MESSAGE_MAP(CExportMapDialog, CTNDialog)
    MAC_ON_COMMAND(kAddGroupBy, OnGroupByClick)
    MAC_ON_COMMAND(kRemoveGroupBy, OnClearGroupByClick)
    MAC_ON_COMMAND(kLayoutFormat, OnLayoutFormatHit)
    MAC_ON_LIST_SELCHANGE(kGroupByList, OnGroupListSelection)
    MAC_ON_NOTIFY(kListDoubleClick, kGroupByList, OnGroupListDClick)
    MAC_ON_NOTIFY(kListClick, kGroupByList, OnGroupListClick)
    MAC_ON_LIST_SELCHANGE(kSourceList, OnSrcListSelection)
    MAC_ON_NOTIFY(kListKeyDown, kGroupByList, OnGroupListKeydown)
MAC_END_MESSAGE_MAP()

CExportMapDialog::CExportMapDialog(TNDocWindow& window, Vireo::TNExportOptions& options, Vireo::QuadChar type,
    bool manualGroupBy, const Vireo::TNLayout* layout, bool markCurrent)
    : CTNDialog(kTemplate), m_window(window), m_options(options), m_working(options), m_alias(LayoutAlias(window)),
      m_source(std::make_unique<TNFieldListData>(nullptr, nullptr, false, false)),
      m_export(std::make_unique<TNFieldListDataBySummary>(&window.GetFileUser(), nullptr, m_alias)),
      m_groupBy(std::make_unique<TNUserFieldListData>(&window.GetFileUser(), nullptr, m_alias)),
      m_notSorted(std::make_unique<XListData>()), m_type(type), m_layout(layout),
      m_picker(std::make_unique<CExpFieldListPicker>(window.GetFileUser(), kTablePopup, kSourceList, kExportList,
          kMoveClear, kMoveAll, kClearAll, type, *m_groupBy, false)),
      m_manual(manualGroupBy), m_markCurrent(markCurrent)
{
    // The picker was constructed from *m_groupBy, and both list objects from m_alias. Members are
    // initialised in the order the class declares them, so m_alias must stay declared before the
    // lists and m_groupBy before m_picker.
    m_picker->SetExportList(m_export.get());
    m_picker->SetOfferedAliases(ExportableAliases(window.GetFileUser().GetSchema(), m_alias));
    m_picker->Initialize(this);
}

CExportMapDialog::~CExportMapDialog()
{
    // The list data objects are members and are destroyed before the CTNDialog base, so the
    // controls are detached first and cannot be left pointing at freed rows.
    for (int id : { kSourceList, kExportList, kGroupByList })
        if (CMacListCtrl* list = ListOf(id))
            list->SetListData(nullptr);
    if (m_charsetMenu)
        m_charsetMenu->ForceDestroy();
}

CMacListCtrl* CExportMapDialog::ListOf(int id) const
{
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(unsigned(id)));
}

// The order of each set is the order of the popup, which lets ReadCharacterSet turn a menu
// position back into an entry. For FTMerge, position 3 is entry 6, not entry 3.
std::vector<int> CExportMapDialog::EntriesOf(Vireo::QuadChar type)
{
    if (type == TD::FTMerge)
        return { 0, 1, 2, 6, 7, 8, 9 };
    if (type == TD::FTDBase)
        return { 1, 6 };
    if (type == TD::FTTNNova || type == TD::FTExcel2007)
        return { 3 };
    if (type == TD::FTTabSep || type == TD::FTCommaSep)
        return { 0, 1, 2, 3, 4, 6, 7, 8, 9 };
    if (type == TD::FTHTML)
        return { 0, 2, 4, 5, 6, 7, 8, 9 };
    if (type == TD::FTXML)
        return { 4 };
    return { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
}

// The entries' sets in the engine's codes: entry 4 is UTF-8 and entry 5
// UTF-16 in the other byte order (the engine numbers them the other way round).
int16_t CExportMapDialog::CodeOfEntry(int entry)
{
    // No entry has code 7, so entries 7, 8 and 9 map to 8, 9 and 10. An entry outside 0 to 9 falls
    // back to code 2.
    static constexpr int16_t kCodes[] = { 0, 1, 2, 3, 5, 4, 6, 8, 9, 10 };
    return entry >= 0 && entry < 10 ? kCodes[entry] : int16_t(2);
}

int CExportMapDialog::EntryOfCode(Vireo::QuadChar type, int16_t code)
{
    if (type == TD::FTDBase)
        return code == 6 ? 6 : 1;
    if (type == TD::FTTNNova || type == TD::FTExcel2007)
        return 3;
    if (type == TD::FTXML)
        return 4;
    int entry = 2;
    for (int i = 0; i < 10; ++i)
        if (CodeOfEntry(i) == code)
            entry = i;
    // A set the type does not offer falls back to entry 2. For FTHTML, code 5 gives entry 4, which
    // is offered, but code 3 gives entry 3, which is not, so the result is 2.
    const std::vector<int> offered = EntriesOf(type);
    return std::find(offered.begin(), offered.end(), entry) == offered.end() ? 2 : entry;
}

long CExportMapDialog::DoModal()
{
    // The grouping list control has to be added before the dialog runs, because OnInitDialog fills
    // it. On failure the result is 2 and the caller's options stay untouched.
    if (!AddCtlDynamic(kGroupByList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    // The dialog works on a copy: Cancel leaves the options as they were.
    const long result = CTNDialog::DoModal();
    if (result == 1)
        m_options = m_working;
    return result;
}

bool CExportMapDialog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    Vireo::TNFileUser& file = m_window.GetFileUser();
    Vireo::DBSchema& schema = file.GetSchema();
    const bool database = m_type == TD::FTTNNova;

    // Entries whose field went (or that this type cannot take) are dropped.
    if (m_manual) {
        // Allowing all lets the picker take container fields and use every grouping row without a
        // tick, since the manual list has no tick column.
        m_picker->SetAllowAll(true);
        std::erase_if(m_working.entries, [&](const Vireo::TNExportOptions::Entry& entry) {
            Vireo::DBFieldDefinition def;
            if (!FieldExists(schema, entry.field, def))
                return true;
            // Containers survive when no type is set or the target is FTTNNova; any other type
            // loses them here.
            return m_type != TD::FTNone && !database && def.dataType == Vireo::DBDataType::kContainer;
        });
    }

    m_charsetMenu = XMenu::Create(kCharsetMenu, {});
    // The command carries the entry number while the position only counts the items. FTDBase
    // offers entries 1 and 6, which become positions 0 and 1 with strings 713 and 718.
    for (int entry : EntriesOf(m_type))
        m_charsetMenu->InsertCommand(XGetResString(129, int16_t(712 + entry)), kCharsetGroup + unsigned(entry),
            short(m_charsetMenu->GetItemCount()));
    DLOG_InstallPopUp(kCharacterSet, kCharsetMenu, 0, m_charsetMenu, 0, 0, 1, 0);
    // These three types offer a single entry each, so there is nothing to choose.
    if (database || m_type == TD::FTXML || m_type == TD::FTExcel2007) {
        SetCtlEnable(kCharacterSet, false);
        SetCtlEnable(kCharacterSetLabel, false);
    }
    if (m_type == TD::FTDBase) {
        // The option is cleared in the copy as well as in the control, so a setting carried over
        // from another type does not survive.
        m_working.layoutFormat = false;
        SetCtlEnable(kLayoutFormat, false);
        SetCtlCheck(kLayoutFormat, 0);
    } else {
        SetCtlEnable(kLayoutFormat, true);
        SetCtlCheck(kLayoutFormat, m_working.layoutFormat ? 1 : 0);
    }
    if (m_manual)
        SetCtlText(1, XGetResString(129, 554));

    for (const Vireo::TNExportOptions::Entry& entry : m_working.entries) {
        Vireo::DBFieldDefinition def;
        if (!FieldExists(schema, entry.field, def))
            continue;
        // A summaryBy with field 0 marks a plain row; otherwise the row is the summary field taken
        // for that grouping field.
        if (entry.summaryBy.field)
            m_export->InsertSumItemKey(m_export->GetNumElements(), entry.field, entry.summaryBy);
        else
            m_export->InsertItemKey(m_export->GetNumElements(), entry.field);
    }
    // This must follow the installation of the popup, as it searches the menu and sets the
    // control's selection.
    SetCharacterSet();

    // The layout's fields are gathered only outside manual mode; otherwise the picker receives
    // null for both the list and the layout.
    if (!m_manual && m_layout)
        m_layoutFields = std::make_unique<TNUserFieldListData>(&file, nullptr, m_alias);
    m_picker->OnInitDialog(&file, m_alias, m_alias, m_source.get(), m_export.get(), m_layoutFields.get(),
        m_layoutFields ? m_layout : nullptr, m_markCurrent);
    InitGroupByList();
    ShowCtl(kAddGroupBy, m_manual, m_manual);
    ShowCtl(kRemoveGroupBy, m_manual, m_manual);
    ShowCtl(kManualNote, m_manual, m_manual);
    ShowCtl(kSortedNote, !m_manual, !m_manual);
    if (m_manual)
        EnableDisableGroupByButton();
    return true;
}

void CExportMapDialog::InitGroupByList()
{
    CMacListCtrl* list = ListOf(kGroupByList);
    if (!list)
        return;
    Vireo::DBSchema& schema = m_window.GetFileUser().GetSchema();
    if (m_manual) {
        list->InsertColumn(0, {}, kListAlignLeft, 240, 1, false);
        list->SetFillerColumn(0);
        // Manual rows carry no ticks: being in the list is enough to group, and SaveDataExportSpec
        // stores each of them as grouping.
        for (const Vireo::TNExportOptions::GroupByEntry& entry : m_working.groupBy) {
            Vireo::DBFieldDefinition def;
            if (FieldExists(schema, entry.field, def))
                m_groupBy->InsertItemKey(m_groupBy->GetNumElements(), entry.field);
        }
        m_groupBy->AddListCtrl(list);
        SetCtlEnable(kAddGroupBy, false);
        SetCtlEnable(kRemoveGroupBy, false);
        return;
    }
    const Vireo::DBSortSpec* sort = SortOf(m_window);
    // Remembered so that OnGroupByCheckClick does nothing when the list shows only the not-sorted
    // message.
    m_sorted = sort != nullptr;
    if (!sort) {
        list->InsertColumn(0, {}, kListAlignLeft, 240, 0, false);
        list->SetFillerColumn(0);
        // The rows live in the control: attached first.
        m_notSorted->AddListCtrl(list);
        m_notSorted->InsertItem(0, XGetResString(329, 1289), -2, {}, false);
        return;
    }
    list->InsertColumn(0, {}, kListAlignLeft, 20, 0, true);
    list->InsertColumn(1, {}, kListAlignLeft, 220, 1, false);
    list->SetFillerColumn(1);
    for (const Vireo::DBSortSpec::Entry& level : sort->GetEntries()) {
        // A sort level with alias 0 is read as the layout's own occurrence. It has to be filled in
        // before the comparison with the saved groupings, which matches on the whole spec.
        const Vireo::DBFieldSpec spec { level.alias ? level.alias : m_alias, level.field, 1 };
        Vireo::DBFieldDefinition def;
        if (!FieldExists(schema, spec, def))
            continue;
        const int row = m_groupBy->InsertItemKey(m_groupBy->GetNumElements(), spec);
        // A box starts ticked only if the saved options hold the same field with groups set. Sort
        // levels that are new since then start clear.
        const bool groups = std::any_of(m_working.groupBy.begin(), m_working.groupBy.end(),
            [&](const Vireo::TNExportOptions::GroupByEntry& entry) { return entry.field == spec && entry.groups; });
        m_groupBy->SetCheck(row, 0, groups ? 1 : 0, 0);
    }
    m_groupBy->AddListCtrl(list);
}

void CExportMapDialog::SetCharacterSet()
{
    auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kCharacterSet));
    if (!popup || !m_charsetMenu)
        return;
    const unsigned command = kCharsetGroup + unsigned(EntryOfCode(m_type, m_working.characterSet));
    for (int position = m_charsetMenu->GetItemCount() - 1; position >= 0; --position)
        if (m_charsetMenu->GetCommand(position) == command) {
            // Menu positions count from 0 and popup selections from 1. For FTDBase with code 6,
            // the command sits at position 1, so selection 2 is set.
            popup->SetMenuSelection(short(position + 1));
            return;
        }
}

void CExportMapDialog::ReadCharacterSet()
{
    auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kCharacterSet));
    if (!popup)
        return;
    const std::vector<int> offered = EntriesOf(m_type);
    // Reverses SetCharacterSet: for FTMerge, selection 4 is position 3, entry 6, code 6. With no
    // valid selection, a type offering all ten entries gets code 2, while one with a shorter list
    // keeps the code it had.
    const int position = popup->GetMenuSelection() - 1;
    if (position >= 0 && position < int(offered.size()))
        m_working.characterSet = CodeOfEntry(offered[size_t(position)]);
    else if (offered.size() == 10)
        m_working.characterSet = CodeOfEntry(2);
}

void CExportMapDialog::OnLayoutFormatHit()
{
    // Reduces the box to plain on or off: any non-zero state becomes 1.
    SetCtlCheck(kLayoutFormat, GetCtlCheck(kLayoutFormat) ? 1 : 0);
}

void CExportMapDialog::RemoveSummariesBy(const Vireo::DBFieldSpec& field)
{
    // Runs from the last row up, because deleting a row shifts those below it and a forward loop
    // would skip one.
    for (int row = m_export->GetNumElements() - 1; row >= 0; --row)
        if (m_export->GetSumByFieldSpec(row) == field)
            m_export->DeleteOneItem(row);
}

void CExportMapDialog::OnGroupByCheckClick()
{
    if (m_manual || !m_sorted)
        return;
    // An unticked sort level no longer groups, so the export rows that summarise by it are
    // removed. Ticking a level adds nothing by itself; its rows come with the next move of a
    // summary field.
    for (int row = 0; row < m_groupBy->GetNumElements(); ++row) {
        Vireo::DBFieldSpec spec;
        if (!m_groupBy->GetCheck(row, 0) && m_groupBy->GetItem(row, spec))
            RemoveSummariesBy(spec);
    }
}

void CExportMapDialog::OnGroupByClick()
{
    CMacListCtrl* group = ListOf(kGroupByList);
    bool refused = false;
    Vireo::DBSchema& schema = m_window.GetFileUser().GetSchema();
    // The picker remembers its place in the source selection, so the loop has no step of its own
    // and ends when the picker returns false.
    for (Vireo::DBFieldSpec spec; m_picker->GetNextSelectionFromSourceList(spec);) {
        Vireo::DBFieldDefinition def;
        bool listed = false;
        for (int row = 0; row < m_groupBy->GetNumElements(); ++row) {
            Vireo::DBFieldSpec item;
            listed = listed || (m_groupBy->GetItem(row, item) && item == spec);
        }
        // Summary fields, containers, fields already listed and fields that no longer exist are
        // passed over. The rest are still added, and a single alert after the loop covers all
        // refusals.
        if (!FieldExists(schema, spec, def) || def.kind == Vireo::DBFieldDefinition::kSummary
            || def.dataType == Vireo::DBDataType::kContainer || listed) {
            refused = true;
            continue;
        }
        const int row = m_groupBy->InsertItemKey(m_groupBy->GetNumElements(), spec);
        if (group) {
            // Selecting each new row in turn leaves only the last one added selected.
            group->SelectNone();
            group->SelectItem(row, true, false, 1);
            group->SetFocus();
        }
    }
    if (refused)
        TNError::HandleError(TNError(Vireo::Error(kCannotGroup)));
    // The source selection is dropped only after the walk, which depends on it; the button update
    // below then finds nothing left to add.
    if (CMacListCtrl* src = ListOf(kSourceList))
        src->SelectNone();
    EnableDisableGroupByButton();
}

void CExportMapDialog::OnClearGroupByClick()
{
    CMacListCtrl* group = ListOf(kGroupByList);
    if (!m_manual || !group)
        return;
    const long first = group->GetNextSelection(-1);
    Vireo::DBFieldSpec spec;
    if (first < 0 || !m_groupBy->GetItem(int(first), spec))
        return;
    // The field is read and its summary rows are removed before the grouping row goes, since
    // afterwards the same row number may name another field.
    RemoveSummariesBy(spec);
    m_groupBy->DeleteSelectedItems(group);
    bool selected = false;
    if (m_groupBy->GetNumElements() > 0 && group->GetSelectedCount() == 0) {
        // Deleting row 2 of three leaves two rows, so min(2, 1) selects row 1 and the user can go
        // on deleting with the keyboard.
        group->SelectItem(std::min<long>(first, m_groupBy->GetNumElements() - 1), true, false, 1);
        selected = true;
    }
    SetCtlEnable(kRemoveGroupBy, selected);
}

void CExportMapDialog::EnableDisableGroupByButton()
{
    if (!m_manual)
        return;
    CMacListCtrl* src = ListOf(kSourceList);
    CMacListCtrl* group = ListOf(kGroupByList);
    SetCtlEnable(kAddGroupBy, src && src->GetSelectedCount() > 0);
    SetCtlEnable(kRemoveGroupBy, group && group->GetSelectedCount() > 0);
}

void CExportMapDialog::OnGroupListSelection() { EnableDisableGroupByButton(); }

void CExportMapDialog::OnSrcListSelection() { EnableDisableGroupByButton(); }

void CExportMapDialog::OnGroupListClick(MacNMHDR*, int64_t*)
{
    // A click may have ticked or cleared a row's box.
    OnGroupByCheckClick();
    EnableDisableGroupByButton();
    // In manual mode only one of the two lists keeps a selection, so a click here clears the
    // source list.
    if (m_manual)
        if (CMacListCtrl* src = ListOf(kSourceList))
            src->SelectNone();
}

void CExportMapDialog::OnGroupListDClick(MacNMHDR*, int64_t*) { OnClearGroupByClick(); }

void CExportMapDialog::OnGroupListKeydown(MacNMHDR* header, int64_t*)
{
    // data1 carries the key event as a pointer-sized number; without one there is no key to test.
    if (!header || !header->data1)
        return;
    CMacCocoaKeyDownEvent key(reinterpret_cast<NSEvent*>(header->data1));
    if (XIsDeleteKey(XGetKeyDownType(key)))
        OnClearGroupByClick();
}

void CExportMapDialog::DoDataExchange(CMacDataExchange* exchange)
{
    // Runs only when saving, because OnInitDialog has already loaded the controls.
    if (!exchange->m_bSaveAndValidate)
        return;
    if (m_export->GetNumElements() == 0) {
        TNError::HandleError(TNError(Vireo::Error(kNothingToExport)));
        exchange->Fail();
    }
    // Repeats the pruning so that no summary row is saved for a level whose box is now clear,
    // however it was cleared.
    OnGroupByCheckClick();
    m_working.layoutFormat = GetCtlCheck(kLayoutFormat) != 0;
    ReadCharacterSet();
    SaveDataExportSpec();
}

void CExportMapDialog::SaveDataExportSpec()
{
    // Both vectors are rebuilt from the lists, so row order becomes export order and entries whose
    // field was skipped at loading disappear.
    m_working.entries.clear();
    for (int row = 0; row < m_export->GetNumElements(); ++row) {
        Vireo::DBFieldSpec spec;
        if (m_export->GetItem(row, spec))
            m_working.entries.push_back({ spec, m_export->GetSumByFieldSpec(row) });
    }
    m_working.groupBy.clear();
    for (int row = 0; row < m_groupBy->GetNumElements(); ++row) {
        Vireo::DBFieldSpec spec;
        // Unticked sort levels are stored too, with groups false, which is why OnInitDialog's
        // restore tests the flag as well as the field.
        if (m_groupBy->GetItem(row, spec))
            m_working.groupBy.push_back({ spec, m_manual || m_groupBy->GetCheck(row, 0) });
    }
}
