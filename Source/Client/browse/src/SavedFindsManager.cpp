/*
 * Holds the saved finds of the current login in memory, describes requests as text, builds the
 * saved finds part of a menu and runs the find chosen there. AddItemsToUIList reloads the list
 * from the account when the login changed or a reload was asked for, then numbers the fitting
 * finds in m_menuIDs. HandleThisCommand turns a command number back into an id through that table,
 * and DoCommand reads the requests from the account and performs or loads them. While m_busy is
 * above zero a dialog is editing the list and schema notices are ignored. ClearListsForFile
 * empties the menu table and tells the listeners.
 */
#include "browse/SavedFindsManager.h"

#include "app/ClientUserDataDirector.h"
#include "app/TNAppFileUser.h"
#include "app/TNCustomMenusDirector.h"
#include "CUDManageObjectsDialog.h"
#include "browse/RecentFindsManager.h"
#include "browse/SavedFindsDialogExpert.h"
#include "SavedFindTrigger.h"
#include "browse/TNUserAccount.h"
#include "dialogs/TNError.h"
#include "framework/CMacCmdUI.h"
#include "framework/CMacMenuBase.h"
#include "framework/XIndexedCmdUI.h"
#include "framework/XKeyState.h"
#include "framework/XResString.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include "Plinth/unistring.h"
#include "Stratum/DBError.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Plinth/CommandIds.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using Vireo::unistring;

// The detailed form puts the connecting words in capitals, which sets them off from the field
// names and values around them.
unistring Word(int16_t index, bool detailed)
{
    unistring word = Vireo::DBResource::GetResourceString(SavedFindsManager::kStrings, index);
    return detailed ? word.Uppercase() : word;
}

// The text cut after max grapheme clusters.
void TruncateGraphemes(unistring& text, int32_t max)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Without a break iterator the text is left at its full length.
    if (U_FAILURE(status) || !it)
        return;
    icu::UnicodeString u(text.data(), static_cast<int32_t>(text.size()));
    it->setText(u);
    int32_t end = it->first();
    // The variable end trails one boundary behind next. With max 2, "abc" has boundaries at 1 and
    // 2 and is cut to "ab", while "a" runs into DONE on the second step and returns unchanged. A
    // letter with its combining accent counts as one, so the cut never separates them.
    for (int32_t n = 0; n < max; ++n) {
        int32_t next = it->next();
        if (next == icu::BreakIterator::DONE)
            return;
        end = next;
    }
    text = unistring(text.data(), static_cast<size_t>(end));
}

}

// Joins the criteria of a request with the criterion word, and puts a semicolon and the request or
// omit word between requests. The first request gets a word only if it omits. Values A and B in
// one request and C in a second, omitting one give A, the criterion word, B, a semicolon, the omit
// word and C. A null or empty set gives an empty text, and a max of 0 or less means no limit.
void SavedFindsManager::GenerateTextFromRequestSet(Vireo::DBFileUser& user, uint64_t alias,
    const Vireo::DBRequestCursor* set, unistring& text, bool detailed, int32_t max)
{
    text.clear();
    if (!set || set->GetRequestCount() == 0)
        return;
    uint64_t previousTable = 0;
    for (const Vireo::DBFindRequest& request : set->GetRequests()) {
        if (!text.empty())
            text += unistring(u"; ") + Word(request.omit ? kOmitWord : kRequestWord, detailed) + u" ";
        else if (request.omit)
            text = Word(kOmitWord, detailed) + u" ";
        bool first = true;
        for (const Vireo::DBFindRequest::Criterion& criterion : request.criteria) {
            if (!first)
                text += unistring(u" ") + Word(kCriterionWord, detailed) + u" ";
            first = false;
            // An occurrence of 0 stands for the table occurrence the find was made on, which the
            // caller passes as alias.
            const uint64_t occurrence = criterion.occurrence ? criterion.occurrence : alias;
            const Vireo::DBFieldSpec spec { occurrence, criterion.field, criterion.repetition };
            // The table is named only where the occurrence differs from that of the criterion
            // before, also across requests. Occurrences 7, 7, 9 name it at the first and the
            // third.
            const bool withTable = occurrence != previousTable;
            previousTable = occurrence;
            // For a field the account may not see, the error text stands in place of both the
            // field name and the value.
            if (Vireo::DBError denied = AccessError(user, spec)) {
                text += Vireo::DBError::GetErrorString(denied);
                continue;
            }
            if (detailed)
                text += GetFieldName(user, spec, withTable) + u": [ ";
            std::u16string value(criterion.text.data(), criterion.text.size());
            // Carriage returns inside a value would break the one-line description.
            std::replace(value.begin(), value.end(), u'\r', u' ');
            text += value;
            if (detailed)
                text += u" ]";
        }
    }
    if (max > 0)
        TruncateGraphemes(text, max);
}

// Uses the short form, cut to kNameLength grapheme clusters. Requests that yield no text get the
// untitled name from the resources, so that a find without criteria still has something to show.
void SavedFindsManager::GenerateNameFor(Vireo::DBFileUser& user, uint64_t alias, const Vireo::DBRequestCursor* set,
    unistring& name)
{
    GenerateTextFromRequestSet(user, alias, set, name, false, kNameLength);
    if (name.empty())
        name = Vireo::DBResource::GetResourceString(kStrings, kUntitledFind);
}

Vireo::DBError SavedFindsManager::AccessError(Vireo::DBFileUser& user)
{
    return user.HasAccess(Vireo::DBAccess::kViewRecords) ? Vireo::DBError() : Vireo::DBError(Vireo::DBErr::kAccessDenied);
}

// The account's right to view records is tested before the field's own access level. The field is
// looked up in the base table behind the occurrence in spec.alias.
Vireo::DBError SavedFindsManager::AccessError(Vireo::DBFileUser& user, const Vireo::DBFieldSpec& spec)
{
    constexpr int32_t kNoFieldAccess = 1;
    if (Vireo::DBError denied = AccessError(user))
        return denied;
    const uint64_t table = user.GetSchema().GetAliasTable(spec.alias);
    const Vireo::DBField field(user, table, Vireo::HBAbstractKey::Serial(spec.field));
    return field.GetAccessLevel() == kNoFieldAccess ? Vireo::DBError(Vireo::DBErr::kAccessDenied) : Vireo::DBError();
}

// One field without access is enough for false. A set without criteria passes, since there is no
// field to test.
bool SavedFindsManager::MayReadEveryField(Vireo::DBFileUser& user, uint64_t alias, const Vireo::DBRequestCursor& set)
{
    for (const Vireo::DBFindRequest& request : set.GetRequests())
        for (const Vireo::DBFindRequest::Criterion& criterion : request.criteria) {
            const uint64_t occurrence = criterion.occurrence ? criterion.occurrence : alias;
            if (AccessError(user, { occurrence, criterion.field, criterion.repetition }))
                return false;
        }
    return true;
}

unistring SavedFindsManager::GetFieldName(Vireo::DBFileUser& user, const Vireo::DBFieldSpec& spec, bool withTable)
{
    if (Vireo::DBError denied = AccessError(user, spec))
        return Vireo::DBError::GetErrorString(denied);
    Vireo::DBSchema& schema = user.GetSchema();
    const uint64_t table = schema.GetAliasTable(spec.alias);
    unistring out;
    if (withTable) {
        unistring aliasName;
        schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(spec.alias), aliasName);
        out = aliasName + u"::";
    }
    unistring fieldName;
    schema.GetFieldCatalog(table).GetMemberName(Vireo::HBAbstractKey::Serial(spec.field), fieldName);
    out += fieldName;
    if (spec.repetition != 1) {
        Vireo::DBFieldDefinition def;
        // A repetition is printed only when it isn't 1, and as a number only when the field has
        // it. For a field with 3 repetitions, 2 gives [2], 5 gives [?] and 1 adds nothing. A field
        // definition that can't be read also gives the question mark.
        const bool known = !schema.GetFieldDefinition(table, spec.field, def) && spec.repetition >= 1
            && spec.repetition <= def.repetitions;
        out += unistring(u"[") + (known ? unistring::FromASCII(std::to_string(spec.repetition)) : unistring(u"?")) + u"]";
    }
    return out;
}

// The table is named only for a criterion outside the find's own occurrence. With alias 5,
// occurrences 0 and 5 give the bare field name and 8 gives the name with its table.
unistring SavedFindsManager::GetCriterionFieldName(Vireo::DBFileUser& user, uint64_t alias,
    const Vireo::DBFindRequest::Criterion& criterion)
{
    const bool related = criterion.occurrence && criterion.occurrence != alias;
    return GetFieldName(user, { related ? criterion.occurrence : alias, criterion.field, criterion.repetition }, related);
}

// Collects the distinct table occurrences the criteria refer to, with 0 replaced by alias. A null
// set leaves the filter empty, and an empty filter matches nothing.
void SavedFindsManager::GenerateFilterDescription(uint64_t alias, const Vireo::DBRequestCursor* set,
    std::set<Vireo::HBSerialKey<5>>& filter)
{
    filter.clear();
    if (!set)
        return;
    for (const Vireo::DBFindRequest& request : set->GetRequests())
        for (const Vireo::DBFindRequest::Criterion& criterion : request.criteria)
            filter.insert(Vireo::HBSerialKey<5>(criterion.occurrence ? criterion.occurrence : alias));
}

// One pair of occurrences that are equal or related is enough for a match.
bool SavedFindsManager::FilterDescriptionMatches(Vireo::DBFileUser& user,
    const std::set<Vireo::HBSerialKey<5>>& layoutSet, const std::set<Vireo::HBSerialKey<5>>& findSet)
{
    if (layoutSet.empty() || findSet.empty())
        return false;
    const Vireo::DBSchema& schema = user.GetSchema();
    for (const Vireo::HBSerialKey<5>& layout : layoutSet)
        for (const Vireo::HBSerialKey<5>& find : findSet)
            if (find == layout || schema.IsRelated(layout.Value(), find.Value()))
                return true;
    return false;
}

namespace {

constexpr int16_t kSaveText = 2704, kManageText = 2703, kHeaderText = 2707, kNoneText = 973;

TNAppFileUser* AppFileOf(Vireo::TNWindowModel& window) { return dynamic_cast<TNAppFileUser*>(&window.GetFileUser()); }

// Requests alone don't count, since a request may hold no criteria.
bool HasCriteria(const Vireo::DBRequestCursor& requests)
{
    const auto& all = requests.GetRequests();
    return std::any_of(all.begin(), all.end(), [](const auto& r) { return !r.criteria.empty(); });
}

}

// Returns 0 when the window has no layout or the layout has no table occurrence; callers take 0 as
// having no table to find in.
uint64_t SavedFindsManager::LayoutAliasOf(Vireo::TNWindowModel& window)
{
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetTableAliasKey().empty())
        return 0;
    return window.GetFileUser().GetSchema().FindTableAlias(layout->GetTableAliasKey());
}

bool SavedFindsManager::RequestIsRelevant(Vireo::TNWindowModel& window, const ClientUserDataObject::DisplayFilter* filter)
{
    // An account that may not read the values is offered none.
    if (AccessError(window.GetFileUser()))
        return false;
    const uint64_t layoutAlias = LayoutAliasOf(window);
    if (!layoutAlias || !filter || filter->empty())
        return false;
    // Criteria name fields of their table: they fit a layout of that table.
    const Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    const uint64_t table = schema.GetAliasTable(layoutAlias);
    // Base tables are compared, not occurrences, so a find made on occurrence 9 fits a layout on
    // occurrence 3 when both belong to the same table. The test of table keeps a layout whose
    // table is unknown from matching a filter entry that is unknown too.
    for (const auto& alias : *filter)
        if (table && schema.GetAliasTable(alias.Value()) == table)
            return true;
    return false;
}

void SavedFindsManager::ReloadSavedFindsFromDisk(TNAppFileUser& file)
{
    // Everything is reset first, so that the early returns below leave a consistent state.
    m_list.clear();
    m_order.clear();
    m_sortKind = TNUserAccount::kStoredOrder;
    m_reloadNeeded = false;
    TNUserAccount account(file);
    // Recorded before the test for the account, so that a login without one does not cause a
    // reload each time the menu is built.
    m_loadedFor = account.GetAccountKey() + account.GetCurrentUsernameKey();
    if (!account.Exists())
        return;
    TNUserAccount::FindList loaded;
    account.LoadSavedFinds(account.GetCurrentUsernameKey(), loaded);
    m_list = std::move(loaded);
    std::vector<Vireo::HBAbstractKey> keys;
    uint32_t kind = TNUserAccount::kStoredOrder;
    // If the order can't be read, the finds stay loaded and keep the stored order.
    if (account.LoadSavedFindsOrder(kind, keys))
        return;
    m_sortKind = kind;
    if (kind != TNUserAccount::kCustomOrder)
        return;
    // Keys of finds deleted since are skipped.
    for (const Vireo::HBAbstractKey& key : keys) {
        // The custom order is saved as keys but m_order holds positions in m_list. With finds K1,
        // K2, K3 in the list, saved keys K3, K1 become 2, 0.
        for (size_t i = 0; i < m_list.size(); ++i) {
            ClientUserDataObject::FindKey held;
            if (m_list[i]->GetVRTMKey(held) && Vireo::HBAbstractKey(held) == key) {
                m_order.push_back(uint32_t(i));
                break;
            }
        }
    }
    SortList(true);
}

void SavedFindsManager::OnFileOpened(TNAppFileUser& file) { ReloadSavedFindsFromDisk(file); }

void SavedFindsManager::OnFileClosed(TNAppFileUser&)
{
    ClearListsForFile();
    m_list.clear();
}

// The finds are not read here; the flag makes the next AddItemsToUIList do it.
void SavedFindsManager::OnUserLogin(TNDocWindow*)
{
    ClearListsForFile();
    m_reloadNeeded = true;
}

void SavedFindsManager::OnSchemaChanged(const TNAppFileUser&)
{
    // The dialogs' own writes must not mark the list for reloading while it is being edited. The
    // notice is dropped and not kept for later, as both dialog methods call ClearListsForFile
    // themselves when they finish.
    if (m_busy)
        return;
    ClearListsForFile();
    m_reloadNeeded = true;
}

// Emptying m_menuIDs makes commands from an earlier menu fall out of range, so HandleThisCommand
// ignores them. The finds in m_list stay, and callers that want them gone or read again see to
// that themselves.
void SavedFindsManager::ClearListsForFile()
{
    m_menuIDs.clear();
    m_menuWindow = nullptr;
    ClientUserDataDirector::Get().NotifyListenersDataListsChanged(ClientUserDataDirector::kSavedFinds);
}

bool SavedFindsManager::FindRequestsAllowed(Vireo::TNWindowModel* window)
{
    if (!window)
        return false;
    const int16_t mode = window->GetUserMode();
    if (mode == Vireo::DataEntryView::kFindMode)
        return true;
    if (mode != Vireo::DataEntryView::kBrowseMode)
        return false;
    // A custom menu set without Find Mode, or with it disabled, keeps finds out of browse mode.
    const TNCustomMenusDirector* menus = TNCustomMenusDirector::Existing();
    bool enabled = true;
    // Having no custom menus means no restriction. The variable enabled starts as true and counts
    // only when the command is present in the menu bar.
    return !menus || (menus->IsCommandPresentInMenuBar(cmd::kFindMode, &enabled) && enabled);
}

void SavedFindsManager::EnableFindsGroup(Vireo::TNWindowModel* window, CMacCmdUI& ui)
{
    ui.SetRadio(0);
    XIndexedCmdUI group(&ui);
    group.SetCheck(kMarkNone);
    group.Enable(FindRequestsAllowed(window) ? 1 : 0);
}

void SavedFindsManager::UpdateIndexedCommands(Vireo::TNWindowModel* window, CMacCmdUI& ui)
{
    EnableFindsGroup(window, ui);
}

// Returns -1 when no find has the id, for instance after it was deleted.
int SavedFindsManager::RetrieveIdxFromID(int64_t id) const
{
    for (size_t i = 0; i < m_list.size(); ++i)
        if (m_list[i] && m_list[i]->GetID() == id)
            return int(i);
    return -1;
}

// A find's command has kGroup in its upper 16 bits and its place in m_menuIDs in the lower 16, so
// numbers up to 0xFFFF can't belong to the group.
bool SavedFindsManager::InterestedInThisCommand(uint32_t id) const
{
    return id == cmd::kSaveCurrentFind || id == cmd::kEditSavedFinds || (id > 0xFFFF && (id & 0xFFFF0000u) == kGroup);
}

bool SavedFindsManager::UpdateThisCommand(Vireo::TNWindowModel* window, uint32_t id)
{
    if (!window || (id != cmd::kSaveCurrentFind && id != cmd::kEditSavedFinds))
        return false;
    TNAppFileUser* file = AppFileOf(*window);
    // Both commands write to the account, so they need a writable file, an existing account and a
    // layout with a table.
    if (!file || file->IsReadOnly() || !TNUserAccount(*file).Exists() || !LayoutAliasOf(*window))
        return false;
    if (id == cmd::kEditSavedFinds)
        return FindRequestsAllowed(window);
    // In find mode the entry being typed may not be in the requests yet, and StoreNewFind commits
    // it before reading them, so criteria are not asked for. In other modes the window's requests
    // must hold at least one.
    return window->GetUserMode() == Vireo::DataEntryView::kFindMode
        || HasCriteria(window->GetDataEntryModel().GetFindRequests());
}

void SavedFindsManager::HandleThisCommand(Vireo::TNWindowModel* window, uint32_t id)
{
    if (!window)
        return;
    if (id == cmd::kSaveCurrentFind) {
        // Option saves at once under the name made from the requests.
        TNError::HandleError(TNError(OnSaveAFind(*window, !XKeyState(kOptionKeyCode))));
        return;
    }
    if (id == cmd::kEditSavedFinds) {
        DoManageDialog(*window);
        return;
    }
    // The position is checked because m_menuIDs may have been emptied or rebuilt since the menu
    // was shown.
    if ((id & 0xFFFF0000u) != kGroup || (id & 0xFFFF) >= m_menuIDs.size())
        return;
    // In find mode the requests are only loaded, for the user to change; in other modes the find
    // is carried out.
    const bool perform = window->GetUserMode() != Vireo::DataEntryView::kFindMode;
    TNError::HandleError(TNError(DoCommand(*window, m_menuIDs[id & 0xFFFF], perform)));
}

void SavedFindsManager::DoManageDialog(Vireo::TNWindowModel& window)
{
    TNAppFileUser* file = AppFileOf(window);
    if (!file)
        return;
    ++m_busy;
    long result = 2;
    {
        // The inner block ends the expert, whose destructor aborts its account, before the code
        // below opens another one or reloads the finds.
        SavedFindsDialogExpert expert(window, *this);
        // Catalogue changes wait while the dialog edits the list.
        result = CUDManageObjectsDialog(window, expert).DoModal();
    }
    if (result == 1) {
        // What the dialog kept is counted anew.
        TNUserAccount account(*file);
        if (!account.Open()) {
            if (account.PutNumSavedFinds(account.GetCurrentUsernameKey(), int32_t(m_list.size())))
                account.Abort();
            else
                account.Commit();
        }
    } else {
        // The dialog changes m_list directly, so after a cancel the list is read again to match
        // what the account still holds.
        ReloadSavedFindsFromDisk(*file);
    }
    ClearListsForFile();
    if (m_busy > 0)
        --m_busy;
}

// Writes the window's requests as a new find with a generated name. The caller must have opened
// the account, ends the edit according to the result, and adds the find to m_list once everything
// succeeded.
Vireo::DBError SavedFindsManager::StoreNewFind(Vireo::TNWindowModel& window, TNUserAccount& account,
    SavedFindObject& find)
{
    Vireo::DataEntryModel& model = window.GetDataEntryModel();
    // In find mode the field being typed into belongs to the requests.
    if (window.GetUserMode() == Vireo::DataEntryView::kFindMode)
        model.CommitRecord();
    // Read after CommitRecord, so that the entry just typed is included.
    const Vireo::DBRequestCursor requests = model.GetFindRequests();
    const uint64_t alias = LayoutAliasOf(window);
    unistring name;
    GenerateNameFor(window.GetFileUser(), alias, &requests, name);
    find.SetDisplayName(name);
    const bool given = false;
    find.SetNameIsUserSpecified(&given);
    Vireo::DBError e = account.PutSavedFind(account.GetCurrentUsername(), requests, alias, find);
    // The new find is not in m_list yet, hence the 1 added: with 4 finds held, 5 is written.
    if (!e)
        e = account.PutNumSavedFinds(account.GetCurrentUsernameKey(), int32_t(m_list.size() + 1));
    return e;
}

Vireo::Error SavedFindsManager::OnSaveAFind(Vireo::TNWindowModel& window, bool showDialog)
{
    if (!AppFileOf(window))
        return {};
    if (showDialog)
        return DoAddDialog(window);
    TNUserAccount account(*AppFileOf(window));
    if (Vireo::DBError e = account.Open())
        return e;
    auto find = std::make_unique<SavedFindObject>();
    Vireo::DBError e = StoreNewFind(window, account, *find);
    if (!e)
        e = account.Commit();
    // An abort undoes the find and the count together. The list takes the find only after the
    // commit, so memory does not run ahead of the account.
    if (e)
        account.Abort();
    else
        m_list.push_back(std::move(find));
    ClearListsForFile();
    return e;
}

Vireo::Error SavedFindsManager::DoAddDialog(Vireo::TNWindowModel& window)
{
    // Storing the find can bring a schema notice while the dialog is up, which OnSchemaChanged
    // ignores as long as this count is above zero.
    ++m_busy;
    auto find = std::make_unique<SavedFindObject>();
    SavedFindsDialogExpert expert(window, *this);
    Vireo::DBError e = expert.DoAddDialogAsNewObject(window, expert.GetAccount(), *find);
    if (!e)
        m_list.push_back(std::move(find));
    ClearListsForFile();
    if (m_busy > 0)
        --m_busy;
    // The user's Cancel is no error.
    return e.Code() == Vireo::DBErr::kCancelled ? Vireo::Error() : Vireo::Error(e);
}

// Takes an id and not a position, because the list may have been reloaded between the choice and a
// replay after a trigger script. An unknown id or a find without a key ends quietly with no error.
Vireo::Error SavedFindsManager::DoCommand(Vireo::TNWindowModel& window, int64_t id, bool perform)
{
    TNAppFileUser* file = AppFileOf(window);
    const int index = RetrieveIdxFromID(id);
    if (!file || index < 0)
        return {};
    SavedFindObject& find = *m_list[size_t(index)];
    ClientUserDataObject::FindKey key;
    if (!find.GetVRTMKey(key))
        return {};
    TNUserAccount account(*file);
    Vireo::DBRequestCursor requests;
    uint64_t alias = 0;
    SavedFindObject read;
    // The requests are read from the account for each use; the name shown comes from the object in
    // the list.
    if (Vireo::DBError e = account.GetSavedFind(account.GetCurrentUsernameKey(), key, requests, alias, read))
        return e;
    Vireo::Error e = RecentFindsManager::PerformFind(window, requests, perform, find.GetDisplayName());
    // A pending trigger is no failure: the find has to wait for a script. The same id and mode are
    // handed to the script runtime, and SavedFindTrigger calls this method again later.
    if (e.Code() != Vireo::ScriptRuntimeBase::kErrTriggerPending)
        return e;
    if (Vireo::ScriptRuntimeBase* runtime = window.GetFileUser().GetScriptRuntime())
        runtime->CaptureTriggerAction(std::make_unique<SavedFindTrigger>(id, perform), nullptr, true);
    return {};
}

// Adds the save and manage commands, a separator and a heading, then the finds that fit the
// window's layout. Returns true only if at least one find was added.
bool SavedFindsManager::AddItemsToUIList(Vireo::TNWindowModel* window, CMacMenuBase* menu)
{
    if (!window || !menu)
        return false;
    TNAppFileUser* file = AppFileOf(*window);
    if (file) {
        // Another login of the file sees its own finds only.
        TNUserAccount account(*file);
        if (m_reloadNeeded || account.GetAccountKey() + account.GetCurrentUsernameKey() != m_loadedFor)
            ReloadSavedFindsFromDisk(*file);
    }
    m_menuWindow = window;
    m_menuIDs.clear();
    menu->InsertCommand(XGetResString(kStrings, kSaveText), cmd::kSaveCurrentFind, short(menu->GetItemCount()));
    menu->InsertCommand(XGetResString(kStrings, kManageText), cmd::kEditSavedFinds, short(menu->GetItemCount()));
    menu->InsertCommand(unistring(u"-"), 0, short(menu->GetItemCount()));
    menu->InsertCommand(XGetResString(kStrings, kHeaderText), cmd::kMenuHeading, short(menu->GetItemCount()));
    SortList(false);
    const unistring indent(5, u'\u00A0');
    for (uint32_t index : m_order) {
        if (m_menuIDs.size() >= kMaxMenuItems)
            break;
        // The order may hold positions the list no longer has, so each is checked before use.
        // Finds for other tables are passed over.
        if (index >= m_list.size() || !m_list[index] || !RequestIsRelevant(*window, m_list[index]->GetDisplayFilterPtr()))
            continue;
        // The number is taken before the id is appended, so command kGroup + n belongs to
        // m_menuIDs[n], and skipped finds use up no number. With order 2, 0, 1 and find 0 not
        // fitting, find 2 gets kGroup + 0 and find 1 gets kGroup + 1.
        const uint32_t command = kGroup + uint32_t(m_menuIDs.size());
        m_menuIDs.push_back(m_list[index]->GetID());
        const short position = short(menu->GetItemCount());
        menu->InsertCommand(indent + m_list[index]->GetDisplayName(), command, position);
        menu->EnableItem(position, 1);
    }
    if (!m_menuIDs.empty())
        return true;
    // With no find to offer, a line saying so stands under the heading; it carries the heading's
    // command, so choosing it starts no find.
    menu->InsertCommand(indent + XGetResString(kStrings, kNoneText), cmd::kMenuHeading, short(menu->GetItemCount()));
    return false;
}

