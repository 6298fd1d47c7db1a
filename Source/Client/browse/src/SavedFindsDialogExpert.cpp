/*
 * Supplies the texts and column widths of the dialogs that add, edit and manage saved finds, and
 * turns their buttons into changes to the stored finds and the manager's list. In the managing
 * dialog the first button action opens one edit on m_account, and all later actions work inside
 * it. OnManageSaveProperties ends that edit with a commit or an abort, and the destructor aborts
 * m_account, so changes not committed by then are dropped. The rows shown are sorted, so m_list
 * translates them to positions in the manager's list.
 */
#include "browse/SavedFindsDialogExpert.h"

#include "browse/CFindRequestsDlog.h"
#include "CUDAddObjectDialog.h"
#include "browse/SavedFindObject.h"
#include "browse/SavedFindsManager.h"
#include "framework/CMacListCtrl.h"
#include "framework/XResString.h"
#include "dialogs/TNError.h"

#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"
#include "Stratum/DBError.h"

namespace {

constexpr int16_t kAddTitle = 2710, kAddPreamble = 2711, kNameLabel = 2712;
constexpr int16_t kManageTitle = 2720, kManagePreamble = 2721, kNameColumn = 2722, kDescriptionColumn = 2723;
// Indexed directly by button number in GetManageButtonTitle, so the order has to follow kButtonA
// to kButtonD.
constexpr int16_t kButtonTexts[] = { 2724, 2725, 2726, 2727 };
constexpr int kNameWidth = 200, kDescriptionWidth = 420;

Vireo::unistring Text(int16_t index) { return XGetResString(SavedFindsManager::kStrings, index); }

// Walks the selection from -1 until a negative row comes back. The rows are copied out so that the
// button actions can change the list or its selection while they work through them.
std::vector<int> SelectedRows(const CMacListCtrl& list)
{
    std::vector<int> rows;
    for (long row = list.GetNextSelection(-1); row >= 0; row = list.GetNextSelection(row))
        rows.push_back(int(row));
    return rows;
}

// Null for an object of another type, which callers answer with kUnsupported, false or no action.
SavedFindObject* AsSavedFind(ClientUserDataObject& object) { return dynamic_cast<SavedFindObject*>(&object); }

}

SavedFindsDialogExpert::SavedFindsDialogExpert(Vireo::TNWindowModel& window, SavedFindsManager& manager)
    : m_window(window)
    , m_manager(manager)
    , m_account(window.GetFileUser())
    , m_list(*this, manager)
{
}

SavedFindsDialogExpert::~SavedFindsDialogExpert() { m_account.Abort(); }

// Stores the find under a generated name first and only then shows the dialog, because the
// dialog's edit needs a find that already has a key. DoAddDialogAsEditObject opens and ends a
// level of its own on the same account, so the Open here still needs its own Commit or Abort. A
// cancel comes back as kCancelled and takes the stored find away again.
Vireo::DBError SavedFindsDialogExpert::DoAddDialogAsNewObject(Vireo::TNWindowModel& window, TNUserAccount& account,
    ClientUserDataObject& object)
{
    SavedFindObject* find = AsSavedFind(object);
    if (!find)
        return Vireo::DBError(Vireo::DBErr::kUnsupported);
    if (Vireo::DBError e = account.Open())
        return e;
    Vireo::DBError e = m_manager.StoreNewFind(window, account, *find);
    if (!e)
        e = DoAddDialogAsEditObject(window, account, object);
    if (e) {
        account.Abort();
        return e;
    }
    return account.Commit();
}

Vireo::DBError SavedFindsDialogExpert::DoAddDialogAsEditObject(Vireo::TNWindowModel& window, TNUserAccount& account,
    ClientUserDataObject& object)
{
    SavedFindObject* find = AsSavedFind(object);
    ClientUserDataObject::FindKey key;
    if (!find || !find->GetVRTMKey(key))
        return Vireo::DBError(Vireo::DBErr::kUnsupported);
    if (Vireo::DBError e = account.Open())
        return e;
    // A result of 1 means the user accepted; everything else is reported as kCancelled, which
    // DoAddDialog later turns into no error.
    if (CUDAddObjectDialog(window, *this, object).DoModal() != 1) {
        account.Abort();
        return Vireo::DBError(Vireo::DBErr::kCancelled);
    }
    m_changed = true;
    // The stored requests under the name the dialog gave.
    Vireo::DBRequestCursor requests;
    uint64_t alias = 0;
    SavedFindObject stored;
    const Vireo::HBAbstractKey user = account.GetCurrentUsernameKey();
    // The dialog changes the name and properties but not the requests, so these are read back and
    // written again under the same key together with the edited object. What arrives in stored is
    // not used here.
    Vireo::DBError e = account.GetSavedFind(user, key, requests, alias, stored);
    if (!e)
        e = account.PutSavedFind(user, requests, alias, key, *find);
    if (e) {
        account.Abort();
        return e;
    }
    return account.Commit();
}

Vireo::unistring SavedFindsDialogExpert::GetAddDialogTitle() const
{
    return XGetResString(SavedFindsManager::kStrings, kAddTitle);
}

Vireo::unistring SavedFindsDialogExpert::GetAddDialogPreamble() const
{
    return XGetResString(SavedFindsManager::kStrings, kAddPreamble);
}

Vireo::unistring SavedFindsDialogExpert::GetObjectNameLabel() const
{
    return XGetResString(SavedFindsManager::kStrings, kNameLabel);
}

// Makes the name from the requests as they are stored under the find's key. When the find has no
// key or can't be read, the caller's name stays as it was.
void SavedFindsDialogExpert::UpdateName(Vireo::TNWindowModel& window, ClientUserDataObject& object,
    Vireo::unistring& name)
{
    ClientUserDataObject::FindKey key;
    SavedFindObject* find = AsSavedFind(object);
    if (!find || !find->GetVRTMKey(key))
        return;
    Vireo::DBRequestCursor requests;
    uint64_t alias = 0;
    SavedFindObject stored;
    if (m_account.GetSavedFind(m_account.GetCurrentUsernameKey(), key, requests, alias, stored))
        return;
    SavedFindsManager::GenerateNameFor(window.GetFileUser(), alias, &requests, name);
}

// Edits only the requests, the counterpart of DoAddDialogAsEditObject: the properties go back just
// as they were read. The result is true only when the changed requests were written and committed.
bool SavedFindsDialogExpert::DoModifyAdvancedOptionsDialog(Vireo::TNWindowModel& window,
    ClientUserDataObject& object, const Vireo::unistring&)
{
    ClientUserDataObject::FindKey key;
    SavedFindObject* find = AsSavedFind(object);
    // Open is tested last, so the account is not opened for an object that can't be edited, and
    // returning here leaves no edit to abort.
    if (!find || !find->GetVRTMKey(key) || m_account.Open())
        return false;
    const Vireo::HBAbstractKey user = m_account.GetCurrentUsernameKey();
    Vireo::DBRequestCursor requests;
    uint64_t alias = 0;
    SavedFindObject stored;
    Vireo::DBError e = m_account.GetSavedFind(user, key, requests, alias, stored);
    if (e || CFindRequestsDlog(window.GetFileUser(), requests, alias).DoModal() != 1) {
        m_account.Abort();
        return false;
    }
    e = m_account.PutSavedFind(user, requests, alias, key, stored);
    if (e) {
        m_account.Abort();
        TNError::HandleError(TNError(Vireo::Error(e)));
        return false;
    }
    m_changed = true;
    return !m_account.Commit();
}

void SavedFindsDialogExpert::MarkObjectNameCustomized(ClientUserDataObject& object, bool customized)
{
    if (SavedFindObject* find = AsSavedFind(object))
        find->SetNameIsUserSpecified(&customized);
}

bool SavedFindsDialogExpert::IsObjectNameCustomized(const ClientUserDataObject& object) const
{
    const auto* find = dynamic_cast<const SavedFindObject*>(&object);
    return find && find->GetNameIsUserSpecified();
}

Vireo::unistring SavedFindsDialogExpert::GetManageDialogTitle() const { return Text(kManageTitle); }

Vireo::unistring SavedFindsDialogExpert::GetManageDialogPreamble() const { return Text(kManagePreamble); }

// A column other than 0 and 1 gets an empty title here and a width of 0 below.
Vireo::unistring SavedFindsDialogExpert::GetItemListHeaderTitle(int column) const
{
    return column == 0 ? Text(kNameColumn) : column == 1 ? Text(kDescriptionColumn) : Vireo::unistring();
}

int SavedFindsDialogExpert::GetItemListHeaderSize(int column) const
{
    return column == 0 ? kNameWidth : column == 1 ? kDescriptionWidth : 0;
}

Vireo::unistring SavedFindsDialogExpert::GetManageButtonTitle(int button) const
{
    return button >= kButtonA && button <= kButtonD ? Text(kButtonTexts[button]) : Vireo::unistring();
}

bool SavedFindsDialogExpert::AccountIsOpen() const { return m_account.IsOpen(); }

// Button A adds and needs no selection. Button B edits one find, so exactly one row must be
// selected, while C duplicates and D deletes any number from one up.
bool SavedFindsDialogExpert::EnableManageButton(int button, const CMacListCtrl& list) const
{
    const long selected = list.GetSelectedCount();
    switch (button) {
    case kButtonA:
        return true;
    case kButtonB:
        return selected == 1;
    case kButtonC:
    case kButtonD:
        return selected >= 1;
    default:
        return false;
    }
}

bool SavedFindsDialogExpert::ManageButtonAction(Vireo::TNWindowModel& window, int button, CMacListCtrl& list)
{
    // The first action opens the edit that spans the whole dialog; later actions find it open and
    // join it. It stays open on return, for OnManageSaveProperties to end.
    if (!m_account.IsOpen()) {
        if (Vireo::DBError e = m_account.Open()) {
            TNError::HandleError(TNError(e));
            return false;
        }
    }
    // Each action is a savepoint of its own inside the dialog's edit, so a
    // cancelled add undoes only itself.
    TNUserAccount action(window.GetFileUser());
    switch (button) {
    case kButtonA: {
        // Taken before the list grows, so that SelectNewItems has the former rows to compare with.
        m_list.SnapshotRows();
        auto find = std::make_unique<SavedFindObject>();
        if (DoAddDialogAsNewObject(window, action, *find))
            return false;
        // The find joins the manager's list only after it was stored and committed, so a cancelled
        // or failed add leaves the list alone.
        m_manager.EditObjectList().push_back(std::move(find));
        m_list.RefreshList();
        m_list.SelectNewItems();
        m_changed = true;
        return true;
    }
    case kButtonB: {
        const std::vector<int> rows = SelectedRows(list);
        // A row is a place in the sorted display, not an index into the object list, and -1 covers
        // both a selection of other than one row and a row without an object.
        const int object = rows.size() == 1 ? m_list.ObjectOfRow(rows[0]) : -1;
        if (object < 0)
            return false;
        m_list.RememberSelection();
        DoAddDialogAsEditObject(window, action, *m_manager.GetObjectList()[size_t(object)]);
        m_list.RefreshList();
        m_list.RestoreSelection();
        return true;
    }
    case kButtonC: {
        m_list.SnapshotRows();
        const std::vector<int> rows = SelectedRows(list);
        for (int row : rows)
            m_list.DuplicateItem(row);
        m_list.RefreshList();
        m_list.SelectNewItems();
        // Once set the flag stays set, and an empty selection does not set it.
        m_changed = m_changed || !rows.empty();
        return true;
    }
    case kButtonD: {
        // The selection has to be remembered and copied before SelectNone wipes it.
        m_list.RememberLastItemInSelection();
        const std::vector<int> rows = SelectedRows(list);
        list.SelectNone();
        // From the last, so the rows still to go keep their places.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            m_list.DeleteItem(*row, 1);
        m_list.RefreshList();
        m_list.RestoreLastSingleSelection();
        m_changed = m_changed || !rows.empty();
        return true;
    }
    default:
        return false;
    }
}

void SavedFindsDialogExpert::OnManageSaveProperties(bool save)
{
    // A new sort order may be the only change, with no button action to have opened the edit, so
    // it is opened here to get the order saved. If neither applies, there is nothing to save or
    // abort and the method returns.
    if (save && m_manager.GetSortKind() != m_list.GetSortOrder() && !m_account.IsOpen())
        m_account.Open();
    if (!m_account.IsOpen())
        return;
    if (!save) {
        m_account.Abort();
        return;
    }
    const uint32_t order = m_list.GetSortOrder();
    const bool custom = order == TNUserAccount::kCustomOrder;
    // The manager takes over the row order first, because the keys to be saved are then asked of
    // it. Orders other than the custom one are saved by their kind alone, without keys.
    m_manager.SetSortKind(order, custom ? &m_list.GetRowOrder() : nullptr);
    std::vector<Vireo::HBAbstractKey> keys;
    if (custom)
        keys = m_manager.CustomOrderKeys();
    m_account.SaveSavedFindsOrder(order, custom ? &keys : nullptr);
    m_account.Commit();
}
