/*
 * Runs the dialog in which the user pairs source columns with fields of the target table before an
 * import. The shared state is m_options, which the manager changes too: entry j of its map belongs
 * to source column j, and m_data draws the map and the current record in the list. A choice of
 * arrangement goes through RefreshFieldList, which fills the map, and then UpdateFieldMapping,
 * which corrects the entries and redraws. A change in how the source is read goes through
 * ReloadSource, which drops the records read so far and starts again. OnOK checks the finished map
 * and closes the dialog only if the import options are accepted as well.
 */
#include "importexport/TNImportMapDialog.h"

#include "importexport/TNImportManagerUI.h"
#include "importexport/CImportOptionsDlog.h"
#include "dialogs/CTNPopupCtl.h"
#include "dialogs/TNError.h"
#include "dialogs/TNImpUserFieldListData.h"
#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/CMacImage.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Trellis/TNImportTextTranslator.h"
#include "Trellis/TNTextCharset.h"
#include "Trellis/TNTranslationData.h"

#include <algorithm>

namespace {

using Entry = Vireo::TNImportFieldMapEntry;
using TD = Vireo::TNTranslationData;

// The radio buttons must keep consecutive numbers, because the code converts between button and
// Action by arithmetic: 103 gives action 1 and 105 gives action 3.
constexpr int kList = 100, kSourceName = 101, kAddRadio = 103, kUpdateMatchingRadio = 105, kPrevious = 106, kNext = 107,
              kRecordText = 108, kCharacterSet = 110, kArrange = 112, kHidden = 113, kAddRemaining = 114,
              kHeaders = 117, kMarker = 131, kSourceTable = 151, kTargetTable = 152, kMatchLegend = 160,
              kMatchNote = 164;
constexpr short kArrangeMenu = 10010, kCharsetMenu = 45;
constexpr int16_t kNothingImported = 409, kNoMatchField = 2020, kNoCreate = 205, kNoAccess = 723,
                  kNoEdit = 725;
constexpr size_t kShownLength = 500;
// A list's click, double click and key.
constexpr int kListClick = -2, kListDoubleClick = -3, kListKeyDown = -155;

// One list for every mapping dialog: the grip and the four arrows.
CMacImageList* ArrowImages()
{
    // Built on the first call and shared from then on. If one image cannot be added the result is
    // null, and that null is kept too, so OnInitDialog tests it and leaves the list without
    // images.
    static CMacImageList* images = [] {
        auto* list = new CMacImageList;
        for (int id : { 1510, 1531, 1530, 1532, 1533 }) {
            if (list->Add(id) < 0) {
                delete list;
                return static_cast<CMacImageList*>(nullptr);
            }
        }
        return list;
    }();
    return images;
}

// A value as the list shows it: before its first return, at most 500 characters.
Vireo::unistring Shown(const Vireo::unistring& value)
{
    std::u16string_view v = value;
    // Without a return, find gives the largest size_t and the minimum becomes 500; substr then
    // stops at the end of a shorter value. So "ab", a return and "cd" show as "ab", and 700
    // characters without a return show as the first 500.
    v = v.substr(0, std::min(v.find(u'\r'), kShownLength));
    return Vireo::unistring(v);
}

}

// A double click goes to the same handler as a click, so both act on the arrow alike.
MAC_BEGIN_MESSAGE_MAP(TNImportMapDialog, CTNDialog)
    MAC_ON_NOTIFY(kListClick, kList, OnListClick)
    MAC_ON_NOTIFY(kListDoubleClick, kList, OnListClick)
    MAC_ON_NOTIFY(kListKeyDown, kList, OnListKeydown)
    MAC_ON_COMMAND_RANGE(kAddRadio, kUpdateMatchingRadio, OnImportActionMenu)
    MAC_ON_COMMAND(kPrevious, OnPrevRecordButton)
    MAC_ON_COMMAND(kNext, OnNextRecordButton)
    MAC_ON_CONTROL(1, kCharacterSet, OnCharacterSetMenu)
    MAC_ON_CONTROL(1, kArrange, OnImportMapViewMenu)
    MAC_ON_COMMAND(kAddRemaining, OnToggleAddNonMatching)
    MAC_ON_COMMAND(kHeaders, OnToggleDataHasHeaders)
    MAC_ON_CONTROL(1, kTargetTable, OnTargetTableMenu)
MAC_END_MESSAGE_MAP()

TNImportMapDialog::TNImportMapDialog(TNImportManagerUI& manager)
    : CTNDialog(kTemplate), m_manager(manager), m_options(manager.GetImportOptions()),
      m_data(std::make_unique<TNImpUserFieldListData>(manager.GetFileUser(), nullptr, m_options)),
      m_lastOrder(m_options.map), m_customOrder(m_options.map), m_initialTable(m_options.table),
      m_initialMap(m_options.map)
{
    // The handler captures this, so it must not be called once the dialog is gone; m_data belongs
    // to the dialog. Rows moved in the list reach the arrangement through this handler.
    m_data->SetReorderHandler([this] { OnListReorder(); });
    AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl));
    // Display mode lasts as long as the dialog: the destructor turns it off again, so the two
    // calls must stay paired.
    if (Vireo::TNImportTranslator* t = m_manager.GetTranslator())
        t->SetDisplayMode(true);
}

TNImportMapDialog::~TNImportMapDialog()
{
    if (Vireo::TNImportTranslator* t = m_manager.GetTranslator())
        t->SetDisplayMode(false);
    // Members are destroyed before the CTNDialog base, so m_data goes while the base still exists.
    // Detaching the list here keeps it from holding a pointer to deleted data.
    if (CMacListCtrl* list = List())
        list->SetListData(nullptr);
    // Either menu can be null: SetupCharacterSet, for one, returns before making m_charsetMenu
    // when the source type offers no choice of set.
    for (XMenu* menu : { m_arrangeMenu, m_charsetMenu })
        if (menu)
            menu->ForceDestroy();
}

CMacListCtrl* TNImportMapDialog::List() const
{
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
}

bool TNImportMapDialog::FirstRowChoiceAvailable() const
{
    const Vireo::TNImportTranslator* t = m_manager.GetTranslator();
    const Vireo::QuadChar type = t ? t->GetFileType() : TD::FTNone;
    return type == TD::FTTabSep || type == TD::FTCommaSep || type == TD::FTExcel2007 || type == TD::FTExcel2003;
}

// Tells how records are numbered in this dialog. When the first row holds names, record 0 stands
// for that row and the data starts at 1; otherwise 1 is the lowest record. Having no translator
// counts as data.
bool TNImportMapDialog::FirstRowIsData() const
{
    const Vireo::TNImportTranslator* t = m_manager.GetTranslator();
    return !t || !t->GetFirstRowIsNames();
}

bool TNImportMapDialog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    ShowCtl(kHidden, false, false);
    SetCtlEnable(kHidden, false);
    Vireo::TNImportTranslator* translator = m_manager.GetTranslator();

    if (CMacListCtrl* list = List()) {
        if (CMacImageList* images = ArrowImages())
            list->SetImageList(images);
        Vireo::XRect listBounds, marker;
        GetCtlBounds(kList, listBounds);
        GetCtlBounds(kMarker, marker);
        // The source column takes the space up to the marker less the 20 of the arrow column, so
        // the field column starts at the marker's left edge. With the list at 20 and the marker at
        // 240 it is 200 wide; it never gets narrower than 60.
        const long sourceWidth = std::max<long>(60, long(marker.left - listBounds.left) - 20);
        list->InsertColumn(0, XGetResString(329, 1312), kListAlignLeft, sourceWidth,
            TNImpUserFieldListData::kSourceColumn, false);
        list->InsertColumn(1, {}, kListAlignCenter, 20, TNImpUserFieldListData::kArrowColumn, false);
        list->InsertColumn(2, XGetResString(329, 1313), kListAlignLeft, 200, TNImpUserFieldListData::kFieldColumn,
            false);
        list->SetFillerColumn(2);
        m_data->AddListCtrl(list);
        list->EnableReorder(true, 0, CMacListCtrl::kReorderBySwap, false);
    }

    // The arrangement; matching names needs the source's field names.
    m_arrangement = (m_options.flags & Vireo::TNImportOptions::kArrangeByNames) ? kMatchingNames : kLastOrder;
    if (m_arrangement == kMatchingNames)
        m_manager.ReorderByNameMatching();
    m_arrangeMenu = XMenu::Create(kArrangeMenu);
    DLOG_InstallPopUp(kArrange, kArrangeMenu, 0, m_arrangeMenu, 0, 0, 1, 0);
    // Needs the popup installed just above. If the source has no column names, this changes the
    // arrangement to kLastOrder, and RefreshFieldList at the end then replaces the map made by
    // name matching with m_lastOrder.
    EnableMatchingNames();
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kArrange))) {
        // Positions count from 0 and selections from 1, hence the minus one here and none in the
        // next call. The custom item stays disabled until OnListReorder enables it.
        popup->EnableItemByPosition(kCustom - 1, false);
        popup->SetMenuSelection(short(m_arrangement));
    }

    SetupCharacterSet();
    ShowCtl(kSourceTable, false, false);

    // What the account may do in the target table.
    Vireo::DBFileUser& user = m_manager.GetFileUser();
    // Both rights must be known before SetImportAction and SetupImportActionMenu run, since those
    // enable controls and choose the action from them.
    m_mayCreate = user.HasAccess(Vireo::DBAccess::kCreateRecords);
    m_mayEdit = user.HasAccess(Vireo::DBAccess::kEditRecords);
    // The box must be set before SetImportAction, which reads it back and writes the flag from it.
    // Set later, the stored choice would be lost.
    SetCtlCheck(kAddRemaining, (m_options.flags & Vireo::TNImportOptions::kAddRemaining) ? 1 : 0);
    Action action = m_options.mode == Vireo::TNImportOptions::kUpdateMatching ? kUpdateMatching
        : m_options.mode == Vireo::TNImportOptions::kUpdateExisting            ? kUpdateExisting
                                                                                : kAdd;
    SetImportAction(action);
    SetCtlRadioGroup(kAddRadio, int(m_action) - 1);
    SetupImportActionMenu();

    SetCtlEnable(kHeaders, FirstRowChoiceAvailable());
    SetCtlCheck(kHeaders, FirstRowIsData() ? 0 : 1);

    SetupTargetTable();
    Vireo::unistring source = translator ? translator->GetDataSourceName() : Vireo::unistring();
    if (source.empty())
        source = Vireo::unistring::FromUTF8(m_manager.GetSource().filename().string());
    SetCtlText(kSourceName, source);
    SetCtlFocus(kList);

    // m_read counts the records taken since the start of the file, so the translator must stand at
    // the start when it is set to 0.
    if (translator)
        translator->RestartFile();
    m_read = 0;
    LoadSourceData(0);
    // For matching names the map was already made above, so only its entries need correcting; the
    // other arrangements still have to fill it.
    if (m_arrangement != kMatchingNames)
        RefreshFieldList();
    else
        UpdateFieldMapping();
    SetCtlEnable(1, !m_options.map.empty());
    return true;
}

void TNImportMapDialog::SetupTargetTable()
{
    Vireo::DBFileUser& user = m_manager.GetFileUser();
    Vireo::DBSchema& schema = user.GetSchema();
    Vireo::unistring target;
    schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(m_initialTable), target);
    // The control is replaced by a popup at run time. Item 1 is the table the dialog opened with
    // and item 2, if offered, a new table; OnTargetTableMenu relies on this order.
    auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, ReplaceCtlDynamic(kTargetTable, MAC_RUNTIME_CLASS(CTNPopupCtl)));
    if (!popup)
        return;
    popup->AddItem(target);
    // Only an account that may change the schema may make a table, and
    // only when the import has not made one for its options already: a
    // second would take the records and leave the first empty.
    const bool offerNew = user.HasGlobalAccess() && m_initialTable != Vireo::TNImportOptions::KNewTable
        && !m_options.madeNewTable;
    if (offerNew) {
        Vireo::unistring text = XGetResString(329, 1311);
        Vireo::Unicode::ParamText(text, {}, m_manager.GetNameForNewTargetTableAlias(), {}, {});
        popup->AddItem(text);
    }
    popup->SetMenuSelection(1);
    SetCtlEnable(kTargetTable, offerNew);
}

void TNImportMapDialog::OnTargetTableMenu()
{
    auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kTargetTable));
    if (!popup)
        return;
    const bool wantsNew = popup->GetMenuSelection() == 2;
    // m_newTable is nonzero exactly while a table made here is the target. If that already agrees
    // with the selection, nothing changes, and choosing the same item again does not make a second
    // table.
    if (wantsNew == (m_newTable != 0))
        return;
    if (wantsNew) {
        // On failure MakeNewTable has already restored the table and the map, so only the popup
        // has to go back.
        if (Vireo::Error e = MakeNewTable()) {
            TNError::HandleError(TNError(e));
            popup->SetMenuSelection(1);
            return;
        }
    } else {
        DropNewTable();
    }
    TargetTableChanged();
}

// On success the manager has put the new table into m_options.table, and its key is kept in
// m_newTable for DropNewTable. On failure m_options gets back the table and map the dialog opened
// with, and m_newTable is left as it was.
Vireo::Error TNImportMapDialog::MakeNewTable()
{
    m_options.map.clear();
    if (Vireo::Error e = m_manager.MakeNewTable()) {
        m_options.table = m_initialTable;
        m_options.map = m_initialMap;
        return e;
    }
    m_newTable = m_options.table;
    return {};
}

void TNImportMapDialog::DropNewTable()
{
    Vireo::DBSchema& schema = m_manager.GetFileUser().GetSchema();
    // The key in m_newTable is needed here, so it is cleared only afterwards. A failed deletion is
    // reported, but the dialog still returns to its first table and to the map it opened with;
    // changes made to the map since then are not kept.
    if (Vireo::Error e = schema.DeleteTable(schema.GetAliasTable(m_newTable)))
        TNError::HandleError(TNError(e));
    m_newTable = 0;
    m_options.table = m_initialTable;
    m_options.madeNewTable = false;
    m_options.map = m_initialMap;
}

void TNImportMapDialog::TargetTableChanged()
{
    // The saved orders name fields of the previous table. Without this, choosing the last or
    // custom order would bring those fields into the map of the new target.
    m_lastOrder = m_customOrder = m_options.map;
    // A new table has no records to update.
    SetupImportActionMenu();
    EnableMatchingNames();
    RefreshFieldList();
}

// The new table follows the source: its fields are made again from what
// the source now reads as its columns (names from the first row, or not).
void TNImportMapDialog::RemakeNewTable()
{
    if (!m_newTable)
        return;
    // The old table is dropped before the new one is made, so only one exists at a time. If making
    // it fails, the first table is the target again and the popup says so; the lists are refreshed
    // in both cases.
    DropNewTable();
    if (Vireo::Error e = MakeNewTable()) {
        TNError::HandleError(TNError(e));
        if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kTargetTable)))
            popup->SetMenuSelection(1);
    }
    TargetTableChanged();
}

// Falls back to kLastOrder when the names are gone but does not touch the map, so callers must
// follow it with RefreshFieldList.
void TNImportMapDialog::EnableMatchingNames()
{
    const Vireo::TNImportTranslator* t = m_manager.GetTranslator();
    const bool names = t && !t->GetColumnNames().empty();
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kArrange)))
        popup->EnableItemByPosition(kMatchingNames - 1, names);
    if (!names && m_arrangement == kMatchingNames) {
        m_arrangement = kLastOrder;
        if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kArrange)))
            popup->SetMenuSelection(short(m_arrangement));
    }
}

void TNImportMapDialog::SetupCharacterSet()
{
    Vireo::TNImportTranslator* t = m_manager.GetTranslator();
    const Vireo::QuadChar type = t ? t->GetFileType() : TD::FTNone;
    if (type == TD::FTExcel2003 || type == TD::FTExcel2007 || type == TD::FTXML || type == TD::FTODBC
        || type == TD::FTTNNova || type == TD::FTNone || type == TD::FTBatchFile) {
        // A folder's text files are each read in the set their bytes show.
        ShowCtl(kCharacterSet, false, false);
        return;
    }
    m_charsetMenu = XMenu::Create(kCharsetMenu);
    auto* popup = DLOG_InstallPopUp(kCharacterSet, kCharsetMenu, 0, m_charsetMenu, 0, 0, 1, 0);
    auto* text = dynamic_cast<Vireo::TNImportTextTranslator*>(t);
    // t cannot be null here: having no translator gives FTNone, which has returned above.
    int16_t shown = text ? text->GetCharacterSetTaken() : t->GetCharacterSet();
    if (shown < 0)
        shown = Vireo::TNTextCharset::kWindows;
    m_options.characterSet = shown;
    if (!popup)
        return;
    // A character set's code is also its position in the menu counted from 0, while selections
    // count from 1, so code 2 selects item 3.
    if (shown < popup->GetCount())
        popup->SetMenuSelection(short(shown + 1));
    if (type == TD::FTDBase) {
        for (int i = 0; i < popup->GetCount(); ++i)
            popup->EnableItemByPosition(i, i == Vireo::TNTextCharset::kDOS || i == Vireo::TNTextCharset::kShiftJIS);
        return;
    }
    // The bytes may fix the set; otherwise the UTF-16 sets cannot be right.
    if (text && text->IsCharacterSetFixed()) {
        SetCtlEnable(kCharacterSet, false);
        return;
    }
    popup->EnableItemByPosition(Vireo::TNTextCharset::kUTF16, false);
    popup->EnableItemByPosition(Vireo::TNTextCharset::kUTF16Swapped, false);
}

Vireo::Error TNImportMapDialog::SetCharacterSet(int16_t code)
{
    Vireo::TNImportTranslator* t = m_manager.GetTranslator();
    if (!t)
        return {};
    const int16_t old = t->GetCharacterSet();
    if (code != old) {
        t->SetCharacterSet(code);
        // If the source cannot be read in the new set, the old set is restored and the source read
        // once more, and the first error is returned. m_options.characterSet is still the old code
        // then, which OnCharacterSetMenu uses to put the popup back.
        if (Vireo::Error e = ReloadSource()) {
            t->SetCharacterSet(old);
            ReloadSource();
            return e;
        }
    }
    m_options.characterSet = code;
    return {};
}

void TNImportMapDialog::OnCharacterSetMenu()
{
    auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kCharacterSet));
    if (!popup)
        return;
    const int16_t code = int16_t(popup->GetMenuSelection() - 1);
    if (code == m_options.characterSet)
        return;
    if (Vireo::Error e = SetCharacterSet(code)) {
        TNError::HandleError(TNError(e));
        popup->SetMenuSelection(short(m_options.characterSet + 1));
    }
}

Vireo::Error TNImportMapDialog::ReloadSource()
{
    Vireo::TNImportTranslator* t = m_manager.GetTranslator();
    if (!t)
        return {};
    // A failed reread returns before anything in the dialog is reset.
    if (Vireo::Error e = t->Reread())
        return e;
    EnableMatchingNames();
    // These four go together: the cache holds records 1 to m_read, and m_count is -1 until the end
    // has been found. Keeping one of them would mix records from the earlier reading with the new
    // one.
    m_record = 0;
    m_read = 0;
    m_count = -1;
    m_cache.clear();
    RefreshFieldList();
    LoadSourceData(0);
    // Comes last because a new table takes its fields from the columns as they are read now. It
    // does nothing when the target is an existing table.
    RemakeNewTable();
    return {};
}

void TNImportMapDialog::LoadSourceData(int64_t record)
{
    Vireo::TNImportTranslator* t = m_manager.GetTranslator();
    if (record == 0 && FirstRowIsData())
        record = 1;
    // The translator is only read forwards, and every record passed is cached so that going back
    // needs no reading. With three records read, asking for 5 reads 4 and 5; if the source ends
    // after 4, m_count becomes 4.
    while (t && m_read < record && (m_count < 0 || m_read < m_count)) {
        std::vector<Vireo::unistring> values;
        bool end = false;
        // A failed read is treated like the end of the source: the records read so far become the
        // count.
        if (t->NextRecord(values, end) || end) {
            m_count = m_read;
            break;
        }
        m_cache[++m_read] = std::move(values);
    }
    // The record does not exist, so the one on show stays and only the text and buttons are
    // updated. Without a translator the method also ends here, since record is then at least 1 and
    // m_read is 0, so t is valid below.
    if (record > m_read) {
        UpdateRecordText();
        return;
    }
    m_record = record;
    const std::vector<Vireo::unistring>& values = record == 0 ? t->GetColumnNames() : m_cache[record];
    std::vector<Vireo::unistring> shown;
    for (const Vireo::unistring& v : values)
        shown.push_back(Shown(v));
    m_data->SetSourceTexts(std::move(shown));
    m_data->RedrawAllItems();
    UpdateRecordText();
}

void TNImportMapDialog::UpdateRecordText()
{
    // The count is known once the last record has been read.
    Vireo::unistring text;
    if (m_record >= 1) {
        const Vireo::unistring n = Vireo::unistring::FromUTF8(std::to_string(m_record));
        if (m_count >= 0) {
            text = XGetResString(329, 1299);
            Vireo::Unicode::ParamText(text, {}, {}, n, Vireo::unistring::FromUTF8(std::to_string(m_count)));
        } else {
            text = XGetResString(329, 1300);
            Vireo::Unicode::ParamText(text, {}, {}, n, {});
        }
    } else if (!FirstRowIsData()) {
        text = XGetResString(329, 1301);
    }
    SetCtlText(kRecordText, text);
    const bool previous = FirstRowIsData() ? m_record > 1 : m_record > 0;
    // While the count is unknown Next stays enabled, even on the last record. Pressing it there
    // finds the end: with three records, the press on record 3 sets m_count to 3, and the button
    // is then disabled.
    const bool next = m_count < 0 || m_record < m_count;
    // The focus is read before the buttons change, and then moved to the other button if its own
    // was disabled, so that the keyboard does not stay on a dead control.
    const int focus = GetCtlFocus();
    SetCtlEnable(kPrevious, previous);
    SetCtlEnable(kNext, next);
    if (focus == kPrevious && !previous)
        SetCtlFocus(kNext);
    else if (focus == kNext && !next)
        SetCtlFocus(kPrevious);
}

void TNImportMapDialog::OnPrevRecordButton()
{
    // From record 1 this asks for record 0, which LoadSourceData turns back into 1 when the first
    // row is data.
    if (m_record > 0)
        LoadSourceData(m_record - 1);
}

void TNImportMapDialog::OnNextRecordButton()
{
    LoadSourceData(m_record + 1);
}

void TNImportMapDialog::OnToggleDataHasHeaders()
{
    Vireo::TNImportTranslator* t = m_manager.GetTranslator();
    if (!t || !FirstRowChoiceAvailable())
        return;
    const bool names = GetCtlCheck(kHeaders) != 0;
    // Must come before ReloadSource, because the record numbering and the column names both depend
    // on this setting.
    t->SetFirstRowIsNames(names);
    m_manager.SetFirstRowIsNames(names);
    if (Vireo::Error e = ReloadSource())
        TNError::HandleError(TNError(e));
    SetDefCtl(1);
}

void TNImportMapDialog::RefreshFieldList()
{
    switch (m_arrangement) {
    case kMatchingNames:
        m_manager.ReorderByNameMatching();
        break;
    case kLastOrder:
        // This is the map the dialog opened with, or the one set when the target table last
        // changed.
        m_options.map = m_lastOrder;
        break;
    case kCreation:
        m_manager.RebuildOrder(Vireo::TNImportManager::kCreationOrder);
        break;
    case kNames:
        m_manager.RebuildOrder(Vireo::TNImportManager::kNameOrder);
        break;
    case kTypes:
        m_manager.RebuildOrder(Vireo::TNImportManager::kTypeOrder);
        break;
    case kCustom:
        m_options.map = m_customOrder;
        break;
    }
    UpdateFieldMapping();
}

void TNImportMapDialog::OnImportMapViewMenu()
{
    auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kArrange));
    if (!popup)
        return;
    // Saves the user's own order before another arrangement overwrites the map, so that choosing
    // custom later brings it back.
    if (m_arrangement == kCustom)
        m_customOrder = m_options.map;
    m_arrangement = popup->GetMenuSelection();
    RefreshFieldList();
}

// Called for a moved row and also after a click or the space bar on the arrows, so any change by
// hand turns the arrangement into custom.
void TNImportMapDialog::OnListReorder()
{
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kArrange))) {
        popup->EnableItemByPosition(kCustom - 1, true);
        popup->SetMenuSelection(kCustom);
    }
    m_arrangement = kCustom;
    UpdateFieldMapping();
    // Saved after UpdateFieldMapping, which may still change the kinds of entries.
    m_customOrder = m_options.map;
}

void TNImportMapDialog::UpdateFieldMapping()
{
    const Vireo::TNImportTranslator* t = m_manager.GetTranslator();
    const size_t columns = t ? t->GetColumnCount() : 0;
    for (size_t j = 0; j < m_options.map.size(); ++j) {
        Entry& entry = m_options.map[j];
        entry.cannotReceiveData = !m_manager.CanReceiveData(entry.field);
        // A match only has meaning when updating matching records. Under another action it becomes
        // the default for its column, or is not imported if the row has no column: with 5 columns
        // and 8 entries, a match in row 6 becomes kDoNotImport.
        if (m_action != kUpdateMatching && entry.kind == Entry::kMatch)
            entry.kind = j < columns ? m_manager.GetDefaultMapping(j, entry.field).kind : int16_t(Entry::kDoNotImport);
    }
    m_data->SetItemCount(int(m_options.map.size()));
    m_data->RedrawAllItems();
}

bool TNImportMapDialog::CanToggle(int row) const
{
    const Vireo::TNImportTranslator* t = m_manager.GetTranslator();
    if (row < 0 || size_t(row) >= m_options.map.size() || !m_options.map[size_t(row)].field)
        return false;
    return t && size_t(row) < t->GetColumnCount();
}

// Steps through import, match, do not import and back to import. The match step is left out unless
// the action is kUpdateMatching and the field can serve as a match.
void TNImportMapDialog::ToggleColumnImportType(int row)
{
    if (!CanToggle(row))
        return;
    Entry& entry = m_options.map[size_t(row)];
    if (entry.kind == Entry::kMatch) {
        entry.kind = Entry::kDoNotImport;
    } else if (entry.kind == Entry::kDoNotImport) {
        entry.kind = Entry::kImport;
    } else {
        Vireo::DBSchema& schema = m_manager.GetFileUser().GetSchema();
        Vireo::DBFieldDefinition def;
        // The definition must be fetched first, since the tests after it read def; a failed fetch
        // ends the expression, and the field does not count as matchable.
        const bool matchable = !schema.GetFieldDefinition(schema.GetAliasTable(m_options.table), entry.field, def)
            && def.dataType != Vireo::DBDataType::kContainer && !(def.options & Vireo::DBFieldDefinition::kGlobal)
            && !entry.cannotReceiveData;
        entry.kind = m_action == kUpdateMatching && matchable ? Entry::kMatch : Entry::kDoNotImport;
    }
}

void TNImportMapDialog::ToggleSelectedItems()
{
    CMacListCtrl* list = List();
    if (!list)
        return;
    const long first = list->GetNextSelection(-1);
    if (first < 0 || !CanToggle(int(first)))
        return;
    // The first selected row takes its next step and the others copy the result, so a mixed
    // selection ends up alike. If the first row cannot be toggled, nothing changes.
    ToggleColumnImportType(int(first));
    const int16_t kind = m_options.map[size_t(first)].kind;
    for (long row = list->GetNextSelection(first); row >= 0; row = list->GetNextSelection(row))
        if (CanToggle(int(row)))
            m_options.map[size_t(row)].kind = kind;
}

void TNImportMapDialog::OnListClick(MacNMHDR* header, int64_t*)
{
    CMacListMouseEvent click(header);
    if (click.column != TNImpUserFieldListData::kArrowColumn || click.row < 0)
        return;
    CMacListCtrl* list = List();
    // A click on a selected row acts on the whole selection; on any other row it acts on that row
    // alone.
    if (list && list->IsItemSelected(long(click.row)))
        ToggleSelectedItems();
    else
        ToggleColumnImportType(int(click.row));
    OnListReorder();
}

void TNImportMapDialog::OnListKeydown(MacNMHDR* header, int64_t*)
{
    // The space bar sets the selected rows' arrows as a click on them does.
    if (!header || !header->data1)
        return;
    CMacCocoaKeyDownEvent key(reinterpret_cast<NSEvent*>(header->data1));
    if (key.GetInputChar() != u' ')
        return;
    ToggleSelectedItems();
    OnListReorder();
}

void TNImportMapDialog::SetImportAction(Action action)
{
    const bool matching = action == kUpdateMatching;
    // Only the controls and the mode depend on a change of action. The flag and the mapping below
    // are redone each time, because OnToggleAddNonMatching calls this with the same action when
    // just the box has changed.
    if (action != m_action) {
        m_action = action;
        SetCtlEnable(kAddRemaining, action != kAdd && m_mayCreate);
        SetCtlEnable(kMatchLegend, matching);
        SetCtlEnable(kMatchNote, matching);
        m_options.mode = action == kUpdateMatching ? Vireo::TNImportOptions::kUpdateMatching
            : action == kUpdateExisting            ? Vireo::TNImportOptions::kUpdateExisting
                                                   : Vireo::TNImportOptions::kAddRecords;
    }
    // Plain adding clears the flag but leaves the box as it is, so its check counts again when the
    // user returns to updating.
    const bool addRemaining = action != kAdd && GetCtlCheck(kAddRemaining) != 0;
    m_options.flags = addRemaining ? (m_options.flags | Vireo::TNImportOptions::kAddRemaining)
                                   : (m_options.flags & ~uint32_t(Vireo::TNImportOptions::kAddRemaining));
    UpdateFieldMapping();
}

void TNImportMapDialog::SetupImportActionMenu()
{
    const int64_t records = Vireo::DBTableProxy(m_manager.GetFileUser(), m_options.table).GetRowCount();
    SetCtlEnable(kAddRadio, m_mayCreate);
    // Updating in found-set order is not carried out by the engine.
    SetCtlEnable(kAddRadio + 1, false);
    SetCtlEnable(kUpdateMatchingRadio, records > 0 && m_mayEdit);
    SetCtlEnable(kAddRemaining, m_mayCreate && m_action != kAdd);
    SetCtlEnable(1, m_mayCreate || m_mayEdit);
    int16_t error = 0;
    // The wanted action is bent to what the rights and the table allow. With 20 records, no right
    // to create and kAdd chosen, it becomes kUpdateMatching and kNoCreate is reported; an empty
    // table with the right to create gives kAdd without a message.
    Action action = m_action;
    if (records == 0 && !m_mayCreate) {
        error = kNoAccess;
    } else if (records == 0) {
        action = kAdd;
    } else if (!m_mayCreate && !m_mayEdit) {
        error = kNoAccess;
    } else if (!m_mayCreate) {
        error = kNoCreate;
        if (action == kAdd)
            action = kUpdateMatching;
    } else if (!m_mayEdit) {
        error = kNoEdit;
        if (action != kAdd)
            action = kAdd;
    }
    // Its radio button is disabled above, so options stored with this mode are moved to an action
    // that can be chosen.
    if (action == kUpdateExisting)
        action = m_mayCreate ? kAdd : kUpdateMatching;
    SetCtlRadioGroup(kAddRadio, int(action) - 1);
    SetImportAction(action);
    if (error)
        TNError::HandleError(TNError(Vireo::Error(error)));
}

void TNImportMapDialog::OnImportActionMenu(unsigned id)
{
    SetImportAction(Action(int(id) - kAddRadio + 1));
}

void TNImportMapDialog::OnToggleAddNonMatching()
{
    SetImportAction(Action(GetCtlRadioGroup(kAddRadio) + 1));
}

void TNImportMapDialog::OnOK()
{
    const Vireo::TNImportTranslator* t = m_manager.GetTranslator();
    const size_t columns = t ? t->GetColumnCount() : 0;
    int imported = 0, matches = 0;
    // Entries beyond the last source column bring no data and are not counted, nor are entries
    // without a field or imports into a field that cannot receive data.
    for (size_t j = 0; j < m_options.map.size() && j < columns; ++j) {
        const Entry& entry = m_options.map[j];
        if (!entry.field)
            continue;
        if (entry.kind == Entry::kImport && !entry.cannotReceiveData)
            ++imported;
        else if (entry.kind == Entry::kMatch)
            ++matches;
    }
    int16_t error = 0;
    if (imported == 0 && matches == 0)
        error = kNothingImported;
    else if (m_action == kUpdateMatching && matches == 0)
        error = kNoMatchField;
    if (error) {
        TNError::HandleError(TNError(Vireo::Error(error)));
        return;
    }
    // OnInitDialog reads this flag to decide whether the dialog opens with matching names.
    m_options.flags = m_arrangement == kMatchingNames ? (m_options.flags | Vireo::TNImportOptions::kArrangeByNames)
                                                      : (m_options.flags & ~uint32_t(Vireo::TNImportOptions::kArrangeByNames));
    // If the options are cancelled, the mapping dialog stays open.
    if (!ConfirmImportOptions())
        return;
    CTNDialog::OnOK();
}

// The import options that apply to this mapping: auto-enter when records
// are made in a table that enters values itself, containers when a file of
// this program brings them. Without any, their flags are cleared.
bool TNImportMapDialog::ConfirmImportOptions()
{
    using Options = Vireo::TNImportOptions;
    // Records are made by plain adding, and also by updating when the remaining records are added;
    // only then can auto-enter apply.
    const bool creates = m_action == kAdd || (m_options.flags & Options::kAddRemaining);
    Vireo::DBTableProxy target(m_manager.GetFileUser(), m_options.table);
    const auto& fields = target.Fields();
    bool autoEnter = false, containers = false;
    if (creates)
        for (const auto& [key, def] : fields)
            autoEnter = autoEnter || (def.options & (Vireo::DBFieldDefinition::kAutoEnterSerial | Vireo::DBFieldDefinition::kAutoEnterCreation))
                || (def.kind == Vireo::DBFieldDefinition::kNormal && !def.calculations[Vireo::DBFieldDefinition::kAutoEnter].empty());
    const Vireo::TNImportTranslator* t = m_manager.GetTranslator();
    if (t && t->GetFileType() == Vireo::TNTranslationData::FTTNNova)
        for (const Entry& entry : m_options.map) {
            auto def = fields.find(entry.field);
            containers = containers || (entry.kind == Entry::kImport && def != fields.end()
                && def->second.dataType == Vireo::DBDataType::kContainer);
        }
    // No source here reports repeated values by column.
    const bool repetitions = false;
    if (!autoEnter && !containers && !repetitions) {
        m_options.flags &= ~uint32_t(Options::kRepetitions | Options::kAutoEnter | Options::kContainers);
        return true;
    }
    // Anything but 1 counts as cancelled, which keeps OnOK from closing the mapping dialog.
    return CImportOptionsDlog(m_options, autoEnter, repetitions, containers).DoModal() == 1;
}
