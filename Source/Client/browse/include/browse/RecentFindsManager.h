#pragma once

#include "app/ClientUserDataObjectManagerBase.h"
#include "browse/RecentFindObject.h"
#include "Plinth/unistring.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/HBPosition.h"
#include "Plinth/Error.h"
#include "Plinth/CommandIds.h"

#include <memory>
#include <vector>

// The file's most recent finds, shared by all its users: kept while the
// file is open in its status store, written back into the file at close.
class RecentFindsManager : public ClientUserDataObjectManagerBase {
public:
    static constexpr size_t kMaxRecents = 24;
    static constexpr size_t kMaxMenuItems = 10;
    static constexpr uint32_t kGroup = 0x800C0000u;
    using List = std::vector<std::unique_ptr<RecentFindObject>>;

    RecentFindsManager() = default;
    // A deep copy of the list (for editing it); no menu.
    RecentFindsManager(const RecentFindsManager& o);
    RecentFindsManager& operator=(const RecentFindsManager&) = delete;
    ~RecentFindsManager() override = default;

    void OnFileOpened(TNAppFileUser& file) override;
    void OnFileClosed(TNAppFileUser& file) override;
    void OnLayoutSwitch(TNDocWindow*) override { ClearListsForFile(false); }
    void OnUserLogin(TNDocWindow*) override { ClearListsForFile(false); }
    void OnSchemaChanged(const TNAppFileUser&) override { ClearListsForFile(false); }
    void OnFindPerformed(Vireo::TNWindowModel& window) override { OnSaveARecent(window, nullptr); }
    bool InterestedInThisCommand(uint32_t id) const override;
    bool UpdateThisCommand(Vireo::TNWindowModel* window, uint32_t id) override;
    void HandleThisCommand(Vireo::TNWindowModel* window, uint32_t id) override;
    void UpdateIndexedCommands(Vireo::TNWindowModel* window, CMacCmdUI& ui) override;
    // Only before the first menu or for another window.
    bool UserDataListHasChanged(Vireo::TNWindowModel* window) const override
    {
        return !m_menuWindow || window != m_menuWindow;
    }
    // The header, the ten newest finds the window's account can read and
    // that fit its layout (newest first), then the clear item; without
    // any, the "none" item.
    bool AddItemsToUIList(Vireo::TNWindowModel* window, CMacMenuBase* menu) override;

    // Remembers the window's find requests: an equal recent (with the same
    // given name, or none) becomes the most recent, else a new one is
    // stored and the oldest past 24 are dropped.
    void OnSaveARecent(Vireo::TNWindowModel& window, const Vireo::unistring* name);
    // The requests of the recent with this id, on their table occurrence;
    // name gets the recent's given name, if it has one.
    bool RetrieveRecentFromID(int64_t id, TNAppFileUser& file, Vireo::DBRequestCursor& requests, uint64_t& alias,
        Vireo::unistring& name) const;
    // The find's stored requests, on their table occurrence.
    static bool RetrieveRecent(const RecentFindObject& find, TNAppFileUser& file, Vireo::DBRequestCursor& requests,
        uint64_t& alias);
    // Remembers the window's find, then shows the list's first find in the
    // add dialog; nothing of the dialog is kept.
    void DoAddDialog(Vireo::TNWindowModel& window);
    // The manage dialog over a copy of the list; OK takes the copy's list.
    void DoManageDialog(Vireo::TNWindowModel& window);
    // The list becomes a deep copy of list.
    void ReplaceObjectList(const List& list);
    // Drops the finds at these positions of the list.
    void RemoveObjects(std::vector<size_t> positions);
    // Performs the recent in the window (or, when not perform, makes its
    // requests the window's find requests).
    Vireo::Error DoCommand(Vireo::TNWindowModel& window, int64_t id, bool perform);
    // Performs the requests in the window and remembers them as a recent
    // under name (or, when not perform, makes them its find requests).
    static Vireo::Error PerformFind(Vireo::TNWindowModel& window, const Vireo::DBRequestCursor& requests, bool perform,
        const Vireo::unistring& name);
    void ClearListsForFile(bool deleteFinds);
    // Whether the window's account may see the recent and it fits the layout.
    static bool RecentIsRelevant(Vireo::TNWindowModel& window, const RecentFindObject& find);
    // Whether the file's account may read the recent's values: the file's
    // and every field its requests name.
    static bool MayReadRecent(TNAppFileUser& file, const RecentFindObject& find);
    // The recent's name and description as the file's account may read
    // them, made from its stored requests: a name the user gave stays.
    static Vireo::unistring DisplayNameFor(TNAppFileUser& file, const RecentFindObject& find);
    static Vireo::unistring DescriptionFor(TNAppFileUser& file, const RecentFindObject& find);

    const List& GetObjectList() const { return m_list; }
    const std::vector<int64_t>& GetMenuIDs() const { return m_menuIDs; }
    static Vireo::HBAbstractKey GetKeyAtRoot();
    static Vireo::HBAbstractKey GetKeyAtRecents();

private:
    bool SyncRecentObject(RecentFindObject& find, Vireo::DBRequestCursor& requests, uint64_t& alias,
        TNAppFileUser& file, bool store, const Vireo::HBAbstractKey& key);
    void UpdateObjectsNameAsStored(TNAppFileUser& file, RecentFindObject& find, const Vireo::unistring& name);
    bool IsTheSameFind(TNAppFileUser& file, const RecentFindObject& find, const Vireo::DBRequestCursor& requests,
        uint64_t alias) const;
    void MakeMostRecent(size_t index);
    void TrimRecentsList();
    bool StillUsedAsRecent(const Vireo::HBAbstractKey& key) const;

    List m_list;
    // Stored recents that could not be read: kept in the file, never offered.
    std::vector<Vireo::HBAbstractKey> m_unreadable;
    const Vireo::TNWindowModel* m_menuWindow = nullptr;
    std::vector<int64_t> m_menuIDs;
    // The list differs from what the file holds.
    bool m_changed = false;
};
