/*
 * Runs the dialog that edits one privilege set together with its extended privileges. OnInitDialog
 * opens the catalogue and the set, builds four popups from number tables and fills the controls. A
 * preset picked in a popup is only remembered as an index; WriteItems turns it into access
 * settings, on OK and also before a custom dialog opens. OnOK then commits the set, and the
 * catalogue too if this dialog opened it, while OnCancel aborts the set's edit. InitNewPrivileges
 * finds a free name for a new set and then runs the same dialog.
 */
#include "schema/EditPrivilegesDialog.h"
#include "schema/ExtensionsByPrivilegeListData.h"
#include "schema/LayoutPrivilegesDialog.h"
#include "schema/RecordPrivilegesDialog.h"
#include "schema/ScriptPrivilegesDialog.h"
#include "schema/ValuelistPrivilegesDialog.h"

#include "dialogs/CTNPopupCtl.h"
#include "dialogs/CTNWholeEditCtl.h"
#include "dialogs/NamingHelpers.h"
#include "dialogs/TNError.h"
#include "framework/CMacComboBox.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"

#include "Stratum/DBResource.h"
#include "Stratum/DBValueListCatalog.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNScriptCatalog.h"

#include <algorithm>
#include <string>

namespace {

constexpr short kRecordsMenu = 14145, kLayoutsMenu = 14146, kValueListsMenu = 14147, kScriptsMenu = 14148;
constexpr uint16_t kThreeWayBoth = 0x6000, kThreeWayFirst = 0x2000, kThreeWaySecond = 0x4000;
constexpr uint8_t kSetting12 = 12, kSetting13 = 13;

// A menu's presets: the kind, then its values (records: create, view,
// edit, delete; layouts: layout level, record level, flag; levels: level,
// flag); 5 ends the table.
constexpr int16_t kRecordTable[] = { 2, 1, 1, 1, 1, 2, 1, 1, 1, 0, 2, 0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 1, 5 };
// Gives the presets (3, 3, 1), (2, 3, 0) and (1, 1, 0) as items 0 to 2, then the kinds 0 and 1,
// which have no values, as items 3 and 4.
constexpr int16_t kLayoutTable[] = { 3, 3, 3, 1, 3, 2, 3, 0, 3, 1, 1, 0, 0, 1, 5 };
constexpr int16_t kLevelTable[] = { 4, 3, 1, 4, 2, 0, 4, 1, 0, 0, 1, 5 };

// Value lists and scripts share one table, so both take the default branch.
const int16_t* TableOf(short menuID)
{
    switch (menuID) {
    case kRecordsMenu: return kRecordTable;
    case kLayoutsMenu: return kLayoutTable;
    default: return kLevelTable;
    }
}

// Each kind decides how many numbers follow it. The end mark is looked for only where a kind is
// expected, so a table must hold whole entries and finish with 5, or the loop reads past it.
// Entries without values are kept too, because an entry's index has to equal the item's zero-based
// place in the menu.
EditPrivilegesDialog::PresetList ReadPresetTable(const int16_t* v)
{
    using E = EditPrivilegesDialog;
    E::PresetList presets;
    while (*v != 5) {
        E::AccessPopupSpecEntry e;
        e.kind = *v++;
        if (e.kind == E::kRecordPreset) {
            e.create = *v++;
            e.view = *v++;
            e.edit = *v++;
            e.del = *v++;
        } else if (e.kind == E::kLayoutPreset) {
            e.layoutLevel = *v++;
            e.level = *v++;
            e.flag = *v++ != 0;
        } else if (e.kind == E::kLevelPreset) {
            e.level = *v++;
            e.flag = *v++ != 0;
        }
        presets.push_back(e);
    }
    return presets;
}

// Changes one bit and passes the others through: 0x0104 with bit 0x0004 switched off gives 0x0100.
uint16_t SetBit(uint16_t options, uint16_t bit, bool on) { return on ? options | bit : options & uint16_t(~bit); }

}

// Prepares a set that is already in its catalogue and returns true only if the user confirms the
// dialog. On false, what becomes of the new set is up to the caller.
bool InitNewPrivileges(Vireo::DBPrivileges& set, Vireo::DBPrivilegeExtensionsCatalog& extensions)
{
    const Vireo::unistring base = Vireo::DBResource::GetResourceString(329, 1621);
    Vireo::unistring name = base;
    for (int n = 2;; ++n) {
        // A name is free when no set has it or when this very set does. If other sets hold the
        // base name and the base name with 2, the loop ends with the one numbered 3.
        const Vireo::HBAbstractKey other = set.GetCatalog().FindByName(name);
        if (other == Vireo::KUnknown || other == set.GetKey())
            break;
        name = base + u" " + Vireo::unistring::FromASCII(std::to_string(n)).str();
    }
    set.SetName(name);
    // 0x9FFF clears both bits of kThreeWayBoth and keeps the rest, so 0x6104 becomes 0x0104.
    set.SetFileOptions(set.GetFileOptions() & 0x9FFF);
    EditPrivilegesDialog dialog(set, extensions);
    return dialog.DoModal() == EditPrivilegesDialog::kOK;
}

// Adds the built-in names that the catalogue lacks, so calling it again adds no duplicates. It may
// open the catalogue and does not close it; that is left to the caller.
void AddBuildtInPrivilegeExtensions(Vireo::DBPrivilegeExtensionsCatalog& extensions)
{
    for (const char16_t* name : Vireo::DBPrivilegeExtensions::kBuiltInExtensions) {
        if (extensions.FindByName(name) != Vireo::KUnknown)
            continue;
        if (extensions.Open(false))
            continue;
        Vireo::DBPrivilegeExtensions member(extensions);
        // Create and Open return an error that tests true on failure, so the member is committed
        // only if it could be created.
        if (!member.Create(name))
            member.Commit(true, nullptr);
    }
}

MAC_BEGIN_MESSAGE_MAP(EditPrivilegesDialog, CTNDialog)
MAC_ON_CONTROL(1, EditPrivilegesDialog::kRecordsPopup, OnRecordRestrictionsMenu)
MAC_ON_CONTROL(1, EditPrivilegesDialog::kLayoutsPopup, OnLayoutRestrictionsMenu)
MAC_ON_CONTROL(1, EditPrivilegesDialog::kValueListsPopup, OnValuelistRestrictionsMenu)
MAC_ON_CONTROL(1, EditPrivilegesDialog::kScriptsPopup, OnScriptRestrictionsMenu)
MAC_ON_COMMAND(EditPrivilegesDialog::kAllowChangePassword, OnBnClickedAllowChangePassword)
MAC_END_MESSAGE_MAP()

EditPrivilegesDialog::EditPrivilegesDialog(Vireo::DBPrivileges& set, Vireo::DBPrivilegeExtensionsCatalog& extensions)
    : CTNDialog(kTemplate), m_set(set),
      m_setting12Observer(kSetting12Check, kSetting12Value, kSetting12Label, 0x10003),
      m_setting13Observer(kSetting13Check, kSetting13Value, kSetting13Label, 0x10003), m_extensions(extensions)
{
    AddObserver(&m_setting12Observer);
    AddObserver(&m_setting13Observer);
}

EditPrivilegesDialog::~EditPrivilegesDialog()
{
    // The observers are members and are destroyed before the CTNDialog base, so they have to be
    // taken off while they still exist.
    RemoveObserver(&m_setting12Observer);
    RemoveObserver(&m_setting13Observer);
    // The menus are made in OnInitDialog and belong to this object; the test skips those that were
    // never created.
    for (XMenu* menu : { m_recordMenu, m_layoutMenu, m_valueListMenu, m_scriptMenu })
        if (menu)
            menu->Destroy();
}

// The control classes must be attached before the base class runs the dialog, since OnInitDialog
// casts the controls to them. If one cannot be attached, the dialog does not appear and the result
// is the same as Cancel. The loop expects the four popup ids to be consecutive.
long EditPrivilegesDialog::DoModal()
{
    for (short id = kRecordsPopup; id <= kScriptsPopup; ++id)
        if (!AddCtlDynamic(id, MAC_RUNTIME_CLASS(CTNPopupCtl)))
            return kCancel;
    if (!AddCtlDynamic(kExtensionsList, MAC_RUNTIME_CLASS(CMacListCtrl))
        || !AddCtlDynamic(kThreeWay, MAC_RUNTIME_CLASS(XDropListCtl)))
        return kCancel;
    return CTNDialog::DoModal();
}

bool EditPrivilegesDialog::OnInitDialog()
{
    Vireo::DBCatalog& sets = m_set.GetCatalog();
    Vireo::DBError e;
    // Noted before the built-in extensions are added, because that call may open the catalogue and
    // the answer would then be wrong.
    m_closeExtensions = !m_extensions.IsOpen();
    if (!sets.IsOpen()) {
        e = sets.Open(false);
        // Set only when the catalogue was opened here; one the caller had open stays open after
        // the dialog.
        m_closeSets = !e;
    }
    if (e)
        TNError::HandleError(TNError(e));
    else if ((e = m_set.Open(false)))
        TNError::HandleError(TNError(e));
    else
        m_opened = true;
    const bool result = CTNDialog::OnInitDialog();
    AddBuildtInPrivilegeExtensions(m_extensions);
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kExtensionsList))) {
        // The list data must come after the built-in extensions were added and needs the list
        // control, so without that control m_extensionList stays null and WriteItems skips it.
        list->SingleColumn({}, kListAlignLeft, 0, ExtensionsByPrivilegeListData::kColumn, 1);
        m_extensionList = std::make_unique<ExtensionsByPrivilegeListData>(m_extensions, m_set, list);
    }
    if (auto* drop = MAC_DYNAMIC_DOWNCAST(XDropListCtl, GetDlgItem(kThreeWay)))
        for (int16_t index = 1671; index <= 1673; ++index)
            drop->AddString(Vireo::DBResource::GetResourceString(329, index));
    SetEditTextLimit(kName, Vireo::DBPrivileges::GetMaxNameLen());
    SetEditTextLimit(kDescription, 30000);
    // The preset lists, with the field levels worked out for the record presets, have to be
    // complete before ReadItems, which looks the set's current settings up in them.
    SetupRestrictions(kRecordsPopup, kRecordsMenu, m_recordMenu, m_recordPresets);
    SetupRestrictions(kLayoutsPopup, kLayoutsMenu, m_layoutMenu, m_layoutPresets);
    SetupRestrictions(kValueListsPopup, kValueListsMenu, m_valueListMenu, m_valueListPresets);
    SetupRestrictions(kScriptsPopup, kScriptsMenu, m_scriptMenu, m_scriptPresets);
    SetFieldAccessForRecords();
    ReadItems();
    // A set that could not be opened is still shown, but with its controls disabled, apart from
    // the extensions list, which has its own catalogue.
    if (!m_opened) {
        for (short id = kName; id <= kThreeWay; ++id)
            if (id != kExtensionsList)
                SetCtlEnable(id, 0);
    } else if (!m_allowChangePassword) {
        // Without permission to change the password, both password settings are off as a whole:
        // box, value and label.
        for (short id = kSetting12Check; id <= kSetting13Label; ++id)
            SetCtlEnable(id, 0);
    }
    // Comes last so that nothing above can leave one of these controls enabled.
    DisableUnenforcedOptions();
    return result;
}

// Returns the first error but still tries the second catalogue. The flags are cleared in the end,
// so a later call does nothing: OnOK may call this and OnDestroy calls it again.
Vireo::DBError EditPrivilegesDialog::CloseCatalogues()
{
    // What this dialog opened it closes, the last opened first; the set's
    // own edit is kept or dropped by now, the extended privileges stay.
    Vireo::DBError e;
    if (m_closeExtensions && m_extensions.IsOpen())
        e = m_extensions.Commit(false);
    if (m_closeSets)
        if (Vireo::DBError sets = m_set.GetCatalog().Commit(false); !e)
            e = sets;
    m_closeExtensions = m_closeSets = false;
    return e;
}

void EditPrivilegesDialog::OnDestroy()
{
    // Covers the ways out on which OnOK did not close the catalogues, such as Cancel.
    CloseCatalogues();
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kExtensionsList))) {
        // The list control and the list data know each other, so both links are cut before the
        // base class takes the window down.
        if (m_extensionList)
            m_extensionList->RemoveListCtrl(list);
        list->SetListData(nullptr);
    }
    CTNDialog::OnDestroy();
}

// Creates the menu into the member passed by reference, which the destructor later destroys, and
// reads the matching presets. Menu items and presets must stay in the same order, as they are
// matched by index alone.
void EditPrivilegesDialog::SetupRestrictions(short popup, short menuID, XMenu*& menu, PresetList& presets)
{
    menu = XMenu::Create(menuID);
    if (auto* control = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(popup)))
        control->SetPopup(popup, menuID, 1, menu, 0, 0, 1, 0, 0);
    presets = ReadPresetTable(TableOf(menuID));
}

// The record table has no field level, so it is derived here from the row access. Create, edit or
// delete needs level 3; a preset that can only view gets 2, and one with no access at all gets 1.
// A view value that is neither yes nor no also gives 3.
void EditPrivilegesDialog::SetFieldAccessForRecords()
{
    for (AccessPopupSpecEntry& e : m_recordPresets) {
        if (e.kind != kRecordPreset)
            continue;
        const bool editOrDelete = e.edit || e.del;
        if (e.create == Vireo::DBAccess::kYes)
            e.level = 3;
        else if (e.view == Vireo::DBAccess::kNo)
            e.level = editOrDelete ? 3 : 1;
        else if (e.view == Vireo::DBAccess::kYes)
            e.level = editOrDelete ? 3 : 2;
        else
            e.level = 3;
    }
}

// Returns -1 when the list has no custom entry, which the callers pass on as no selection.
int32_t EditPrivilegesDialog::FirstCustom(const PresetList& presets)
{
    const auto it = std::find_if(presets.begin(), presets.end(), [](const auto& e) { return e.kind == kCustom; });
    return it == presets.end() ? -1 : int32_t(it - presets.begin());
}

// A preset matches only if no table has access of its own and all four row levels and the field
// level agree with the default. Otherwise the set counts as custom.
int32_t EditPrivilegesDialog::CurrentRecordRestrictionsSelection() const
{
    if (m_set.AllTableAccessDefaulted()) {
        const Vireo::DBAccess a = m_set.GetDefaultTableAccess();
        for (size_t i = 0; i < m_recordPresets.size(); ++i) {
            const AccessPopupSpecEntry& e = m_recordPresets[i];
            if (e.kind == kRecordPreset && e.create == a.GetRowAccessLevel(0) && e.view == a.GetRowAccessLevel(1)
                && e.edit == a.GetRowAccessLevel(2) && e.del == a.GetRowAccessLevel(3)
                && e.level == a.GetDefaultFieldAccessLevel())
                return int32_t(i);
        }
    }
    return FirstCustom(m_recordPresets);
}

// Here a preset also includes the right to create layouts, which is kept in the file options and
// not with the layout levels, so both places are compared.
int32_t EditPrivilegesDialog::CurrentLayoutRestrictionsSelection() const
{
    if (Vireo::TNLayoutCatalog::AllPrivilegesDefaulted(m_set)) {
        Vireo::DBAccessLevel level = 0, records = 0;
        Vireo::TNLayoutCatalog::GetDefaultPrivileges(m_set, level, records);
        const bool flag = (m_set.GetFileOptions() & Vireo::DBPrivileges::kLayoutsCreate) != 0;
        for (size_t i = 0; i < m_layoutPresets.size(); ++i) {
            const AccessPopupSpecEntry& e = m_layoutPresets[i];
            if (e.kind == kLayoutPreset && e.layoutLevel == level && e.level == records && e.flag == flag)
                return int32_t(i);
        }
    }
    return FirstCustom(m_layoutPresets);
}

namespace {

// Used for value lists and scripts. It returns -1 without a match, so that the callers can fall
// back to the custom entry.
int32_t LevelSelection(const EditPrivilegesDialog::PresetList& presets, Vireo::DBAccessLevel level, bool flag)
{
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].kind == EditPrivilegesDialog::kLevelPreset && presets[i].level == level && presets[i].flag == flag)
            return int32_t(i);
    return -1;
}

}

int32_t EditPrivilegesDialog::CurrentValuelistRestrictionsSelection() const
{
    if (Vireo::DBValueListCatalog::AllPrivilegesDefaulted(m_set)) {
        const int32_t i = LevelSelection(m_valueListPresets, Vireo::DBValueListCatalog::GetDefaultPrivileges(m_set),
            (m_set.GetFileOptions() & Vireo::DBPrivileges::kValueListsCreate) != 0);
        if (i >= 0)
            return i;
    }
    return FirstCustom(m_valueListPresets);
}

int32_t EditPrivilegesDialog::CurrentScriptRestrictionsSelection() const
{
    if (Vireo::TNScriptCatalog::AllPrivilegesDefaulted(m_set)) {
        const int32_t i = LevelSelection(m_scriptPresets, Vireo::TNScriptCatalog::GetDefaultPrivileges(m_set),
            (m_set.GetFileOptions() & Vireo::DBPrivileges::kScriptsCreate) != 0);
        if (i >= 0)
            return i;
    }
    return FirstCustom(m_scriptPresets);
}

// The control counts its items from 1 and the presets from 0: item 3 is preset 2. A missing
// control gives -1, which OnRestrictionsMenu rejects.
int EditPrivilegesDialog::PopupPosition(short popup) const
{
    auto* control = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(popup));
    return control ? control->GetMenuSelection() - 1 : -1;
}

// Reverse of PopupPosition; an index of -1 becomes 0, a position before the first item.
void EditPrivilegesDialog::ShowPopup(short popup, int32_t item)
{
    if (auto* control = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(popup)))
        control->SetMenuSelection(short(item + 1));
}

// Shows what the set holds and records the four preset indexes that WriteItems later compares
// against. The presets must have been read by then.
void EditPrivilegesDialog::ReadItems()
{
    SetCtlText(kName, m_set.GetName());
    SetCtlText(kDescription, m_set.GetDescription());
    const uint16_t options = m_set.GetFileOptions();
    SetCtlCheck(kOption0100, (options & 0x0100) != 0);
    SetCtlCheck(kOption0200, (options & 0x0200) != 0);
    SetCtlCheck(kOption0400, (options & 0x0400) != 0);
    // This box shows its bit reversed: it is checked while 0x0002 is clear. WriteItems turns it
    // round again.
    SetCtlCheck(kOption0002Inverted, (options & 0x0002) == 0);
    m_allowChangePassword = (options & 0x0004) != 0;
    SetCtlCheck(kAllowChangePassword, m_allowChangePassword);
    SetCtlCheck(kOption0008, (options & 0x0008) != 0);
    if (auto* drop = MAC_DYNAMIC_DOWNCAST(XDropListCtl, GetDlgItem(kThreeWay)))
        drop->SetCurSel((options & kThreeWaySecond) ? 0 : (options & kThreeWayFirst) ? 1 : 2);
    // Zero means the setting is off, and the field then shows a default, 30 here and 5 for the
    // next one. The value is stored signed but meant unsigned: 40000 is held as -25536, and the
    // cast makes it 40000 again.
    const int16_t setting12 = m_set.GetMemberDataSwapped(kSetting12);
    SetCtlCheck(kSetting12Check, setting12 != 0);
    DLOG_InstallWholeEdit(kSetting12Value, setting12 ? uint16_t(setting12) : 30, 1, 65535, 255);
    const int16_t setting13 = m_set.GetMemberDataSwapped(kSetting13);
    SetCtlCheck(kSetting13Check, setting13 != 0);
    DLOG_InstallWholeEdit(kSetting13Value, setting13 ? uint16_t(setting13) : 5, 1, 100, 255);
    SetCtlEnable(kSetting12Value, setting12 != 0);
    SetCtlEnable(kSetting12Label, setting12 != 0);
    SetCtlEnable(kSetting13Value, setting13 != 0);
    SetCtlEnable(kSetting13Label, setting13 != 0);
    // Worked out from the set and shown afterwards, so popup and remembered index start out equal.
    m_currentRecords = CurrentRecordRestrictionsSelection();
    m_currentLayouts = CurrentLayoutRestrictionsSelection();
    m_currentValueLists = CurrentValuelistRestrictionsSelection();
    m_currentScripts = CurrentScriptRestrictionsSelection();
    ShowPopup(kRecordsPopup, m_currentRecords);
    ShowPopup(kLayoutsPopup, m_currentLayouts);
    ShowPopup(kValueListsPopup, m_currentValueLists);
    ShowPopup(kScriptsPopup, m_currentScripts);
}

// Shared by the four popup handlers; current is the member that remembers that popup's choice.
// Picking a preset changes only this index, and the set is left alone until WriteItems runs.
void EditPrivilegesDialog::OnRestrictionsMenu(short popup, const PresetList& presets, int32_t& current)
{
    const int i = PopupPosition(popup);
    if (i < 0 || size_t(i) >= presets.size())
        return;
    if (presets[size_t(i)].kind != kCustom) {
        current = i;
        return;
    }
    // The custom dialogs work on the set itself, so pending changes, such as a preset picked a
    // moment ago, are written first and form its starting point.
    WriteItems();
    long result = kCancel;
    switch (popup) {
    case kRecordsPopup: result = RecordPrivilegesDialog(m_set).DoModal(); break;
    case kLayoutsPopup: result = LayoutPrivilegesDialog(m_set).DoModal(); break;
    case kValueListsPopup: result = ValuelistPrivilegesDialog(m_set).DoModal(); break;
    case kScriptsPopup: result = ScriptPrivilegesDialog(m_set).DoModal(); break;
    default: break;
    }
    // The popup already shows the custom item at this point, so after a cancel it is put back to
    // the choice that still holds.
    if (result == kOK)
        current = i;
    else
        ShowPopup(popup, current);
}

// Flips the stored flag rather than reading the box, so the flag has to match the box from
// ReadItems on.
void EditPrivilegesDialog::OnBnClickedAllowChangePassword()
{
    m_allowChangePassword = !m_allowChangePassword;
    SetCtlEnable(kSetting12Check, m_allowChangePassword);
    SetCtlEnable(kSetting13Check, m_allowChangePassword);
    // Value and label need both the permission and their own box, so a box that was left unchecked
    // keeps them disabled when the permission comes back.
    const bool on12 = m_allowChangePassword && GetCtlCheck(kSetting12Check) == 1;
    const bool on13 = m_allowChangePassword && GetCtlCheck(kSetting13Check) == 1;
    SetCtlEnable(kSetting12Value, on12);
    SetCtlEnable(kSetting12Label, on12);
    SetCtlEnable(kSetting13Value, on13);
    SetCtlEnable(kSetting13Label, on13);
    // The lines above may just have enabled controls that are to stay disabled, so this has to
    // follow them.
    DisableUnenforcedOptions();
}

void EditPrivilegesDialog::DisableUnenforcedOptions()
{
    // Nothing acts on these options yet: they show what is stored and are
    // kept as they are, but cannot be changed.
    for (short id : { kOption0008, kOption0100, kOption0200, kOption0400, kSetting12Check, kSetting12Value,
             kSetting12Label, kThreeWay })
        SetCtlEnable(id, 0);
}

// Copies the controls into the open set without committing it. Values are written only where they
// differ from the set, so a dialog confirmed without changes leaves the set as it was. The
// extended privileges are applied first, even when the set itself is not open; an error there or
// in the name ends the method before anything further is written.
Vireo::DBError EditPrivilegesDialog::WriteItems()
{
    Vireo::DBError result = m_extensionList ? m_extensionList->Apply() : Vireo::DBError();
    if (result || !m_opened)
        return result;

    Vireo::unistring name;
    GetCtlText(kName, name);
    // CleanName reports whether it changed the text; if so the field shows the cleaned name, which
    // is the one being stored.
    if (CleanName(name))
        SetCtlText(kName, name);
    if (name != m_set.GetName())
        if ((result = m_set.SetName(name)))
            return result;
    Vireo::unistring description;
    GetCtlText(kDescription, description);
    if (description != m_set.GetDescription())
        m_set.SetMemberData(Vireo::KDescription, description);

    // Option bits are collected in a local copy and written once at the end. Until then the
    // Current... methods still see the stored flags, which is what the chosen presets have to be
    // compared with.
    const uint16_t stored = m_set.GetFileOptions();
    uint16_t options = stored;
    // Written only if the choice differs from what the set holds now, since applying a preset
    // wipes all access given to single tables. The test for the kind keeps a custom choice from
    // being treated as a preset, for instance when the custom dialog ended with settings that
    // equal one.
    if (m_currentRecords != CurrentRecordRestrictionsSelection() && m_currentRecords >= 0
        && m_recordPresets[size_t(m_currentRecords)].kind == kRecordPreset) {
        const AccessPopupSpecEntry& e = m_recordPresets[size_t(m_currentRecords)];
        // Starts from the present default, so the parts of it that a preset does not cover are
        // kept. It is read before the reset and set after it.
        Vireo::DBAccess access = m_set.GetDefaultTableAccess();
        access.rows = { e.create, e.view, e.edit, e.del };
        access.SetDefaultFieldAccessLevel(e.level);
        m_set.ResetAllTableAccess();
        m_set.SetDefaultTableAccess(access);
    }
    if (m_currentLayouts != CurrentLayoutRestrictionsSelection() && m_currentLayouts >= 0
        && m_layoutPresets[size_t(m_currentLayouts)].kind == kLayoutPreset) {
        const AccessPopupSpecEntry& e = m_layoutPresets[size_t(m_currentLayouts)];
        // Layouts with privileges of their own are reset first, or they would keep overriding the
        // new default. The right to create layouts travels with the preset but goes into the
        // options.
        Vireo::TNLayoutCatalog::ResetAllPrivileges(m_set);
        Vireo::TNLayoutCatalog::SetDefaultPrivileges(m_set, e.layoutLevel, e.level);
        options = SetBit(options, Vireo::DBPrivileges::kLayoutsCreate, e.flag);
    }
    if (m_currentValueLists != CurrentValuelistRestrictionsSelection() && m_currentValueLists >= 0
        && m_valueListPresets[size_t(m_currentValueLists)].kind == kLevelPreset) {
        const AccessPopupSpecEntry& e = m_valueListPresets[size_t(m_currentValueLists)];
        Vireo::DBValueListCatalog::ResetAllPrivileges(m_set);
        Vireo::DBValueListCatalog::SetDefaultPrivileges(m_set, e.level);
        options = SetBit(options, Vireo::DBPrivileges::kValueListsCreate, e.flag);
    }
    if (m_currentScripts != CurrentScriptRestrictionsSelection() && m_currentScripts >= 0
        && m_scriptPresets[size_t(m_currentScripts)].kind == kLevelPreset) {
        const AccessPopupSpecEntry& e = m_scriptPresets[size_t(m_currentScripts)];
        Vireo::TNScriptCatalog::ResetAllPrivileges(m_set);
        Vireo::TNScriptCatalog::SetDefaultPrivileges(m_set, e.level);
        options = SetBit(options, Vireo::DBPrivileges::kScriptsCreate, e.flag);
    }
    options = SetBit(options, 0x0100, GetCtlCheck(kOption0100) == 1);
    options = SetBit(options, 0x0200, GetCtlCheck(kOption0200) == 1);
    options = SetBit(options, 0x0400, GetCtlCheck(kOption0400) == 1);
    options = SetBit(options, 0x0002, GetCtlCheck(kOption0002Inverted) != 1);
    options = SetBit(options, 0x0004, GetCtlCheck(kAllowChangePassword) == 1);
    options = SetBit(options, 0x0008, GetCtlCheck(kOption0008) == 1);
    // Both bits are cleared first so that the old choice cannot mix with the new one: 0x6104 with
    // position 1 becomes 0x0104 and then 0x2104. Position 2 leaves both clear.
    options &= uint16_t(~kThreeWayBoth);
    const auto* drop = MAC_DYNAMIC_DOWNCAST(XDropListCtl, GetDlgItem(kThreeWay));
    const int position = drop ? drop->GetCurSel() : 2;
    if (position == 1)
        options |= kThreeWayFirst;
    else if (position != 2)
        options |= kThreeWayBoth;
    if (options != stored)
        m_set.SetFileOptions(options);

    // Stores one numeric setting: an unchecked box gives 0, which means off. A checked one is held
    // between 1 and most, so it can never turn into 0 by itself. Large values wrap into the signed
    // type, 65535 to -1, and ReadItems reverses this.
    const auto setting = [&](short check, short field, uint8_t item, int32_t most) {
        int16_t value = 0;
        if (GetCtlCheck(check) == 1)
            if (auto* edit = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(field)))
                value = int16_t(uint16_t(std::clamp(edit->GetValue(), 1, most)));
        if (value != m_set.GetMemberDataSwapped(item))
            m_set.SetMemberDataSwapped(item, value);
    };
    setting(kSetting12Check, kSetting12Value, kSetting12, 65535);
    setting(kSetting13Check, kSetting13Value, kSetting13, 100);
    return result;
}

void EditPrivilegesDialog::OnOK()
{
    // On an error the dialog stays open with the name selected, and the user can correct it and
    // try again.
    if (Vireo::DBError e = WriteItems()) {
        TNError::HandleError(TNError(e));
        SetCtlFocus(kName);
        SelectDialogItemText(kName, 0, -1);
        return;
    }
    // With no open set there is nothing to commit; WriteItems has still applied the extended
    // privileges.
    if (!m_opened) {
        EndDialog(kOK);
        return;
    }
    Vireo::DBError e = m_set.Commit(false, nullptr);
    // A catalogue this dialog opened holds the set's change until it is
    // committed itself: only then is the set stored. When the file refuses
    // it, all is undone; the set is opened again and the controls keep the
    // edit for the next OK.
    if (!e && m_closeSets && (e = CloseCatalogues())) {
        Vireo::DBCatalog& sets = m_set.GetCatalog();
        // CloseCatalogues cleared both flags, so they are worked out afresh to cover exactly what
        // is opened from here on.
        m_closeExtensions = !m_extensions.IsOpen();
        m_closeSets = !sets.IsOpen() && !sets.Open(false);
        if (sets.IsOpen())
            (void)m_set.Open(false);
    }
    // A commit the engine refused leaves the set open there: OK stores it
    // again, Cancel drops it.
    m_opened = e && m_set.IsOpen();
    if (e) {
        TNError::HandleError(TNError(e));
        SetCtlFocus(kName);
        SelectDialogItemText(kName, 0, -1);
        return;
    }
    EndDialog(kOK);
}

void EditPrivilegesDialog::OnCancel()
{
    // The edit is dropped before the dialog ends, because the catalogues are committed in
    // OnDestroy and expect the set's edit to be settled.
    if (m_opened)
        m_set.Abort();
    m_opened = false;
    EndDialog(kCancel);
}
