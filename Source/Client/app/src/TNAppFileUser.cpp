/*
 * Carries the application's side of one open file: its menus, sharing, disconnection, stored
 * settings and the values asked for by function number. The layouts and scripts menus are both
 * filled by CatalogMenuPopulator, whose item numbers let a layout command be traced back to its
 * catalog entry. Catalog changes only mark the scripts menu stale, and the next GetScriptsMenu
 * refills it. Page, print and option settings are changed in memory and go back to the file only
 * where MayWriteBack allows. Finds and schema changes reach the user data director only between
 * OpenUserData and CloseUserData.
 */
#include "app/TNAppFileUser.h"
#include "app/SystemFormats.h"
#include "app/TNCustomMenusDirector.h"

#include "app/CDocPrefModel.h"
#include "app/ClientUserDataDirector.h"
#include "app/ClientUserDataObjectManagerBase.h"
#include "app/CDocPrefSheet.h"
#include "app/CForceSingleDlog.h"
#include "app/CNotifyCloseDlog.h"
#include "app/CReceiveMsgDlg.h"
#include "app/CTNNovaApp.h"
#include "app/GenPrefsType.h"
#include "app/MenuState.h"
#include "app/ScriptMenuCommand.h"
#include "app/TNAppSession.h"
#include "app/TNNetSharing.h"
#include "cocoa/ScreenGeometry.h"
#include "framework/CocoaAssists.h"
#include "framework/XKeyState.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "DesignSurface/PageFormat.h"
#include "docwindow/DSDocWindow.h"
#include "docwindow/NotificationConsolidator.h"
#include "DesignSurface/PrintSettings.h"
#include "AppKit/NSMenu.h"
#include "CorePrinting/PMPrintSession.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBData.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/HBEngine.h"
#include "Stratum/HBPosition.h"
#include "framework/CatalogChangeBroadcaster.h"
#include "schema/ManageLayoutsManager.h"
#include "docwindow/KeystrokeTrigger.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/utsname.h>

namespace {

// Whether a portal of the layout shows records of the table.
bool PortalShowsTable(const Vireo::TNLayout& layout, const Vireo::TNWindowModel& window, uint64_t table)
{
    const auto& store = layout.GetObjectStore();
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    for (size_t i = 0; i < store.Count(); ++i) {
        const auto* portal = dynamic_cast<const Vireo::PortalLayoutObject*>(&store.GetObjectAt(i));
        // 0 covers both an object that is no portal and a portal without a related alias, so
        // neither is looked up in the schema.
        const uint64_t alias = portal ? portal->GetRelatedAlias(window) : 0;
        if (alias && schema.GetAliasTable(alias) == table)
            return true;
    }
    return false;
}

constexpr short kLayoutsMenuID = 10202;
constexpr short kScriptsMenuID = 8;
// Base of the layout commands. The item number is added to it, capped at 0x7FFF, so the commands
// run from 0x80060000 to 0x80067FFF.
constexpr uint32_t kLayoutGroup = 0x80060000u;
// A folder at level 20 still gets its own sub-menu; the items of one at level 21 go into the menu
// of level 20.
constexpr int kMaxFolderDepth = 20;
constexpr int kMaxShortcuts = 10;
constexpr int16_t kHostedFileError = 3;
constexpr int16_t kGuestsConnected = 823;
constexpr int16_t kRestrictedSharingError = 4000;
constexpr int16_t kDisconnectedAlert = 821;

// True when both files are served by one host connection (two local
// files count as one).
bool SameHost(const Vireo::DBFileUser& a, const Vireo::DBFileUser& b)
{
    return a.GetHostConnection() == b.GetHostConnection();
}

// Stops a nested disconnection while its alert is up.
bool gOnDisconnectDialogUp = false;

// Fills a menu from a catalog's custom order: members become items,
// separators separator items, folders sub-menus while group menu ids and
// depth last (past either, a folder's items go into its parent).
class CatalogMenuPopulator {
public:
    using Order = Vireo::TNCatalogOrder;
    // Holds what differs between the menus. The command function gets the running number over the
    // whole tree, not the position within one sub-menu. Only added may be left empty; the other
    // functions are called without a test.
    struct Variant {
        short firstGroupID;
        short lastGroupID;
        std::function<bool(uint32_t key, bool hidden)> show;
        std::function<Vireo::unistring(uint32_t key)> name;
        std::function<uint32_t(int itemCount)> command;
        std::function<void(XMenu& menu, int position)> added;
    };

    // Does all the filling here, so the object is of no further use afterwards. m_nextGroupID is
    // initialised from m_variant, which therefore has to stay declared before it.
    CatalogMenuPopulator(const Order& order, XMenu& menu, Variant variant)
        : m_order(order)
        , m_variant(std::move(variant))
        , m_nextGroupID(m_variant.firstGroupID)
    {
        size_t at = 0;
        Populate(menu, at);
    }

private:
    // Walks a flat list by recursion. The index is shared by reference, so a nested call uses up
    // the folder's entries and its caller goes on behind them. For folder A, member x, end, member
    // y, the nested call puts x into A's menu and returns at the end entry, and y lands in the
    // parent.
    void Populate(XMenu& menu, size_t& at)
    {
        const auto& entries = m_order.Entries();
        while (at < entries.size()) {
            const Order::Entry& e = entries[at++];
            switch (e.kind) {
            case Order::kEndFolder:
                // An end entry without an open folder is passed over, so that the entries after it
                // are still added.
                if (m_depth > 0) {
                    --m_depth;
                    return;
                }
                break;
            case Order::kSeparator:
                AddSeparator(menu);
                break;
            case Order::kFolder:
                ++m_depth;
                // If no sub-menu can be made, the parent itself comes back. The nested call then
                // still runs to the matching end entry, which keeps m_depth balanced.
                if (XMenu* group = AddNewMenuGroup(e.name, menu))
                    Populate(*group, at);
                break;
            case Order::kMember:
                if (m_variant.show(e.key, e.hidden))
                    AddItemToMenu(e.key, menu);
                break;
            }
        }
    }

    XMenu* AddNewMenuGroup(const Vireo::unistring& name, XMenu& parent)
    {
        // Both ends of the id range are usable: 30150 to 30200 allows 51 sub-menus.
        if (m_nextGroupID > m_variant.lastGroupID || m_depth > kMaxFolderDepth)
            return &parent;
        short id = m_nextGroupID++;
        XMenu* group = XMenu::Create(id, name);
        if (!group)
            return &parent;
        // Read before the insertion, so it is the index that the new item gets and by which it is
        // fetched again below.
        const short at = short(parent.GetItemCount());
        // A folder's item does not raise m_itemCount. LayoutKeyAtMenuIndex passes over folders in
        // the same way, and the two counts have to agree.
        parent.InsertCommand(name, uint32_t(id), at);
        // The item opens the folder's menu.
        if (NSMenuItem* item = parent.GetNativeMenu()->itemAtIndex(at))
            item->setSubmenu(NSRef<NSMenu>(group->GetNativeMenu()));
        parent.AddSubMenu(group);
        return group;
    }

    void AddSeparator(XMenu& menu)
    {
        menu.InsertCommand(Vireo::unistring(u"-"), 0, short(menu.GetItemCount()));
        // A separator uses up a number although it has no command; LayoutKeyAtMenuIndex counts it
        // too.
        ++m_itemCount;
    }

    void AddItemToMenu(uint32_t key, XMenu& menu)
    {
        Vireo::unistring name = m_variant.name(key);
        // A member named just "-" becomes a separator. It takes a number, but neither the command
        // nor the added function is called for it.
        if (name == u"-") {
            AddSeparator(menu);
            return;
        }
        // A leading "-" would make the menu draw a separator.
        if (name.size() > 1 && name[0] == u'-')
            name = Vireo::unistring(std::u16string(1, char16_t(0))) + std::u16string_view(name.data(), name.size());
        int position = menu.GetItemCount();
        // The number is passed on before it is raised, so the first item gets 0. With Home, a
        // separator and List in the order, List gets 2.
        menu.InsertCommand(name, m_variant.command(m_itemCount), short(position));
        if (m_variant.added)
            m_variant.added(menu, position);
        ++m_itemCount;
    }

    // Held by reference, so the catalog's order must not change or go away during the fill.
    const Order& m_order;
    Variant m_variant;
    short m_nextGroupID;
    // Runs on through all sub-menus and is not reset when a folder begins or ends.
    int m_itemCount = 0;
    // Counts the open folders, including those whose items go into the parent's menu.
    int m_depth = 0;
};

// A static within a function is constructed at the first call, so the factory can be set even
// during another file's static initialisation.
TNAppFileUser::UserDataManagerFactory& RecentFindsFactory()
{
    static TNAppFileUser::UserDataManagerFactory factory;
    return factory;
}

TNAppFileUser::UserDataManagerFactory& SavedFindsFactory()
{
    static TNAppFileUser::UserDataManagerFactory factory;
    return factory;
}

}

TNAppFileUser::TNAppFileUser(TNAppSession& session, Vireo::DBFile* file, Vireo::HBFile* storage, bool shareRestricted)
    : DSFileUser(session, file, storage, shareRestricted ? 1 : 0)
    , m_shareRestricted(shareRestricted)
{
    // An unset factory leaves the manager null, so users of GetRecentFindsManager and
    // GetSavedFindsManager have to expect that.
    if (RecentFindsFactory())
        m_recentFinds = RecentFindsFactory()();
    if (SavedFindsFactory())
        m_savedFinds = SavedFindsFactory()();
    // Judged once, at construction. Under the POSIX locale both calls give the file locale, so the
    // flag stays unset.
    if (SYSFMT_FormatsDiffer(SYSFMT_FileLocale(), SYSFMT_SystemLocale()))
        SetStateFlags(kStateForeignFormats);
}

// Takes effect for files constructed afterwards; a file that is already open keeps the manager it
// has.
void TNAppFileUser::SetRecentFindsFactory(UserDataManagerFactory factory) { RecentFindsFactory() = std::move(factory); }

void TNAppFileUser::SetSavedFindsFactory(UserDataManagerFactory factory) { SavedFindsFactory() = std::move(factory); }

// The file user and the storage each have a read-only state, and either one forbids writing.
// SaveState and SavePreferences both ask here before they touch the file.
bool TNAppFileUser::MayWriteBack() const
{
    return !IsReadOnly() && GetFileKind() == kLocalFile && GetHBFile().IsOpen() && !GetHBFile().IsReadOnly();
}

// Gives a temporary store that starts with a copy of the file's client user data, so changes made
// in it do not reach the file. It is made at the first call and stays owned by this object. Null
// means that the folder or the store could not be made.
Vireo::HBFile* TNAppFileUser::GetStatusStore()
{
    if (m_statusStore)
        return m_statusStore.get();
    std::error_code ec;
    // mkdtemp replaces the six X in place, so the string has to be writable and holds the real
    // folder name afterwards.
    std::string folder = (std::filesystem::temp_directory_path(ec) / "tn-status-XXXXXX").string();
    // mkdtemp makes the folder for this process alone (0700).
    if (ec || !mkdtemp(folder.data()))
        return nullptr;
    m_statusFolder = folder;
    auto store = std::make_unique<Vireo::HBFile>(m_statusFolder / "status");
    // Create returns an error, so a true value means that it failed.
    if (store->Create())
        return nullptr;
    const Vireo::HBAbstractKey data = Vireo::KStatus + Vireo::KClientUserData;
    // A file without client user data leaves the new store empty, which is not an error.
    if (GetHBFile().IsOpen() && Vireo::HBPosition(GetHBFile(), data).Exists())
        GetHBFile().CopyTree(data, *store, data);
    // Kept only once it has been created and filled, so a later call cannot return a half-made
    // store.
    m_statusStore = std::move(store);
    return m_statusStore.get();
}

void TNAppFileUser::OpenUserData()
{
    if (m_userDataOpen)
        return;
    // Set before the director is told, so a call back into this method from OnFileOpened returns
    // at once.
    m_userDataOpen = true;
    ClientUserDataDirector::Get().OnFileOpened(*this);
}

void TNAppFileUser::CloseUserData()
{
    if (!m_userDataOpen)
        return;
    // Cleared first, so a find or schema change that arrives while the director closes the file is
    // no longer passed on.
    m_userDataOpen = false;
    ClientUserDataDirector::Get().OnFileClosed(*this);
}

namespace {

// Null for a null window and also for a window whose file user is of another class, so callers
// need just one test.
TNAppFileUser* AppFileOf(Vireo::TNWindowModel* window)
{
    return window ? dynamic_cast<TNAppFileUser*>(&window->GetFileUser()) : nullptr;
}

}

ClientUserDataObjectManagerBase* TNAppFileUser::RecentFindsOf(Vireo::TNWindowModel* window)
{
    TNAppFileUser* file = AppFileOf(window);
    return file ? file->GetRecentFindsManager() : nullptr;
}

ClientUserDataObjectManagerBase* TNAppFileUser::SavedFindsOf(Vireo::TNWindowModel* window)
{
    TNAppFileUser* file = AppFileOf(window);
    return file ? file->GetSavedFindsManager() : nullptr;
}

void TNAppFileUser::OnFindPerformed(Vireo::TNWindowModel& window)
{
    if (m_userDataOpen)
        ClientUserDataDirector::Get().OnFindPerformed(window);
}

// The order matters. The dialog and the user data are closed while the managers still exist, since
// the director is handed this object in OnFileClosed. The store is closed before its folder is
// deleted.
TNAppFileUser::~TNAppFileUser()
{
    ManageLayoutsManager::TheManager().DestroyDialog(*this);
    CloseUserData();
    m_recentFinds.reset();
    m_savedFinds.reset();
    if (m_statusStore) {
        m_statusStore->Close();
        m_statusStore.reset();
    }
    // Tested apart from the store, because the folder is already there when creating the store has
    // failed.
    if (!m_statusFolder.empty()) {
        std::error_code ec;
        // With the error code argument a file system error is not thrown; an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(m_statusFolder, ec);
    }
    // OnMenuRemoved is the counterpart of OnMenuAdded in GetScriptsMenu and has to come before the
    // menu is destroyed.
    if (m_scriptsMenu) {
        m_scriptsMenu->OnMenuRemoved();
        m_scriptsMenu->Destroy();
    }
}

// Fills the menu passed in, or a new one if it is null, and returns null only when that cannot be
// made. The manage item and its separator are inserted directly and so take no number.
// LayoutKeyAtMenuIndex can therefore turn a command's number back into a key, whether or not they
// were added.
XMenu* TNAppFileUser::CreateLayoutsMenu(bool showHidden, bool addManageItem, bool, const Vireo::TNLayout* current,
    XMenu* menu)
{
    if (!menu)
        menu = XMenu::Create(kLayoutsMenuID, XGetResString(329, 1035));
    if (!menu)
        return nullptr;
    if (addManageItem) {
        menu->InsertCommand(XGetResString(329, 701), cmd::kManageLayouts, short(menu->GetItemCount()));
        menu->InsertCommand(Vireo::unistring(u"-"), 0, short(menu->GetItemCount()));
    }
    Vireo::TNLayoutCatalog& layouts = GetLayoutCatalog();
    CatalogMenuPopulator::Variant variant {
        30150,
        30200,
        [showHidden](uint32_t, bool hidden) { return showHidden || !hidden; },
        [&layouts, current](uint32_t key) {
            // The name of the current layout is taken from the object passed in, so the menu shows
            // what that object holds and not the catalog's entry.
            if (current && current->GetKey() == key)
                return current->GetName();
            auto layout = layouts.GetLayout(key);
            // A layout that cannot be had gets an empty name but still takes a number, as it does
            // in LayoutKeyAtMenuIndex.
            return layout ? layout->GetName() : Vireo::unistring();
        },
        [](int count) { return kLayoutGroup + uint32_t(std::min(count, 0x7FFF)); },
        nullptr,
    };
    // The lambdas capture locals by reference, which is enough because the temporary calls them
    // only within its constructor.
    CatalogMenuPopulator(layouts.GetOrder(), *menu, std::move(variant));
    return menu;
}

// Turns the number in a layout command back into a key by counting the order as
// CatalogMenuPopulator does. For Home, a separator, a folder and List in it, Home is 0, the
// separator 1 and List 2. showHidden must be the same as when the menu was filled, or the numbers
// shift. The result is 0 for a separator or a number out of range.
uint32_t TNAppFileUser::LayoutKeyAtMenuIndex(int index, bool showHidden)
{
    using Order = Vireo::TNCatalogOrder;
    const Vireo::TNLayoutCatalog& layouts = GetLayoutCatalog();
    uint32_t last = 0;
    int count = 0;
    for (const Order::Entry& e : layouts.GetOrder().Entries()) {
        if (e.kind == Order::kSeparator) {
            ++count;
            continue;
        }
        if (e.kind != Order::kMember || !(showHidden || !e.hidden))
            continue;
        auto layout = layouts.GetLayout(e.key);
        if (layout && layout->GetName() == u"-") {
            ++count;
            continue;
        }
        // 0x7FFF is the cap that the layouts from that position on share, so it does not name a
        // single item. The loop then runs to the end and the last layout counted is returned,
        // however short the list is.
        if (count == index && index != 0x7FFF)
            return e.key;
        last = e.key;
        ++count;
    }
    return index == 0x7FFF ? last : 0;
}

// A fill appends behind whatever the menu still holds, so a refill without deleteItems adds the
// layouts a second time. showHidden also decides whether the manage item is added. Null means that
// there is no such menu.
XMenu* TNAppFileUser::GetViewLayoutMenu(bool showHidden, const Vireo::TNLayout* current, bool deleteItems, bool fill)
{
    auto* menu = dynamic_cast<XMenu*>(MENU::GetMenuByIDWithItemsDeleted(161, deleteItems, 0));
    if (menu && fill)
        CreateLayoutsMenu(showHidden, showHidden, false, current, menu);
    return menu;
}

// Returns the file's one scripts menu, which this object owns and destroys. It is refilled only
// when it is marked stale or when the shortcuts asked for differ from those it was last filled
// with; otherwise it comes back as it is.
XMenu* TNAppFileUser::GetScriptsMenu(bool assignShortcuts)
{
    if (!m_scriptsMenu) {
        // A copy of the application's template, titled as it is.
        auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
        XMenu* scriptsTemplate = app ? app->GetScriptsMenuTemplate() : nullptr;
        m_scriptsMenu = scriptsTemplate ? scriptsTemplate->Clone(scriptsTemplate->GetMenuID(), false, false, true, false)
                                        : XMenu::Create(kScriptsMenuID, Vireo::unistring());
        if (!m_scriptsMenu)
            return nullptr;
        m_scriptsMenu->OnMenuAdded();
        // Forces the first fill even if the shortcut setting happens to match, so that items
        // cloned from the template are cleared out.
        SetStateFlags(kStateScriptsMenuStale);
    }
    bool shortcutsNow = HasStateFlag(kStateScriptsMenuShortcuts);
    if (!HasStateFlag(kStateScriptsMenuStale) && shortcutsNow == assignShortcuts)
        return m_scriptsMenu;
    ClearStateFlags(kStateScriptsMenuStale);
    if (assignShortcuts)
        SetStateFlags(kStateScriptsMenuShortcuts);
    else
        ClearStateFlags(kStateScriptsMenuShortcuts);
    // The old folder menus have to go before the fill, which hands out ids from 29400 again.
    m_scriptsMenu->DeleteSubMenus();
    // Goes from the last item to the first, so that a removal does not shift the items still to be
    // removed.
    for (int i = m_scriptsMenu->GetItemCount() - 1; i >= 0; --i)
        m_scriptsMenu->RemoveItem(short(i));

    Vireo::TNScriptCatalog& scripts = GetScriptCatalog();
    // Counted apart from the item number, because separators use up an item number but no
    // shortcut.
    int shortcuts = 0;
    CatalogMenuPopulator::Variant variant {
        29400,
        29899,
        [](uint32_t, bool hidden) { return !hidden; },
        [&scripts](uint32_t key) {
            auto script = scripts.GetScript(key);
            return script ? script->GetName() : Vireo::unistring();
        },
        [](int count) {
            uint32_t id = 0;
            // Positions past the last encodable one share the last id.
            if (!SMC_EncodeScriptCommand(std::min(count, kMaxScriptMenuPosition), id))
                id = kMacNoCommand;
            return id;
        },
        [&](XMenu& menu, int position) {
            // The first ten scripts shown get a digit, those in folders included. Count 0 gives
            // "1", count 8 gives "9" and count 9 gives (9 + 1) % 10, which is "0".
            if (!assignShortcuts || shortcuts >= kMaxShortcuts)
                return;
            // Command-1 to Command-9, then Command-0.
            if (NSMenuItem* item = menu.GetNativeMenu()->itemAtIndex(position))
                item->setKeyEquivalent(std::string(1, char('0' + (shortcuts + 1) % 10)));
            ++shortcuts;
        },
    };
    // Hidden scripts are judged by the account logged in, not by a script
    // running with full access.
    Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    bool fullAccess = runtime && runtime->IsRunningWithFullAccess();
    if (runtime)
        runtime->SetRunWithFullAccess(false);
    // The order is fetched and the whole menu filled within this statement, so the access has to
    // be lowered before it and put back after it.
    CatalogMenuPopulator(scripts.GetOrder(), *m_scriptsMenu, std::move(variant));
    // Restores what the running script had; without this the rest of the script would go on with
    // lowered access.
    if (runtime)
        runtime->SetRunWithFullAccess(fullAccess);
    return m_scriptsMenu;
}

// Keeps each text once, with the oldest first. A repeated text moves to the end, so only a new one
// can push out the oldest. With a, b, c in the list, adding a gives b, c, a.
void TNAppFileUser::AddToQuickFindHistory(const Vireo::unistring& text)
{
    auto it = std::find(m_quickFindHistory.begin(), m_quickFindHistory.end(), text);
    if (it != m_quickFindHistory.end())
        m_quickFindHistory.erase(it);
    else if (m_quickFindHistory.size() >= kMaxQuickFindHistory)
        m_quickFindHistory.erase(m_quickFindHistory.begin());
    m_quickFindHistory.push_back(text);
    InvalAllWindows();
}

void TNAppFileUser::ClearQuickFindHistory()
{
    m_quickFindHistory.clear();
    InvalAllWindows();
}

void TNAppFileUser::InvalAllWindows()
{
    ForEachWindowDo([](Vireo::TNWindowModel& w) { w.RefreshWindow(); });
}

void TNAppFileUser::OnCloseRequest(int kind, const HostPackage& package)
{
    switch (kind) {
    case 48:
        // An account with the kNoIdleDisconnect access gets 0 in place of the host's number.
        m_idleTimeoutSeconds = HasAccess(Vireo::DBAccess::kNoIdleDisconnect) ? 0 : package.number;
        break;
    case 64:
        CNotifyCloseDlog::AskCloseFile(*this, package.sender, package.message);
        break;
    case 80: {
        // The loop runs over a copy, so it stays valid if the session's list changes while a
        // dialog is up. One message can ask about several files, as each one on the same host
        // connection gets its own dialog.
        std::vector<Vireo::DBFileUserPtr> users;
        GetSession().GetFileUserListCopy(users);
        for (auto& u : users)
            if (auto* user = dynamic_cast<TNAppFileUser*>(u.get()); user && SameHost(*user, *this))
                CNotifyCloseDlog::AskCloseFile(*user, package.sender, package.message);
        break;
    }
    default:
        CReceiveMsgDlg::Attention(package.message, package.sender);
        break;
    }
}

// A window whose own layout is based on the table is told of each record. One that shows the table
// only through a portal gets a single full change, because which portal rows are touched is not
// worked out here.
void TNAppFileUser::OnRecordsChanged(uint64_t table, const std::vector<uint64_t>& records)
{
    Vireo::DBSchema& schema = GetSchema();
    for (Vireo::TNWindowModel* model : GetWindows()) {
        auto* window = dynamic_cast<DSDocWindow*>(model);
        const auto& layout = model->GetLayout();
        if (!window || !layout)
            continue;
        const uint64_t alias = schema.FindTableAlias(layout->GetTableAliasKey());
        // Compares the tables behind the aliases, so that layouts based on different aliases of
        // one table all react. A layout without an alias can still match through a portal.
        if (alias && schema.GetAliasTable(alias) == table) {
            const auto& rows = model->GetRowSet();
            for (const uint64_t rid : records) {
                window->RowDataChange(rid);
                // The found set's summaries are shown anew at the window's idle pass.
                if (rows && rows->IndexOf(rid) >= 0)
                    rows->SetSummariesChanged(true);
            }
        } else if (PortalShowsTable(*layout, *model, table)) {
            window->GetConsolidator().OnAllChange();
        }
    }
}

// Shows the alert first and only then lets the base class act. The flag is shared by all files, so
// while one alert is up a disconnection of any other file returns at once without an error.
Vireo::DBError TNAppFileUser::OnDisconnect(int kind, const HostPackage& package)
{
    if (gOnDisconnectDialogUp)
        return {};
    gOnDisconnectDialogUp = true;
    auto& session = static_cast<TNAppSession&>(GetTNSession());
    // Sets the text for the alert, so it has to come before HandleError.
    session.ErrorParamText(package.message, {}, {}, {});
    session.HandleError(Vireo::DBError(kDisconnectedAlert));
    DSFileUser::OnDisconnect(kind, package);
    if (kind == kConnectionLost) {
        // One lost connection takes down each file served by it, so all of them are added to the
        // lost files and not just this one.
        std::vector<Vireo::DBFileUserPtr> users;
        session.GetFileUserListCopy(users);
        for (auto& u : users)
            if (auto* user = dynamic_cast<TNAppFileUser*>(u.get()); user && SameHost(*user, *this))
                session.AddLostFile(*user);
    }
    // Takes the session's whole list, so files lost earlier are included, and it runs for other
    // kinds of disconnection too.
    std::vector<Vireo::TNFileUser*> lost;
    for (const auto& f : session.GetLostFiles())
        lost.push_back(f.get());
    session.SetFilesCanReconnect(lost, false);
    gOnDisconnectDialogUp = false;
    return {};
}

void TNAppFileUser::OnCatalogChange(const Vireo::HBAbstractKey& key, const Vireo::HBAbstractKey& memberKey)
{
    // A change that names a single member leaves the menu as it is. Nothing is rebuilt here, so
    // many changes in a row cost one refill at the next GetScriptsMenu.
    if (key.StartsWith(Vireo::KScriptDefs) && m_scriptsMenu && memberKey == Vireo::KNull)
        SetStateFlags(kStateScriptsMenuStale);
    if (key.StartsWith(Vireo::KMenuDefs))
        if (TNCustomMenusDirector* director = TNCustomMenusDirector::Existing())
            director->InvalidateMenuBar();
    // A null key names no particular catalog, so the redraw goes through the session's visible
    // windows and not just this file's own.
    if (key == Vireo::KNull) {
        GetTNSession().ForEachVisibleWindowDo([](Vireo::TNWindowModel& w) { w.RefreshWindow(); });
    } else if (key.StartsWith(Vireo::DBCatalogKeys::kValueLists)) {
        InvalAllWindows();
        LayoutViewNeedsUpdatesInAllWindows();
    }
    if (m_userDataOpen)
        ClientUserDataDirector::Get().OnSchemaChanged(*this);
    CatalogChangeBroadcaster::GetBroadcaster().OnCatalogChange(*this, key, memberKey);
    DSFileUser::OnCatalogChange(key, memberKey);
}

void TNAppFileUser::LayoutViewNeedsUpdatesInAllWindows()
{
    TNAppSessionUI& ui = static_cast<TNAppSession&>(GetTNSession()).GetUI();
    ForEachWindowDo([&ui](Vireo::TNWindowModel& w) { ui.LayoutViewNeedsUpdate(w); });
}

// Read from the file at the first call and kept. Changes stay in memory until SaveState, and the
// object remains owned by this file user.
PageFormat* TNAppFileUser::GetPageFormat()
{
    if (!m_pageFormat) {
        Vireo::HBCharIStream stream(GetHBFile(), Vireo::KStatus + Vireo::KPageFormat);
        m_pageFormat = std::make_unique<PageFormat>(stream);
    }
    return m_pageFormat.get();
}

PrintSettings* TNAppFileUser::GetPrintSettings()
{
    if (!m_printSettings) {
        Vireo::HBCharIStream stream(GetHBFile(), Vireo::KStatus + Vireo::KPrintSettings);
        m_printSettings = std::make_unique<PrintSettings>(stream);
    }
    return m_printSettings.get();
}

void TNAppFileUser::SaveState()
{
    // A hosted file's state is the host's to keep.
    if (MayWriteBack()) {
        Vireo::HBPosition root(GetHBFile());
        // Null means that nobody asked for the page format, so there is nothing to save; an
        // unchanged one is not written either.
        if (m_pageFormat && m_pageFormat->IsModified()) {
            Vireo::HBCharOStream stream(root, Vireo::KStatus + Vireo::KPageFormat);
            m_pageFormat->Write(stream);
            // An error from closing the stream is handed to the session and the saving goes on, so
            // a failed page format does not hold up the print settings.
            if (Vireo::DBError e = stream.Close())
                GetSession().HandleError(e);
        }
        if (m_printSettings && m_printSettings->IsModified()) {
            Vireo::HBCharOStream stream(root, Vireo::KStatus + Vireo::KPrintSettings);
            m_printSettings->Write(stream);
            if (Vireo::DBError e = stream.Close())
                GetSession().HandleError(e);
        }
        if (Vireo::TNWindowModel* window = GetContextWindow())
            static_cast<TNAppSession&>(GetTNSession()).GetUI().PushWindowStateToUserModel(*window);
    }
    // Runs for remote and read-only files as well, which skip the block above.
    DSFileUser::SaveState();
}

Vireo::DBError TNAppFileUser::SetShareable(bool shareable)
{
    // A remote file cannot be shared from here, so asking for that is an error, while asking to
    // end sharing succeeds with nothing to do.
    if (IsRemote())
        return Vireo::DBError(shareable ? kHostedFileError : 0);
    bool network = IsTNNetSharingFromRegistryOn();
    // The flag is brought in line with the setting before the base class is called, so that the
    // call already finds it as it should be.
    if (network)
        ClearSharingFlags(kNoNetworkSharing);
    else
        SetSharingFlags(kNoNetworkSharing);
    Vireo::DBError error = Vireo::DBFileUser::SetShareable(shareable);
    // Reached with sharing already switched on. The code is returned to tell the caller of the
    // restriction, and sharing is not undone here.
    if (shareable && !network && !error && m_shareRestricted
        && Vireo::DBPrivilegeExtensions(GetFile(), Vireo::DBPrivilegeExtensions::kNetworkAccess)
               .AnyPrivilegeSetInList())
        return Vireo::DBError(kRestrictedSharingError);
    // Sharing cannot end while guests are connected. If the dialog succeeds, ending it is tried
    // once more and that result is returned. Otherwise sharing is switched on again, and the
    // caller gets kCancelled unless that step fails with an error of its own.
    if (!shareable && error.Code() == kGuestsConnected) {
        CForceSingleDlog guestsDialog(*this);
        if (guestsDialog.DoModalForGuests()) {
            error = Vireo::DBFileUser::SetShareable(false);
        } else {
            error = Vireo::DBFileUser::SetShareable(true);
            if (!error)
                error = Vireo::DBError(Vireo::DBErr::kCancelled);
        }
    }
    return error;
}

void TNAppFileUser::CloseAllCatalogWindows(bool keepLayoutDefinitions)
{
    if (!keepLayoutDefinitions)
        ManageLayoutsManager::TheManager().DestroyDialog(*this);
    // A copy, since closing a window may take its entry out of the map, which would make the
    // iterator of a running loop invalid.
    auto windows = m_catalogWindows;
    for (auto& [key, window] : windows) {
        if (keepLayoutDefinitions && key == Vireo::KLayoutDefs)
            continue;
        CTNNovaApp::SendCloseMessageToDialogWindow(window);
    }
}

// The options word is stored big-endian under the file's profile key.
void TNAppFileUser::ReadPreferences()
{
    // The node needs its file user before it can read.
    m_devToolNode.SetFileUser(this);
    (void)m_devToolNode.Read();
    Vireo::HBFile& f = GetHBFile();
    std::vector<uint8_t> bytes;
    // Get returns an error, so a true value means that it failed. A missing, unreadable or wrongly
    // sized value leaves the options as they were.
    if (!f.Exists(Vireo::KProfile) || f.Get(Vireo::KProfile, bytes) || bytes.size() != 2)
        return;
    // The high byte comes first: 0x12 and 0x34 give 0x1234.
    m_fileOptions = uint16_t(bytes[0] << 8 | bytes[1]);
    // The stored bit means off, so it is turned round for the member.
    m_visualSpelling = !(m_fileOptions & CDocPrefModel::kVisualSpellingOff);
}

// Written only when the options differ from the file's own (none stored
// reads as 0), so that closing a file leaves it as it was.
Vireo::DBError TNAppFileUser::SavePreferences()
{
    if (!MayWriteBack())
        return {};
    Vireo::HBFile& f = GetHBFile();
    const std::vector<uint8_t> bytes { uint8_t(m_fileOptions >> 8), uint8_t(m_fileOptions) };
    std::vector<uint8_t> stored;
    const bool exists = f.Exists(Vireo::KProfile);
    // With a stored value, the write is skipped only if it could be read and is equal, so an
    // unreadable one is written anew. Without one, it is skipped only for options of 0.
    if (exists ? !f.Get(Vireo::KProfile, stored) && stored == bytes : m_fileOptions == 0)
        return {};
    return f.Put(Vireo::KProfile, bytes);
}

void TNAppFileUser::EditPreferences()
{
    CDocPrefModel model(*this, m_spellSettings.Options(), m_fileOptions);
    // The stem drops the folder and the last extension, so a file Plan.a.b gives Plan.a in the
    // title.
    Vireo::unistring base = Vireo::unistring::FromUTF8(GetFile().GetPath().stem().string());
    CDocPrefSheet sheet(DocPrefTitle(base), &model, CDocPrefSheet::kPageSpelling, 0);
    // The sheet works on the model, so leaving with any result other than 1 drops the changes.
    if (sheet.DoModal() != 1)
        return;
    // Comes before the windows are told, so that they find the new values.
    model.WriteDirtyPrefs();
    TNAppSessionUI& ui = static_cast<TNAppSession&>(GetTNSession()).GetUI();
    ForEachWindowDo([&ui](Vireo::TNWindowModel& w) { ui.OnPreferencesChange(w); });
}

Vireo::unistring TNAppFileUser::GetAppVersion() { return XGetResString(329, 484); }

// Answers by function number and hands numbers it does not know to the base class. Most values
// taken from a window come back empty and without an error when there is no context window.
Vireo::DBError TNAppFileUser::GetValue(int32_t functionID, Vireo::DBCursor* cursor, int16_t repetition,
    Vireo::DBData& result)
{
    result = Vireo::DBData();
    auto number = [&result](double v) {
        result = Vireo::DBData::Number(v);
        return Vireo::DBError();
    };
    auto text = [&result](const Vireo::unistring& v) {
        result = Vireo::DBData::Text(v);
        return Vireo::DBError();
    };
    Vireo::TNWindowModel* window = GetContextWindow();
    // Filled only when there is a window, so a case has to test the window before it uses a field.
    TNAppSessionUI::WindowEnvironment env;
    if (window)
        static_cast<TNAppSession&>(GetTNSession()).GetUI().GetWindowEnvironment(*window, env);
    switch (functionID) {
    case 1014:
    case 1044:
        return number(0);
    case 1015:
        return window ? number(env.pageNumber) : Vireo::DBError();
    case 1018: {
        PMPrintSessionRef session;
        PMPrinter printer { std::string() };
        // Each step runs only if the one before it succeeded. Without a session, a printer or a
        // printer name, the resource text below is the answer.
        if (PMCreateSession(session) == kPMNoError && PMSessionGetCurrentPrinter(*session, printer) == kPMNoError
            && !printer.GetName().empty())
            return text(Vireo::unistring::FromUTF8(printer.GetName()));
        return text(XGetResString(329, 373));
    }
    case kNSScreenDepth:
    case kNSScreenHeight:
    case kNSScreenWidth:
        return window ? number(GetNSScreenProperty(functionID, env.window)) : Vireo::DBError();
    case 1028: {
        struct utsname name = {};
        // The release field is that of the kernel, and a failed call gives an empty text.
        return text(uname(&name) == 0 ? Vireo::unistring::FromUTF8(name.release) : Vireo::unistring());
    }
    case 1035:
        return number(GetCurrentModifierKeys());
    case 1036:
    case 1045:
        return text({});
    case 1059:
        return text(XGetResString(129, 0));
    case 1064:
    case 1065: {
        Vireo::XRect desktop;
        Get_UseableDesktopBounds(desktop, true);
        return number(functionID == 1064 ? desktop.Width() : desktop.Height());
    }
    case 1066:
    case 1067:
        if (!window)
            return {};
        // The lower number is the height here, the other way round from 1064 and 1065.
        return number(functionID == 1066 ? env.displayRect.Height() : env.displayRect.Width());
    case 1085: {
        if (!window)
            return {};
        // The zoom is a factor, so 1.25 gives "125". Rounding keeps a product just below a whole
        // number from being cut to the one beneath.
        Vireo::unistring zoom = Vireo::unistring::FromASCII(std::to_string(std::lround(env.zoom * 100)));
        if (gGenPrefs.options & 0x10)
            zoom += u'*';
        return text(zoom);
    }
    case 1091:
    case 1092: {
        // The key of the keystroke trigger whose script runs now.
        Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
        // Null without a runtime, without an active trigger or for a trigger of another type; the
        // result then stays empty.
        const auto* key = runtime ? dynamic_cast<const KeystrokeTrigger*>(runtime->GetActiveTriggerAction()) : nullptr;
        if (!key)
            return {};
        if (functionID == 1092)
            return number(key->GetModifierKeys());
        Vireo::unistring typed;
        key->GetKeystroke(typed);
        return text(typed);
    }
    case 1096:
        return window ? text(env.quickFindText) : Vireo::DBError();
    case 1113:
        // Without a window this gives a scale of 1 and not an empty value.
        return number(window ? env.screenScale : 1);
    default:
        return DSFileUser::GetValue(functionID, cursor, repetition, result);
    }
}
