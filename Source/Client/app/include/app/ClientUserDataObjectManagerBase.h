#pragma once

#include <cstdint>

class TNAppFileUser;
class TNDocWindow;
class CMacCmdUI;
class CMacMenuBase;
namespace Vireo {
class TNWindowModel;
}

// A keeper of one file's client user data (recent or saved finds): it
// hears the file's events and answers the commands it owns.
class ClientUserDataObjectManagerBase {
public:
    virtual ~ClientUserDataObjectManagerBase() = default;

    virtual void OnFileOpened(TNAppFileUser& file) = 0;
    virtual void OnFileClosed(TNAppFileUser& file) = 0;
    virtual void OnLayoutSwitch(TNDocWindow* window) = 0;
    virtual void OnUserLogin(TNDocWindow* window) = 0;
    virtual void OnSchemaChanged(const TNAppFileUser& file) = 0;
    // The window performed its find requests.
    virtual void OnFindPerformed(Vireo::TNWindowModel& window) = 0;
    virtual bool InterestedInThisCommand(uint32_t id) const = 0;
    virtual bool UpdateThisCommand(Vireo::TNWindowModel* window, uint32_t id) = 0;
    // Enables the items of the manager's indexed group.
    virtual void UpdateIndexedCommands(Vireo::TNWindowModel* window, CMacCmdUI& ui) = 0;
    virtual void HandleThisCommand(Vireo::TNWindowModel* window, uint32_t id) = 0;
    // Whether the window's menu items must be made again.
    virtual bool UserDataListHasChanged(Vireo::TNWindowModel* window) const = 0;
    // Appends the window's items; true when any item stands for data.
    virtual bool AddItemsToUIList(Vireo::TNWindowModel* window, CMacMenuBase* menu) = 0;
};
