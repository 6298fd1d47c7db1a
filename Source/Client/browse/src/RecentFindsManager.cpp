/*
 * Keeps a file's recent finds, oldest first in m_list, with the requests themselves stored under
 * serial keys in the file's status store. OnFileOpened rebuilds the list from the stored index,
 * OnSaveARecent adds to it or reorders it, and OnFileClosed writes index, requests and names to
 * the file if m_changed is set. AddItemsToUIList records in m_menuIDs which find each menu command
 * stands for; HandleThisCommand looks it up there and runs it through DoCommand and PerformFind.
 * Changes to the list go through ClearListsForFile, which drops that menu mapping and notifies
 * listeners.
 */
#include "browse/RecentFindsManager.h"

#include "app/AppUpdateCommand.h"
#include "app/TNAppFileUser.h"
#include "app/ClientUserDataDirector.h"
#include "CUDAddObjectDialog.h"
#include "CUDManageObjectsDialog.h"
#include "RecentFindsDialogExpert.h"
#include "RecentFindTrigger.h"
#include "browse/SavedFindsManager.h"
#include "dialogs/TNError.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "Stratum/DBSchema.h"
#include "Stratum/FixPt.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace {

using Vireo::HBAbstractKey;
using Vireo::HBPosition;
using Vireo::unistring;

constexpr size_t kMaxStoredIndex = 25;
constexpr int16_t kNoRecordsMatch = 401;
// Longest name read back from the store, in code units.
constexpr size_t kMaxStoredName = 4096;

HBPosition At(Vireo::HBFile& store, const HBAbstractKey& node) { return HBPosition(store, node); }

// Null when the file user is of another kind; callers have to check.
TNAppFileUser* AppFile(Vireo::TNWindowModel& window) { return dynamic_cast<TNAppFileUser*>(&window.GetFileUser()); }

unistring Text(int16_t index) { return XGetResString(SavedFindsManager::kStrings, index); }

// Five no-break spaces set the finds in under the menu's heading.
const unistring kIndent(5, u'\u00A0');

}

HBAbstractKey RecentFindsManager::GetKeyAtRoot() { return Vireo::KStatus + Vireo::KClientUserData + HBAbstractKey::Byte(16); }

HBAbstractKey RecentFindsManager::GetKeyAtRecents() { return GetKeyAtRoot() + Vireo::KRequests; }

// Copies each find into an object of its own, so the manage dialog can remove entries here without
// touching the original. m_changed and m_menuIDs are not carried over.
RecentFindsManager::RecentFindsManager(const RecentFindsManager& o)
    : m_unreadable(o.m_unreadable)
    , m_menuWindow(o.m_menuWindow)
{
    for (const auto& find : o.m_list) {
        auto copy = std::make_unique<RecentFindObject>();
        *copy = *find;
        m_list.push_back(std::move(copy));
    }
}

void RecentFindsManager::OnFileOpened(TNAppFileUser& file)
{
    m_list.clear();
    m_unreadable.clear();
    m_changed = false;
    // A file without recents gets its status store when the first is made.
    if (!file.GetHBFile().IsOpen() || !At(file.GetHBFile(), GetKeyAtRoot()).Exists())
        return;
    Vireo::HBFile* status = file.GetStatusStore();
    if (!status)
        return;
    const HBPosition index = At(*status, GetKeyAtRoot() + Vireo::KIndex);
    // Newest entry last; at most the 25 newest are read.
    std::vector<HBAbstractKey> keys;
    // Each index entry holds the bytes of one recent's key. Entries that cannot be read, are
    // empty, are longer than 6 bytes or do not form a serial key are passed over.
    for (const HBAbstractKey& entry : index.Children()) {
        std::vector<uint8_t> value;
        if (index.Get(entry, value) || value.empty() || value.size() > 6)
            continue;
        HBAbstractKey key(value);
        if (key.IsSerial())
            keys.push_back(key);
    }
    // The newest are at the end, so the surplus goes from the front: of 30 keys the first 5 are
    // dropped.
    if (keys.size() > kMaxStoredIndex)
        keys.erase(keys.begin(), keys.end() - long(kMaxStoredIndex));
    for (const HBAbstractKey& key : keys) {
        auto find = std::make_unique<RecentFindObject>();
        Vireo::DBRequestCursor requests;
        uint64_t alias = 0;
        if (!SyncRecentObject(*find, requests, alias, file, false, key)) {
            // Kept in the file unless nothing is stored under it.
            if (At(*status, GetKeyAtRecents() + key).Exists() && !StillUsedAsRecent(key))
                m_unreadable.push_back(key);
            continue;
        }
        // An empty name asks for the stored custom name to be read, not for a name to be written.
        UpdateObjectsNameAsStored(file, *find, unistring());
        m_list.push_back(std::move(find));
    }
    TrimRecentsList();
}

// Works in two directions. Without store it loads the requests under key into requests and alias;
// with store it writes the given requests under a fresh serial key. Both ways it fills in the
// find's texts, ID, filter and key. On false the find may be half filled, and callers discard it.
bool RecentFindsManager::SyncRecentObject(RecentFindObject& find, Vireo::DBRequestCursor& requests, uint64_t& alias,
    TNAppFileUser& file, bool store, const HBAbstractKey& key)
{
    Vireo::HBFile* status = file.GetStatusStore();
    if (!status)
        return false;
    HBPosition recents = At(*status, GetKeyAtRecents());
    if (!store) {
        if (key.IsNull() || requests.Load(recents.Child(key), alias))
            return false;
        // A stored set in which no request has criteria counts as unreadable.
        const auto& all = requests.GetRequests();
        if (std::none_of(all.begin(), all.end(), [](const auto& r) { return !r.criteria.empty(); }))
            return false;
    }
    // The stamp is the time of this call, also for a find loaded from the file, so it does not
    // tell when the find was first made.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    Vireo::FixPt stamp = Vireo::FixPt::FromWhole(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    find.SetTimeStamp(&stamp);
    unistring name, description;
    SavedFindsManager::GenerateNameFor(file, alias, &requests, name);
    SavedFindsManager::GenerateTextFromRequestSet(file, alias, &requests, description, true, -1);
    find.SetDisplayName(name);
    find.SetDisplayDescription(description);
    int64_t id = 0;
    // A first ID made from the description. UpdateObjectsNameAsStored replaces it with one made
    // from the key and the custom name flag.
    ClientUserDataDirector::GenerateMessageDigest(id, description);
    find.SetID(id);
    ClientUserDataObject::DisplayFilter* filter = find.GetDisplayFilterPtr();
    if (!filter)
        return false;
    SavedFindsManager::GenerateFilterDescription(alias, &requests, *filter);
    if (!store) {
        const ClientUserDataObject::FindKey found(key);
        find.SetVRTMKey(&found);
        return true;
    }
    HBAbstractKey fresh;
    if (recents.GenerateSerialKey(fresh))
        return false;
    // The find gets its key only after the requests are stored, so it never points at a node whose
    // storing failed.
    HBPosition node = recents.Child(fresh);
    if (requests.Store(node, alias))
        return false;
    const ClientUserDataObject::FindKey made(fresh);
    find.SetVRTMKey(&made);
    return true;
}

// An empty name reads the custom name stored under the find's key, if there is one; any other name
// is stored there and shown. A find without a key is left unchanged.
void RecentFindsManager::UpdateObjectsNameAsStored(TNAppFileUser& file, RecentFindObject& find, const unistring& name)
{
    ClientUserDataObject::FindKey key;
    Vireo::HBFile* status = file.GetStatusStore();
    if (!status || !find.GetVRTMKey(key) || key.IsNull())
        return;
    HBPosition names = At(*status, GetKeyAtRoot() + Vireo::KDescription);
    std::vector<uint8_t> bytes;
    bool custom = false;
    if (name.empty()) {
        // A stored name is UTF-16 code units, low byte first.
        if (!names.Get(key, bytes) && !bytes.empty() && bytes.size() % 2 == 0
            && bytes.size() <= 2 * kMaxStoredName) {
            std::u16string text;
            // Each pair of bytes gives one unit: AC 20 becomes 0xAC | 0x20 << 8 = 0x20AC. The even
            // size checked above keeps i + 1 in range.
            for (size_t i = 0; i < bytes.size(); i += 2)
                text.push_back(char16_t(bytes[i] | bytes[i + 1] << 8));
            find.SetDisplayName(unistring(text));
            custom = true;
        }
    } else {
        for (char16_t unit : std::u16string_view(name.data(), name.size())) {
            bytes.push_back(uint8_t(unit & 0xFF));
            bytes.push_back(uint8_t(unit >> 8));
        }
        names.Put(key, bytes);
        find.SetDisplayName(name);
        custom = true;
    }
    // Set to false as well when no valid name was found. It must precede RegenerateID, whose
    // digest includes this flag.
    find.SetCustomNameEnabled(&custom);
    find.RegenerateID();
}

bool RecentFindsManager::IsTheSameFind(TNAppFileUser& file, const RecentFindObject& find,
    const Vireo::DBRequestCursor& requests, uint64_t alias) const
{
    ClientUserDataObject::FindKey key;
    Vireo::HBFile* status = file.GetStatusStore();
    if (!status || !find.GetVRTMKey(key) || key.IsNull())
        return false;
    // The current requests are written to a scratch node so that both sides are compared in their
    // stored form. This writes to the status store although the method is const.
    HBPosition scratch = At(*status, GetKeyAtRoot() + Vireo::KTemp);
    if (requests.Store(scratch, alias))
        return false;
    // Only the part under KRequests is compared; anything else stored beside it does not count.
    const bool same = At(*status, GetKeyAtRecents() + key + Vireo::KRequests)
                          .ContentsIdentical(scratch.Child(Vireo::KRequests));
    scratch.Delete();
    return same;
}

// Records the window's current requests as the newest recent. A null or empty name means unnamed.
// Nothing happens without requests or without a layout alias.
void RecentFindsManager::OnSaveARecent(Vireo::TNWindowModel& window, const unistring* name)
{
    TNAppFileUser* file = AppFile(window);
    if (!file)
        return;
    const Vireo::DBRequestCursor& requests = window.GetDataEntryModel().GetFindRequests();
    const uint64_t alias = SavedFindsManager::LayoutAliasOf(window);
    if (requests.GetRequestCount() == 0 || !alias)
        return;
    const bool named = name && !name->empty();
    for (size_t i = 0; i < m_list.size(); ++i) {
        const RecentFindObject& find = *m_list[i];
        if (!IsTheSameFind(*file, find, requests, alias))
            continue;
        // Equal requests alone are not enough. A named find matches a recent showing that name, an
        // unnamed one a recent without a custom name, so the same requests can be listed once as
        // "Overdue" and once unnamed.
        if (named ? find.GetDisplayName() == *name : !find.GetCustomNameEnabled()) {
            // This erases the element that find refers to, so the reference must not be used
            // afterwards and the loop has to end here.
            MakeMostRecent(i);
            ClearListsForFile(false);
            return;
        }
    }
    auto find = std::make_unique<RecentFindObject>();
    // SyncRecentObject takes requests and alias by non-const reference; the copies keep the
    // window's own requests out of its reach.
    Vireo::DBRequestCursor copy = requests;
    uint64_t stored = alias;
    if (SyncRecentObject(*find, copy, stored, *file, true, Vireo::KNull)) {
        if (named)
            UpdateObjectsNameAsStored(*file, *find, *name);
        m_list.push_back(std::move(find));
        TrimRecentsList();
        m_changed = true;
    }
    ClearListsForFile(false);
}

// Moves an entry to the end, the newest place: index 0 of A, B, C gives B, C, A. The stamp is
// copied along, not renewed.
void RecentFindsManager::MakeMostRecent(size_t index)
{
    if (index >= m_list.size() || !m_list[index])
        return;
    auto copy = std::make_unique<RecentFindObject>();
    *copy = *m_list[index];
    m_list.erase(m_list.begin() + long(index));
    m_list.push_back(std::move(copy));
    m_changed = true;
}

// Drops the oldest entries. Their stored requests stay until OnFileClosed cleans up the file.
void RecentFindsManager::TrimRecentsList()
{
    while (m_list.size() > kMaxRecents)
        m_list.erase(m_list.begin());
}

bool RecentFindsManager::StillUsedAsRecent(const HBAbstractKey& key) const
{
    ClientUserDataObject::FindKey k;
    for (const auto& find : m_list)
        if (find && find->GetVRTMKey(k) && k == key)
            return true;
    return false;
}

// Writes back only if the list changed and the file allows it; the lists in memory are cleared in
// either case.
void RecentFindsManager::OnFileClosed(TNAppFileUser& file)
{
    Vireo::HBFile* status = m_changed && file.MayWriteBack() ? file.GetStatusStore() : nullptr;
    if (status) {
        Vireo::HBFile& db = file.GetHBFile();
        const HBAbstractKey root = GetKeyAtRoot();
        // Unreadable recents stay, as the oldest, so nothing stored is lost.
        std::vector<HBAbstractKey> kept = m_unreadable;
        ClientUserDataObject::FindKey key;
        // List order is kept, since it is the only record of age: unreadable key 7 and finds 9 and
        // 12 become index entries 1, 2 and 3, and the next opening takes 12 as the newest.
        for (const auto& find : m_list)
            if (find && find->GetVRTMKey(key) && !key.IsNull())
                kept.push_back(key);
        const auto keptKey = [&](const HBAbstractKey& k) { return std::find(kept.begin(), kept.end(), k) != kept.end(); };
        HBPosition index = At(db, root + Vireo::KIndex);
        index.Delete();
        uint64_t serial = 1;
        for (const HBAbstractKey& k : kept)
            index.Put(HBAbstractKey::Serial(serial++), k.Bytes());
        HBPosition recents = At(db, GetKeyAtRecents());
        std::set<HBAbstractKey> present;
        for (const HBAbstractKey& k : recents.Children()) {
            // The serial counter lives among the recents but is not one, so it must not be deleted
            // as unused.
            if (k == Vireo::KSerNum)
                continue;
            // Recents that are no longer kept are deleted from the file. Those already there are
            // noted and not copied again below, as new requests are stored under a fresh key
            // rather than over an old one.
            if (keptKey(k))
                present.insert(k);
            else
                recents.Delete(k);
        }
        for (const HBAbstractKey& k : kept)
            if (!present.count(k) && At(*status, GetKeyAtRecents() + k).Exists())
                status->CopyTree(GetKeyAtRecents() + k, db, GetKeyAtRecents() + k);
        // The counter goes back with the recents, so later serial keys can carry on from it.
        std::vector<uint8_t> counter;
        if (!status->Get(GetKeyAtRecents() + Vireo::KSerNum, counter))
            db.Put(GetKeyAtRecents() + Vireo::KSerNum, counter);
        status->CopyTree(root + Vireo::KDescription, db, root + Vireo::KDescription);
    }
    m_list.clear();
    m_unreadable.clear();
    m_changed = false;
    m_menuWindow = nullptr;
    m_menuIDs.clear();
}

// With false the finds stay: just the menu mapping is forgotten and the listeners are told. With
// true the list is emptied too, and m_changed is set only if there was something to remove.
void RecentFindsManager::ClearListsForFile(bool deleteFinds)
{
    m_menuIDs.clear();
    m_menuWindow = nullptr;
    if (deleteFinds && !m_list.empty()) {
        m_list.clear();
        m_changed = true;
    }
    ClientUserDataDirector::Get().NotifyListenersDataListsChanged(ClientUserDataDirector::kRecentFinds);
}

// Stops at the first find with this ID, even if its requests cannot be loaded. Name is filled in
// only for a custom name, so callers should pass it in empty.
bool RecentFindsManager::RetrieveRecentFromID(int64_t id, TNAppFileUser& file, Vireo::DBRequestCursor& requests,
    uint64_t& alias, unistring& name) const
{
    for (const auto& find : m_list) {
        if (!find || find->GetID() != id)
            continue;
        if (!RetrieveRecent(*find, file, requests, alias))
            return false;
        if (find->GetCustomNameEnabled())
            name = find->GetDisplayName();
        return true;
    }
    return false;
}

// Load reports an error, so the result is turned round: true means that requests and alias are
// filled.
bool RecentFindsManager::RetrieveRecent(const RecentFindObject& find, TNAppFileUser& file,
    Vireo::DBRequestCursor& requests, uint64_t& alias)
{
    Vireo::HBFile* status = file.GetStatusStore();
    ClientUserDataObject::FindKey key;
    if (!status || !find.GetVRTMKey(key) || key.IsNull())
        return false;
    return !requests.Load(At(*status, GetKeyAtRecents() + key), alias);
}

void RecentFindsManager::DoAddDialog(Vireo::TNWindowModel& window)
{
    // The window's current find joins the list before the dialog opens. If the list is still empty
    // after that, there is nothing to show.
    OnSaveARecent(window, nullptr);
    if (m_list.empty() || !m_list.front())
        return;
    RecentFindObject copy;
    copy = *m_list.front();
    if (TNAppFileUser* file = AppFile(window)) {
        copy.SetDisplayName(DisplayNameFor(*file, copy));
        copy.SetDisplayDescription(DescriptionFor(*file, copy));
    }
    RecentFindsDialogExpert expert(window, *this);
    CUDAddObjectDialog(window, expert, copy).DoModal();
}

// The dialog edits a copy of this manager, and only a result of 1 brings its list over; any other
// result leaves this list as it was.
void RecentFindsManager::DoManageDialog(Vireo::TNWindowModel& window)
{
    RecentFindsManager copy(*this);
    long result = 0;
    {
        // The expert refers to copy, so the inner scope ends it before the copy is emptied.
        RecentFindsDialogExpert expert(window, copy);
        result = CUDManageObjectsDialog(window, expert).DoModal();
    }
    if (result == 1)
        ReplaceObjectList(copy.GetObjectList());
    copy.ClearListsForFile(true);
    ClearListsForFile(false);
}

void RecentFindsManager::RemoveObjects(std::vector<size_t> positions)
{
    // Removing from the highest position down keeps the lower ones valid, and duplicates would
    // take out a neighbour: 3, 1, 3 becomes 1, 3, then 3 is erased before 1.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        if (*it >= m_list.size())
            continue;
        m_list.erase(m_list.begin() + std::ptrdiff_t(*it));
        m_changed = true;
    }
    ClearListsForFile(false);
}

void RecentFindsManager::ReplaceObjectList(const List& list)
{
    List replaced;
    for (const auto& find : list) {
        if (!find)
            continue;
        auto copy = std::make_unique<RecentFindObject>();
        *copy = *find;
        replaced.push_back(std::move(copy));
    }
    // An equal list must not cause a write at closing, so sizes and then IDs are compared place by
    // place. An m_changed that is already true stays true.
    if (replaced.size() != m_list.size())
        m_changed = true;
    else
        for (size_t i = 0; i < replaced.size() && !m_changed; ++i)
            m_changed = replaced[i]->GetID() != m_list[i]->GetID();
    m_list = std::move(replaced);
}

bool RecentFindsManager::RecentIsRelevant(Vireo::TNWindowModel& window, const RecentFindObject& find)
{
    // The filter kept with the find is tested first; only finds that pass it have their requests
    // loaded for the access check.
    if (!SavedFindsManager::RequestIsRelevant(window, find.GetDisplayFilterPtr()))
        return false;
    TNAppFileUser* file = AppFile(window);
    return file && MayReadRecent(*file, find);
}

// The file's recents are every account's: each is offered only what it may
// read, the values its requests name included.
bool RecentFindsManager::MayReadRecent(TNAppFileUser& file, const RecentFindObject& find)
{
    Vireo::DBRequestCursor requests;
    uint64_t alias = 0;
    return !SavedFindsManager::AccessError(file) && RetrieveRecent(find, file, requests, alias)
        && SavedFindsManager::MayReadEveryField(file, alias, requests);
}

// The recents are every account's, so their texts are made for the
// account that reads them, not kept from the one that stored them.
unistring RecentFindsManager::DisplayNameFor(TNAppFileUser& file, const RecentFindObject& find)
{
    Vireo::DBRequestCursor requests;
    uint64_t alias = 0;
    // A custom name is shown as stored, and the kept name also serves when the requests cannot be
    // loaded.
    if (find.GetCustomNameEnabled() || !RetrieveRecent(find, file, requests, alias))
        return find.GetDisplayName();
    unistring name;
    SavedFindsManager::GenerateNameFor(file, alias, &requests, name);
    return name;
}

unistring RecentFindsManager::DescriptionFor(TNAppFileUser& file, const RecentFindObject& find)
{
    Vireo::DBRequestCursor requests;
    uint64_t alias = 0;
    if (!RetrieveRecent(find, file, requests, alias))
        return find.GetDisplayDescription();
    unistring description;
    SavedFindsManager::GenerateTextFromRequestSet(file, alias, &requests, description, true, -1);
    return description;
}

bool RecentFindsManager::InterestedInThisCommand(uint32_t id) const
{
    // The high word of a find's command is the group and the low word its place in m_menuIDs.
    return id == cmd::kClearRecentFinds || (id > 0xFFFF && (id & 0xFFFF0000u) == kGroup);
}

bool RecentFindsManager::UpdateThisCommand(Vireo::TNWindowModel* window, uint32_t id)
{
    // Clearing is offered only in the window whose menu was last filled, and not while a script is
    // running. ClearListsForFile resets m_menuWindow, so the menu must be filled again first.
    if (!window || id != cmd::kClearRecentFinds || window != m_menuWindow || IsUserSelectionWhileScriptRunning())
        return false;
    TNAppFileUser* file = AppFile(*window);
    if (!file || file->IsReadOnly())
        return false;
    return !m_list.empty() || !m_menuIDs.empty();
}

void RecentFindsManager::UpdateIndexedCommands(Vireo::TNWindowModel* window, CMacCmdUI& ui)
{
    SavedFindsManager::EnableFindsGroup(window, ui);
}

void RecentFindsManager::HandleThisCommand(Vireo::TNWindowModel* window, uint32_t id)
{
    if (!window)
        return;
    if (id == cmd::kClearRecentFinds) {
        ClearListsForFile(true);
        return;
    }
    // The low word is the index: kGroup + 3 means m_menuIDs[3]. A command from a menu whose
    // mapping was dropped since falls outside the range and is ignored.
    if ((id & 0xFFFF0000u) != kGroup || (id & 0xFFFF) >= m_menuIDs.size())
        return;
    // In Find mode the requests are just put in place for editing; in other modes the find is run.
    const bool perform = window->GetUserMode() != Vireo::DataEntryView::kFindMode;
    TNError::HandleError(TNError(DoCommand(*window, m_menuIDs[id & 0xFFFF], perform)));
}

// An ID that is no longer listed, or requests that cannot be loaded, count as nothing to do and
// give no error.
Vireo::Error RecentFindsManager::DoCommand(Vireo::TNWindowModel& window, int64_t id, bool perform)
{
    TNAppFileUser* file = AppFile(window);
    Vireo::DBRequestCursor requests;
    uint64_t alias = 0;
    unistring name;
    if (!file || !RetrieveRecentFromID(id, *file, requests, alias, name))
        return {};
    Vireo::Error e = PerformFind(window, requests, perform, name);
    if (e.Code() != Vireo::ScriptRuntimeBase::kErrTriggerPending)
        return e;
    // A pending trigger postpones the find. Only the ID and the flag are saved, and
    // RecentFindTrigger calls DoCommand again with them. The caller gets no error, as the find has
    // not failed.
    if (Vireo::ScriptRuntimeBase* runtime = window.GetFileUser().GetScriptRuntime())
        runtime->CaptureTriggerAction(std::make_unique<RecentFindTrigger>(id, perform), nullptr, true);
    return {};
}

Vireo::Error RecentFindsManager::PerformFind(Vireo::TNWindowModel& window, const Vireo::DBRequestCursor& requests,
    bool perform, const unistring& name)
{
    Vireo::DataEntryModel& model = window.GetDataEntryModel();
    if (!perform) {
        // The open record is committed first; if that fails, the window keeps its old requests.
        if (Vireo::Error e = model.CommitRecord())
            return e;
        model.GetFindRequests() = requests;
        model.SetupRequestSet(true, true);
        return {};
    }
    model.GetFindRequests() = requests;
    model.SetupRequestSet(true, true);
    Vireo::Error e = model.FindRecords();
    const int16_t code = int16_t(e.Code());
    TNAppFileUser* file = AppFile(window);
    auto* recents = file ? dynamic_cast<RecentFindsManager*>(file->GetRecentFindsManager()) : nullptr;
    // A find that matched nothing is still recorded, since the user may want to run it again.
    // Other errors leave the recents alone, and the error is returned in each case.
    if (recents && (code == 0 || code == 1 || code == kNoRecordsMatch)) {
        // An empty name counts as unnamed here, so a find without a custom name matches its
        // unnamed entry.
        recents->OnSaveARecent(window, &name);
        recents->ClearListsForFile(false);
    }
    return e;
}

// Rebuilds the menu section and the mapping behind it. Returns true if at least one find was
// added.
bool RecentFindsManager::AddItemsToUIList(Vireo::TNWindowModel* window, CMacMenuBase* menu)
{
    if (!window || !menu)
        return false;
    m_menuWindow = window;
    m_menuIDs.clear();
    menu->InsertCommand(Text(2708), cmd::kMenuHeading, short(menu->GetItemCount()));
    // Runs backwards to list the newest first. Finds the account may not read or that do not suit
    // the window are left out and do not use up the kMaxMenuItems limit.
    for (auto it = m_list.rbegin(); it != m_list.rend() && m_menuIDs.size() < kMaxMenuItems; ++it) {
        if (!*it || !RecentIsRelevant(*window, **it))
            continue;
        // The command number is taken before the ID is added, so it equals the ID's index: the
        // first find gets kGroup + 0, the second kGroup + 1.
        const uint32_t command = kGroup + uint32_t(m_menuIDs.size());
        m_menuIDs.push_back((*it)->GetID());
        const short position = short(menu->GetItemCount());
        // AppFile cannot be null here, as RecentIsRelevant has already returned false for a window
        // without one.
        menu->InsertCommand(kIndent + DisplayNameFor(*AppFile(*window), **it), command, position);
        menu->EnableItem(position, 1);
    }
    // With no find to offer, a single text line takes their place and the clear command is left
    // out.
    if (m_menuIDs.empty()) {
        menu->InsertCommand(kIndent + Text(973), cmd::kMenuHeading, short(menu->GetItemCount()));
        return false;
    }
    menu->InsertCommand(unistring(u"-"), 0, short(menu->GetItemCount()));
    menu->InsertCommand(Text(2709), cmd::kClearRecentFinds, short(menu->GetItemCount()));
    return true;
}
