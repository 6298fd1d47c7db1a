#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <map>
#include <vector>

class CMacCmdUI;
class ClientUserDataDirectorCallback;
class ClientUserDataObjectManagerBase;
class TNAppFileUser;
class TNDocWindow;
class XMenu;
namespace Vireo {
class TNWindowModel;
}

// The program's one way to the saved and recent finds: it passes each
// event to the two managers of the file concerned, answers and performs
// their commands, and keeps the finds menu that the menu bar and the
// status toolbar copy into their own menus.
class ClientUserDataDirector {
public:
    using CUDManagerID = uint32_t;
    static constexpr CUDManagerID kSavedFinds = 0;
    static constexpr CUDManagerID kRecentFinds = 1;
    static constexpr short kFindsMenuID = 1052;
    // The command of an item past the end of a menu's command list.
    static constexpr uint32_t kCmdBeyondList = 0xD400;

    // The application's director, made on first use; Kill ends it with
    // its finds menu at the program's exit.
    static ClientUserDataDirector& Get();
    static void Kill();

    ClientUserDataDirector() = default;
    ~ClientUserDataDirector();
    ClientUserDataDirector(const ClientUserDataDirector&) = delete;
    ClientUserDataDirector& operator=(const ClientUserDataDirector&) = delete;

    // Recent finds first, then saved finds; the first open makes the finds menu.
    void OnFileOpened(TNAppFileUser& file);
    void OnFileClosed(TNAppFileUser& file);
    void OnLayoutSwitch(TNDocWindow* window);
    void OnUserLogin(TNDocWindow* window);
    void OnSchemaChanged(const TNAppFileUser& file);
    void OnFindPerformed(Vireo::TNWindowModel& window);

    // Whether the window's finds command is enabled; false without a window.
    bool UpdateThisCommand(Vireo::TNWindowModel* window, uint32_t id);
    // The group of the command UI's command, by the first manager that owns it.
    void UpdateIndexedCommands(Vireo::TNWindowModel* window, CMacCmdUI& ui);
    void HandleThisCommand(Vireo::TNWindowModel* window, uint32_t id);

    // The finds menu, rebuilt for the window when it stands for another
    // window or its lists changed: the saved finds items, then the recent ones.
    XMenu* GetFindsUserDataMenu(Vireo::TNWindowModel* window);
    // Appends a copy of the finds menu's items for the window to menu
    // (emptied first when the finds menu is rebuilt and clearFirst); a
    // copy of an unchanged menu gets the items' enabled states.
    void AddFindsUserDataItems(Vireo::TNWindowModel* window, XMenu* menu, bool clearFirst);
    // Enables or disables every item of menu by its command.
    void UpdateEnablement(Vireo::TNWindowModel* window, XMenu* menu);

    void AddListener(CUDManagerID id, ClientUserDataDirectorCallback* listener);
    void RemoveListener(CUDManagerID id, ClientUserDataDirectorCallback* listener);
    void NotifyListenersDataListsChanged(const CUDManagerID& id);

    // Folds bytes into id: the low half one shift-and-xor hash, the high
    // half another, both going on from id's current value.
    static void GenerateMessageDigest(int64_t& id, const uint8_t* bytes, uint32_t length);
    // The same over the text's UTF-16 code units, low byte first.
    static void GenerateMessageDigest(int64_t& id, const Vireo::unistring& text);

    XMenu* GetFindsMenu() const { return m_findsMenu; }
    const Vireo::TNWindowModel* GetMenuWindow() const { return m_menuWindow; }

private:
    bool SavedFindsMenuWillRebuild(Vireo::TNWindowModel* window);
    bool ClearMenuIfRebuilding(Vireo::TNWindowModel* window, XMenu* menu);

    XMenu* m_findsMenu = nullptr;
    const Vireo::TNWindowModel* m_menuWindow = nullptr;
    std::map<CUDManagerID, std::vector<ClientUserDataDirectorCallback*>> m_listeners;
};
