#pragma once

#include "Plinth/Geometry.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Trellis/TNRowSet.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/ScriptTriggerList.h"

#include <functional>
#include <memory>
#include <vector>
#include "Stratum/DBError.h"

namespace Vireo {

class ScriptRuntimeBase;
class TNThemeCatalog;
class TNSession;
class TNWindowModel;

// An open file as the solution model sees it: the engine's file user with
// the layouts, scripts and menus stored in the file, and its windows.
class TNFileUser : public DBFileUser {
public:
    enum StateFlags : uint32_t { kStateDisconnected = 0x1, kStateCanReconnect = 0x2, kStateClosing = 0x4,
        kStateSolutionChanged = 0x8, kStateEditingScripts = 0x10,
        // The file's data formats differ from the system's.
        kStateForeignFormats = 0x1000 };

    TNFileUser(TNSession& session, DBFile* file, HBFile* storage, uint8_t shareFlag = 0);
    ~TNFileUser() override;

    TNSession& GetTNSession() const { return m_session; }

    uint32_t GetStateFlags() const { return m_state; }
    bool HasStateFlag(uint32_t f) const { return (m_state & f) != 0; }
    void SetStateFlags(uint32_t f) { m_state |= f; }
    void ClearStateFlags(uint32_t f) { m_state &= ~f; }

    TNLayoutCatalog& GetLayoutCatalog() { return m_layouts; }
    TNScriptCatalog& GetScriptCatalog() { return m_scripts; }
    TNCustomMenuCatalog& GetMenuCatalog() { return m_menus; }
    TNCustomMenuSetCatalog& GetMenuSetCatalog() { return m_menuSets; }
    // Stored in the file's catalogues as the engine's own are.
    TNThemeCatalog& GetThemeCatalog();
    // The triggers of the file's windows, stored with the solution.
    ScriptTriggerList& GetWindowTriggers() { return m_windowTriggers; }
    ScriptRuntimeBase* GetScriptRuntime() const;
    // The menu set the file's windows show unless they have their own: the
    // one installed for the open file, else the file's default.
    uint32_t GetDefaultMenuSetKey() const;
    void SetCurrentMenuSetKey(uint32_t key) { m_currentMenuSet = key; }

    // Reads the layouts, scripts and menus from the file (a file without
    // them has none); error 805 when what is stored is damaged.
    Error LoadSolution();
    // Writes them back in one savepoint.
    Error SaveSolution();

    // The records a window of a layout shows: all records of the layout's
    // table; a layout without a table shows none.
    virtual Error CreateRowSet(const TNLayout& layout, RefCountedObjPtr<TNRowSet>& out);

    // Windows of this file, front to back as the session orders them.
    void ForEachWindowDo(const std::function<void(TNWindowModel&)>& fn) const;
    const std::vector<TNWindowModel*>& GetWindows() const { return m_windows; }
    // Tells every window of the file that a record of the table (base
    // table id; rid 0 for several) was written.
    void NotifyRecordChange(uint64_t table, uint64_t rid) const;
    // Keeps the records being edited in every window of the file (before a
    // schema change); the first error, after trying every window.
    Error CommitAllWindows();
    // The front window of the file, or null.
    TNWindowModel* GetContextWindow() const { return m_windows.empty() ? nullptr : m_windows.front(); }
    // The front visible window, else the front one; null when none.
    TNWindowModel* GetDefaultWindow() const;
    void RebuildWindowList();
    // Closes every window of the file; false when one refused.
    bool CloseAllWindows(bool force = false);
    // The layout opened in a new window: the first visible one.
    uint32_t GetDefaultLayoutKey() const;

    void Disconnect(bool closeWindows, const unistring& message, bool quiet);
    // Bounds of a named object on the window's layout; false when absent.
    bool GetLayoutObjectCoords(int attribute, const unistring& object, XRect& rect, int& result) const;

    // Callbacks.
    virtual Error GetLayoutObjectAttribute(int, const unistring&, unistring&) { return Error(DBErr::kUnsupported); }
    // A catalog changed (key the catalog or KNull for the whole file,
    // memberKey the member or KNull for the catalog as a whole).
    void OnCatalogChange(const HBAbstractKey& key, const HBAbstractKey& memberKey) override;
    // A request from the host of the file (kind 48 idle time-out, 64 close
    // this file, 80 close every file of the host, others a message).
    virtual void OnCloseRequest(int kind, const DBHostPackage& package);
    // The host disconnected the file (kind 112: its connection was lost).
    DBError OnDisconnect(int kind, const DBHostPackage& package) override;
    void OnReconnect() override;
    // Stores the file's state before it closes.
    virtual void SaveState() {}
    virtual bool EditingScripts() const { return HasStateFlag(kStateEditingScripts); }
    virtual int16_t GetMinFieldSize() const { return 4; }
    virtual int16_t GetMinFieldHeight() const { return 8; }
    virtual int16_t FontHeight(int16_t size) const { return int16_t(size + size / 4); }
    virtual void FontAscentDescent(int16_t size, int16_t& ascent, int16_t& descent) const
    {
        ascent = int16_t(size - size / 5);
        descent = int16_t(size / 5);
    }

private:
    friend class TNSession;
    TNSession& m_session;
    uint32_t m_state = 0;
    TNLayoutCatalog m_layouts;
    TNScriptCatalog m_scripts;
    TNCustomMenuCatalog m_menus;
    TNCustomMenuSetCatalog m_menuSets;
    std::unique_ptr<TNThemeCatalog> m_themes;
    ScriptTriggerList m_windowTriggers;
    // 0 until a set is installed for the open file.
    uint32_t m_currentMenuSet = 0;
    std::vector<TNWindowModel*> m_windows;
};

using TNFileUserPtr = RefCountedObjPtr<TNFileUser>;

}
