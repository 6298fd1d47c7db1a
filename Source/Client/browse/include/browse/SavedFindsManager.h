#pragma once

#include "app/ClientUserDataObjectManagerBase.h"
#include "browse/SavedFindObject.h"

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Stratum/DBError.h"
#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/HBAbstractKey.h"
#include "Plinth/CommandIds.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class SavedFindsSorter;
class TNUserAccount;
namespace Vireo {
class DBFileUser;
class TNWindowModel;
}

// The current user's saved finds of one open file: read from the account
// at open and login, offered in the finds menu and performed from it, and
// the window's find saved under a generated name. And the names and
// descriptions of finds, made from their requests.
class SavedFindsManager : public ClientUserDataObjectManagerBase {
public:
    static constexpr uint32_t kGroup = 0x800D0000u;
    static constexpr size_t kMaxMenuItems = 250;
    static constexpr unsigned short kOptionKeyCode = 58;
    using List = std::vector<std::unique_ptr<SavedFindObject>>;

    SavedFindsManager();
    ~SavedFindsManager() override;
    SavedFindsManager(const SavedFindsManager&) = delete;
    SavedFindsManager& operator=(const SavedFindsManager&) = delete;

    void OnFileOpened(TNAppFileUser& file) override;
    void OnFileClosed(TNAppFileUser& file) override;
    void OnLayoutSwitch(TNDocWindow*) override { ClearListsForFile(); }
    void OnUserLogin(TNDocWindow*) override;
    void OnSchemaChanged(const TNAppFileUser&) override;
    void OnFindPerformed(Vireo::TNWindowModel&) override {}
    bool InterestedInThisCommand(uint32_t id) const override;
    bool UpdateThisCommand(Vireo::TNWindowModel* window, uint32_t id) override;
    void HandleThisCommand(Vireo::TNWindowModel* window, uint32_t id) override;
    void UpdateIndexedCommands(Vireo::TNWindowModel* window, CMacCmdUI& ui) override;
    bool UserDataListHasChanged(Vireo::TNWindowModel*) const override { return true; }
    // Save Current Find and Edit Saved Finds, the header, then the finds
    // that fit the window's layout in the user's sort order; without any,
    // the "none" item.
    bool AddItemsToUIList(Vireo::TNWindowModel* window, CMacMenuBase* menu) override;

    void ReloadSavedFindsFromDisk(TNAppFileUser& file);
    // Stores the window's find requests as a new saved find of the current
    // user: named in the add dialog, or at once under a generated name; a
    // storage error undoes the save and is answered, a Cancel is none.
    Vireo::Error OnSaveAFind(Vireo::TNWindowModel& window, bool showDialog);
    Vireo::Error DoAddDialog(Vireo::TNWindowModel& window);
    // The window's find requests stored under the open account as a new
    // saved find of the current user, named from the requests, and counted.
    Vireo::DBError StoreNewFind(Vireo::TNWindowModel& window, TNUserAccount& account, SavedFindObject& find);
    // Performs the saved find in the window (or, when not perform, makes
    // its requests the window's find requests).
    Vireo::Error DoCommand(Vireo::TNWindowModel& window, int64_t id, bool perform);
    void ClearListsForFile();
    int RetrieveIdxFromID(int64_t id) const;

    const List& GetObjectList() const { return m_list; }
    List& EditObjectList() { return m_list; }
    void RemoveObject(size_t index);
    // The order the menu lists the finds in (object indexes).
    const std::vector<uint32_t>& GetOrder() const { return m_order; }
    // The sort kind and, for the custom kind, the custom order.
    void SetSortKind(uint32_t kind, const std::vector<uint32_t>* custom);
    // The custom order's keys.
    std::vector<Vireo::HBAbstractKey> CustomOrderKeys() const;
    // The rows of the finds in a sort kind, by the sorter (which keeps the
    // custom order).
    void SortRows(SavedFindsSorter& sorter, uint32_t kind, bool ascending, std::vector<uint32_t>& rows) const;
    void UpdateCustomOrder(SavedFindsSorter& sorter, const std::vector<uint32_t>& order) const;
    // Drops index from an order of objects; the indexes above it move down.
    static void EraseIndex(std::vector<uint32_t>& order, uint32_t index);
    // The manage dialog; OK keeps what it stored and the order chosen,
    // Cancel reads the finds again.
    void DoManageDialog(Vireo::TNWindowModel& window);
    const std::vector<int64_t>& GetMenuIDs() const { return m_menuIDs; }
    uint32_t GetSortKind() const { return m_sortKind; }

    // The table occurrence of the window's layout; 0 when it has none.
    static uint64_t LayoutAliasOf(Vireo::TNWindowModel& window);
    // The window may take find requests: in find mode, or in browse mode
    // when its menu bar offers find mode.
    static bool FindRequestsAllowed(Vireo::TNWindowModel* window);
    // The group's items enabled by FindRequestsAllowed, none marked.
    static void EnableFindsGroup(Vireo::TNWindowModel* window, CMacCmdUI& ui);
    // Whether a find with these table occurrences fits the window's layout
    // and its account may read the values.
    static bool RequestIsRelevant(Vireo::TNWindowModel& window, const ClientUserDataObject::DisplayFilter* filter);

    // String list and indexes of the words and the fallback name.
    static constexpr int16_t kStrings = 329;
    static constexpr int16_t kUntitledFind = 2713;
    static constexpr int16_t kCriterionWord = 2731;
    static constexpr int16_t kRequestWord = 2732;
    static constexpr int16_t kOmitWord = 2733;
    static constexpr int32_t kNameLength = 32;

    // The requests' values joined by the resource words, requests
    // separated by semicolons; detailed adds each field's name and brackets
    // and upper-cases the words. A criterion the user may not read shows
    // the access error's text alone. The requests are on fields of the table
    // occurrence alias. max above 0 cuts the text to that many graphemes.
    static void GenerateTextFromRequestSet(Vireo::DBFileUser& user, uint64_t alias, const Vireo::DBRequestCursor* set,
        Vireo::unistring& text, bool detailed, int32_t max);
    // The brief text cut at 32 graphemes, or the untitled name when empty.
    static void GenerateNameFor(Vireo::DBFileUser& user, uint64_t alias, const Vireo::DBRequestCursor* set,
        Vireo::unistring& name);
    // "Occurrence::Field[repetition]"; a repetition past the field's own
    // shows "[?]". Only the access error's text when the user may not read it.
    static Vireo::unistring GetFieldName(Vireo::DBFileUser& user, const Vireo::DBFieldSpec& spec, bool withTable);
    // A criterion's field in a list of the requests made on alias: a field
    // of a related occurrence is named with its occurrence.
    static Vireo::unistring GetCriterionFieldName(Vireo::DBFileUser& user, uint64_t alias,
        const Vireo::DBFindRequest::Criterion& criterion);
    // The table occurrences the requests refer to (alias for criteria on its own).
    static void GenerateFilterDescription(uint64_t alias, const Vireo::DBRequestCursor* set,
        std::set<Vireo::HBSerialKey<5>>& filter);
    // A find fits a layout when one of its occurrences is one of the
    // layout's or related to it; an empty set on either side never fits.
    static bool FilterDescriptionMatches(Vireo::DBFileUser& user, const std::set<Vireo::HBSerialKey<5>>& layoutSet,
        const std::set<Vireo::HBSerialKey<5>>& findSet);
    // Why the user may not read the fields (none when they may).
    static Vireo::DBError AccessError(Vireo::DBFileUser& user);
    // Why the user may not read this field: the file's records or the
    // field itself (none when they may).
    static Vireo::DBError AccessError(Vireo::DBFileUser& user, const Vireo::DBFieldSpec& spec);
    // Whether the user may read every field the requests on alias name.
    static bool MayReadEveryField(Vireo::DBFileUser& user, uint64_t alias, const Vireo::DBRequestCursor& set);

private:
    // With custom, the order read becomes the sorter's custom order;
    // otherwise the order becomes the list sorted by the sort kind.
    void SortList(bool custom);

    List m_list;
    // As stored for the user: by name, stored order or custom order.
    uint32_t m_sortKind;
    std::vector<uint32_t> m_order;
    std::unique_ptr<SavedFindsSorter> m_sorter;
    const Vireo::TNWindowModel* m_menuWindow = nullptr;
    std::vector<int64_t> m_menuIDs;
    // The account's finds changed under the list (a schema change, a
    // login): read again before the next menu.
    bool m_reloadNeeded = false;
    // A dialog of the manager runs: catalogue changes wait.
    int m_busy = 0;
    // The account and user whose finds the list holds.
    Vireo::HBAbstractKey m_loadedFor;
};
