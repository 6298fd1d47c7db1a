/*
 * Edits a summary field's definition: the type, the field it summarizes and, for some types, a
 * second field to sort or weight by. The kTypes table drives which controls appear for the chosen
 * radio button. SetItems loads the stored definition, AbleItems and ResetAuxFieldList adapt the
 * controls and the second list, AllowOKButton checks that the needed rows are selected, and
 * ReadItems stores the result. The field is opened in OnInitDialog and closed through the commit
 * or abort helper.
 */
#include "schema/CSummaryDlog.h"
#include "FieldEditBracket.h"
#include "TNSummaryByFieldListData.h"
#include "TNSummaryOfFieldListData.h"

#include "dialogs/CTNPopupCtl.h"
#include "dialogs/TNError.h"
#include "dialogs/TNTableAliasPopup.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSummaryDef.h"
#include "Trellis/TNFileUser.h"

#include <array>

namespace {

using Def = Vireo::DBField::SummaryDef;
using Summary = Vireo::DBSummaryDef;

constexpr int16_t kStrings = 329, kRepetitionsTogether = 1588, kRepetitionsApart = 1589;
constexpr int16_t kWeightedBy = 522, kSortedBy = 523;
constexpr uint32_t kNoCommand = 0x80280000;

// What each radio button of the type group offers: its summary type, the
// label of the option check box (0: hidden), whether the restart check box
// shows, and the label of the by-field list the option brings (0: none).
struct TypeRow {
    uint8_t type;
    int16_t optionLabel;
    bool restart;
    int16_t byLabel;
};
// The order of the rows must match the radio buttons, since a button's index is used directly as
// the row number. ResetAuxFieldList also names rows 0, 2 and 6 by number, the three that sort by a
// field, so moving a row means changing it too.
constexpr std::array<TypeRow, 8> kTypes { {
    { Summary::kTotal, 518, true, kSortedBy },
    { Summary::kAverage, 519, false, kWeightedBy },
    { Summary::kCount, 520, true, kSortedBy },
    { Summary::kMinimum, 0, false, 0 },
    { Summary::kMaximum, 0, false, 0 },
    { Summary::kStandardDeviation, 525, false, 0 },
    { Summary::kFractionOfTotal, 521, false, kSortedBy },
    { Summary::kList, 0, false, 0 },
} };

// An index of -1, when no button is chosen, or one past the table gives null, and callers then
// treat the type as having no options.
const TypeRow* RowOf(int index) { return index >= 0 && size_t(index) < kTypes.size() ? &kTypes[size_t(index)] : nullptr; }

bool IsRunningType(uint8_t type) { return type == Summary::kTotal || type == Summary::kCount; }

}

MAC_BEGIN_MESSAGE_MAP(CSummaryDlog, CTNDialog)
MAC_ON_LIST_SELCHANGE(CSummaryDlog::kOfList, OnListOf)
MAC_ON_LIST_SELCHANGE(CSummaryDlog::kByList, OnListOf)
MAC_ON_COMMAND_RANGE(CSummaryDlog::kTypeFirst, CSummaryDlog::kTypeLast, OnRadioButton)
MAC_ON_COMMAND(CSummaryDlog::kOption, OnSummaryCheckbox)
MAC_ON_COMMAND(CSummaryDlog::kRestart, OnCheckbox)
MAC_ON_CONTROL(1, CSummaryDlog::kByTable, OnAuxTableMenu)
MAC_END_MESSAGE_MAP()

CSummaryDlog::CSummaryDlog(Vireo::DBField& field, bool create)
    : CTNDialog(create ? kCreateTemplate : kTemplate), m_field(field),
      m_fields(std::make_unique<Vireo::DBFieldCatalog>(field.GetFile(), field.GetTable())),
      m_ofList(std::make_unique<TNSummaryOfFieldListData>(m_fields.get(), this)),
      m_byList(std::make_unique<TNSummaryByFieldListData>(m_fields.get()))
{
}

CSummaryDlog::~CSummaryDlog()
{
    // The menu is created in OnInitDialog and kept by this object, so it is destroyed here; it is
    // null if the dialog never got that far.
    if (m_repetitionMenu)
        m_repetitionMenu->ForceDestroy();
}

uint8_t CSummaryDlog::TypeOfIndex(int index)
{
    const TypeRow* row = RowOf(index);
    return row ? row->type : 0;
}

void CSummaryDlog::OnDestroy()
{
    // Both lists are detached from their data before the base class destroys the window, as the
    // data objects live on until the dialog object itself goes.
    for (short id : { kOfList, kByList })
        if (CMacListCtrl* list = List(id)) {
            (id == kOfList ? static_cast<TNFieldListData&>(*m_ofList) : *m_byList).RemoveListCtrl(list);
            list->SetListData(nullptr);
        }
    CTNDialog::OnDestroy();
}

CMacListCtrl* CSummaryDlog::List(short id) const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(unsigned(id))); }

TNTableAliasPopup* CSummaryDlog::ByTablePopup() const
{
    return MAC_DYNAMIC_DOWNCAST(TNTableAliasPopup, GetDlgItem(kByTable));
}

bool CSummaryDlog::Selected(short id, long& row) const
{
    const CMacListCtrl* list = List(id);
    // row is set to -1 when the list is missing or has no selection, so callers must test the
    // result before using it.
    row = list ? list->GetNextSelection(-1) : -1;
    return row >= 0;
}

uint64_t CSummaryDlog::OwnAlias() const
{
    if (!m_aliases)
        return 0;
    Vireo::DBSchema& schema = m_aliases->GetSchema();
    // Creation order makes the answer stable: of several occurrences based on the field's table,
    // the oldest is taken. Zero is returned if there is none, or before DoModal has made the
    // catalog.
    auto it = m_aliases->MakeTableIterator(Vireo::DBCatalog::kByCreation);
    for (Vireo::HBAbstractKey key; it->Next(key);)
        if (schema.GetAliasTable(key.GetSerialKeyValue()) == m_field.GetTable())
            return key.GetSerialKeyValue();
    return 0;
}

long CSummaryDlog::DoModal()
{
    auto* user = dynamic_cast<Vireo::TNFileUser*>(m_field.GetFileUser());
    // The dynamic controls have to be in place before the dialog runs, because OnInitDialog
    // connects them to their data.
    if (!user || !AddCtlDynamic(kOfList, MAC_RUNTIME_CLASS(CMacListCtrl))
        || !AddCtlDynamic(kByList, MAC_RUNTIME_CLASS(CMacListCtrl))
        || !AddCtlDynamic(kByTable, MAC_RUNTIME_CLASS(TNTableAliasPopup)))
        return kCancel;
    m_aliases = std::make_unique<Vireo::DBTableAliasCatalog>(*user);
    return CTNDialog::DoModal();
}

bool CSummaryDlog::OnInitDialog()
{
    // If the field cannot be opened, nothing is loaded and m_opened stays false for the helpers
    // that close the dialog.
    if (!OpenFieldForDialog(m_field, *this))
        return true;
    m_opened = true;
    Vireo::unistring name;
    m_field.GetName(name);
    ParamText(name, {}, {}, {});
    const bool result = CTNDialog::OnInitDialog();
    for (auto [id, model] : { std::pair<short, TNFieldListData*> { kOfList, m_ofList.get() }, { kByList, m_byList.get() } })
        if (CMacListCtrl* list = List(id)) {
            list->InsertColumn(0, {}, kListAlignLeft, 220, 0, 0);
            list->SetFillerColumn(0);
            model->AddListCtrl(list);
        }
    if (TNTableAliasPopup* popup = ByTablePopup()) {
        popup->SetTableAliasCatalog(m_aliases.get());
        popup->SetCurTableAliasKey(OwnAlias(), false, true, true);
        popup->SetSelectByTableKey(OwnAlias());
    }
    m_repetitionMenu = XMenu::Create(kRepetitionMenuID, Vireo::unistring());
    if (m_repetitionMenu)
        m_repetitionMenu->BuildMenuFromStringList(kStrings, kRepetitionsTogether, kRepetitionsApart, kNoCommand,
            kXCleanupDisplay);
    ShowCtl(kRepetitions, 1, 0);
    SetItems();
    AbleItems();
    return result;
}

void CSummaryDlog::SetItems()
{
    const Def def = m_field.GetSummaryDef();
    // Looks up the row whose type equals the stored one, so an average gives index 1; with no
    // match it stays -1.
    int index = -1;
    for (size_t i = 0; i < kTypes.size(); ++i)
        if (kTypes[i].type == def.type)
            index = int(i);
    SetCtlRadioGroup(kTypeFirst, index);
    // One box stands for two flags, because ReadItems stores it as kRunning for totals and counts
    // and as kByField for the other types.
    SetCtlCheck(kOption, (def.flags & (Summary::kByField | Summary::kRunning)) ? 1 : 0);
    SetCtlCheck(kRestart, (def.flags & Summary::kRestart) ? 1 : 0);
    // Menu positions count from 1: position 1 treats repetitions together and position 2 apart,
    // which is the value ReadItems tests for.
    if (m_repetitionMenu)
        DLOG_InstallPopUp(kRepetitions, 0, (def.flags & Summary::kRepetitionsApart) ? 2 : 1, m_repetitionMenu, 0, 0, 1, 0);
    // A summarized field is looked up only if it is stored without an occurrence of its own, since
    // this list shows the fields of the field's own table.
    if (CMacListCtrl* list = List(kOfList); list && !def.ofAlias) {
        const int row = def.ofField ? m_ofList->GetItemIndex(Vireo::HBAbstractKey::Serial(def.ofField)) : -1;
        if (row >= 0)
            list->SelectItem(row, 1, 0, 1);
        else
            SelectFirstEnabledItem(*list);
    }
    if (def.byField) {
        if (TNTableAliasPopup* popup = ByTablePopup())
            popup->SetSelectByTableKey(def.byAlias ? def.byAlias : OwnAlias());
        // The by list has to show the fields of the table just chosen in the popup before the
        // stored field can be found in it. This also needs the radio group set above, because the
        // type decides whether the popup counts.
        ResetAuxFieldList();
        const int row = m_byList->GetItemIndex(Vireo::HBAbstractKey::Serial(def.byField));
        if (CMacListCtrl* list = List(kByList); list && row >= 0)
            list->SelectItem(row, 1, 0, 1);
    }
    AllowOKButton();
}

void CSummaryDlog::SelectFirstEnabledItem(CMacListCtrl& list)
{
    for (long row = 0, n = list.GetItemCount(); row < n; ++row) {
        // A row may refuse the selection, so each one is tried and then checked. If none accepts
        // it, the list ends with nothing selected.
        list.SelectItem(row, 1, 0, 1);
        if (list.IsItemSelected(row))
            return;
    }
    list.SelectNone();
}

void CSummaryDlog::AbleItems()
{
    const TypeRow* row = RowOf(TypeIndex());
    const bool option = Checked(kOption);
    const bool hasOption = row && row->optionLabel;
    ShowCtl(kOption, hasOption, 0);
    if (hasOption)
        SetCtlText(kOption, XGetResString(kStrings, row->optionLabel));
    ShowCtl(kRestart, row && row->restart, 0);
    SetCtlEnable(kRestart, option);
    // The by list needs a ticked option and, for types that offer a restart, a ticked restart box
    // as well. An average shows it as soon as the option is ticked, while a count with the option
    // but no restart does not.
    const bool by = hasOption && option && row->byLabel && (!row->restart || Checked(kRestart));
    ShowCtl(kByList, by, 0);
    ShowCtl(kByLabel, by, 0);
    if (by)
        SetCtlText(kByLabel, XGetResString(kStrings, row->byLabel));
    // Another table can be picked only for sorting; weights for an average come from the field's
    // own table.
    ShowCtl(kByTable, by && row->byLabel == kSortedBy, 0);
    ResetAuxFieldList();
    if (CMacListCtrl* list = List(kOfList)) {
        long selected = -1;
        // Changing the type can disable the row that was selected, so the selection moves to the
        // first row that accepts it. The redraw then shows the new enabled state of all rows.
        if (Selected(kOfList, selected) && !m_ofList->IsItemEnabled(int(selected)))
            SelectFirstEnabledItem(*list);
        list->RedrawItems(0, list->GetItemCount());
    }
}

void CSummaryDlog::ResetAuxFieldList()
{
    const int index = TypeIndex();
    uint64_t alias = OwnAlias();
    // Only total, count and fraction of total follow the table popup. The other types use the
    // field's own occurrence, whatever the popup still shows.
    if (index == 0 || index == 2 || index == 6)
        if (const TNTableAliasPopup* popup = ByTablePopup(); popup && popup->GetSelectedTableKey())
            alias = popup->GetSelectedTableKey();
    const uint64_t table = alias && m_aliases ? m_aliases->GetSchema().GetAliasTable(alias) : m_field.GetTable();
    // An unchanged table keeps its catalog and thereby the user's selection, which SelectNone
    // below would drop. That lets AbleItems call this on every change, even right after SetItems
    // has selected the stored field.
    if (table == m_byTable && m_byFields)
        return;
    m_byTable = table;
    m_byFields = std::make_unique<Vireo::DBFieldCatalog>(m_field.GetFile(), table);
    // Field names get the colon prefix when they come from an occurrence other than the field's
    // own.
    m_byList->SetColonPrefix(alias != OwnAlias());
    m_byList->SetCatalog(m_byFields.get());
    if (CMacListCtrl* list = List(kByList))
        list->SelectNone();
}

void CSummaryDlog::AllowOKButton()
{
    long row = -1;
    bool allow = Selected(kOfList, row);
    const uint8_t type = TypeOfIndex(TypeIndex());
    if (allow && Checked(kOption)) {
        // Averages and fractions need a second field once the option is ticked, totals and counts
        // only if the restart box is ticked too. A plain running total is therefore complete with
        // just the summarized field.
        const bool needsBy = type == Summary::kAverage || type == Summary::kFractionOfTotal
            || (IsRunningType(type) && Checked(kRestart));
        if (needsBy)
            allow = Selected(kByList, row);
    }
    SetCtlEnable(1, allow);
    // While OK is not allowed, button 2 becomes the default, so the default action never points at
    // a disabled button.
    DLOG_SetDefaultButtons(allow ? 1 : 2, 2);
}

bool CSummaryDlog::ReadItems()
{
    long of = -1;
    // Without a selected field the stored definition is left as it is, and only the validation
    // below decides the result.
    if (Selected(kOfList, of)) {
        Def def;
        def.type = TypeOfIndex(TypeIndex());
        if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kRepetitions)); popup && popup->GetMenuSelection() == 2)
            def.flags = Summary::kRepetitionsApart;
        if (def.type != Summary::kList && Checked(kOption)) {
            const bool running = IsRunningType(def.type);
            // A total with option and restart ticked starts with kRunning and kRestart and gains
            // kByField below once a by field is read. An average gets kByField at once. The flags
            // are added with OR so that the repetitions flag set before survives.
            def.flags |= running ? (Checked(kRestart) ? Summary::kRunning | Summary::kRestart : Summary::kRunning)
                                 : Summary::kByField;
            long by = -1;
            Vireo::HBAbstractKey key;
            const bool takesBy = def.type == Summary::kTotal || def.type == Summary::kAverage
                || def.type == Summary::kFractionOfTotal || (def.type == Summary::kCount && (def.flags & Summary::kRestart));
            if (takesBy && Selected(kByList, by) && m_byList->GetItemKey(int(by), key)) {
                def.byField = key.GetSerialKeyValue();
                // An average's weight field belongs to the field's own table, so no occurrence is
                // stored with it; the sorting types record the one in the popup.
                if (def.type != Summary::kAverage)
                    if (const TNTableAliasPopup* popup = ByTablePopup())
                        def.byAlias = popup->GetSelectedTableKey();
                def.flags |= Summary::kByField;
            }
        }
        Vireo::HBAbstractKey key;
        if (m_ofList->GetItemKey(int(of), key))
            def.ofField = key.GetSerialKeyValue();
        // A rejected definition is reported and false returned, which keeps the dialog open in
        // OnOK.
        if (Vireo::Error e = m_field.SetSummaryDef(def)) {
            TNError::HandleError(TNError(e));
            return false;
        }
    }
    // The field as a whole is checked after the definition is in place, so the check covers the
    // new values.
    if (Vireo::Error e = m_field.Validate()) {
        TNError::HandleError(TNError(e));
        return false;
    }
    return true;
}

void CSummaryDlog::OnOK()
{
    if (!ReadItems())
        return;
    CommitFieldForDialog(m_field, *this, m_opened);
}

void CSummaryDlog::OnCancel() { AbortFieldForDialog(m_field, *this, m_opened); }

void CSummaryDlog::OnRadioButton(uint32_t)
{
    // AbleItems can move or clear list selections, so the OK button is judged only afterwards.
    AbleItems();
    AllowOKButton();
}

void CSummaryDlog::OnSummaryCheckbox()
{
    // A restart means nothing without the option, so its tick is removed before the two calls
    // below read the boxes.
    if (!Checked(kOption))
        SetCtlCheck(kRestart, 0);
    AbleItems();
    AllowOKButton();
}

void CSummaryDlog::OnCheckbox()
{
    AbleItems();
    AllowOKButton();
}

void CSummaryDlog::OnAuxTableMenu()
{
    // The popup must register the new choice first, because ResetAuxFieldList reads the selected
    // table from it.
    if (TNTableAliasPopup* popup = ByTablePopup())
        popup->OnMenuChanged();
    ResetAuxFieldList();
    AbleItems();
}
