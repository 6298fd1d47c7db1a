#pragma once

#include "Trellis/TNFileUser.h"

#include <cstdint>
#include <map>

class NSWindow;

// The design surface's file user over the solution model's file user:
// the smallest field sizes a layout allows. What the script and schema
// editors ask of an open file is here too; the application's file user
// answers the rest.
class DSFileUser : public Vireo::TNFileUser {
public:
    enum : uint32_t { kStateScriptsMenuStale = 0x20, kStateScriptsMenuShortcuts = 0x200,
        kStateIdleDisconnected = 0x800,
        // Opened while the check of its pages ran: damage it finds is told
        // when the session is next idle.
        kStateDamageUnreported = 0x2000 };

    DSFileUser(Vireo::TNSession& session, Vireo::DBFile* file, Vireo::HBFile* storage, uint8_t shareFlag = 0)
        : Vireo::TNFileUser(session, file, storage, shareFlag)
    {
    }
    ~DSFileUser() override = default;

    // The scripts catalog changed: the scripts menu is refilled on next use.
    void InvalidateScriptsMenu() { SetStateFlags(kStateScriptsMenuStale); }

    bool EditingScripts() const override { return m_scriptsBeingEdited != 0; }
    void BeginScriptEditing() { ++m_scriptsBeingEdited; }
    void EndScriptEditing() { if (m_scriptsBeingEdited) --m_scriptsBeingEdited; }

    bool IsCurrentlyPeerToPeerNetworked() const;

    // Windows of dialogs that show one of the file's catalogs.
    void AddCatalogWindow(const Vireo::HBAbstractKey& key, NSWindow* window) { m_catalogWindows[key] = window; }
    void RemoveCatalogWindow(const Vireo::HBAbstractKey& key) { m_catalogWindows.erase(key); }
    void DisconnectFromDialogWindow(NSWindow*) {}

    // The layouts shown in the file's windows are drawn anew.
    virtual void LayoutViewNeedsUpdatesInAllWindows() = 0;

protected:
    std::map<Vireo::HBAbstractKey, NSWindow*> m_catalogWindows;

private:
    uint32_t m_scriptsBeingEdited = 0;
};
