#pragma once

#include "Plinth/Geometry.h"
#include "Stratum/DBSession.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

#include <functional>
#include <memory>
#include <shared_mutex>
#include <vector>

namespace Vireo {

// The solution model's session: the engine session with the windows of
// every open file, their order, and the script runtime.
class TNSession : public DBSession {
public:
    // Notices queued for the next ProcessNotifications.
    enum Notice : int { kLayoutListChanged = 1, kThemeChanged = 2, kDataChanged = 3, kPreferencesChanged = 4 };

    explicit TNSession(const DBAuthenticationInfo& info = DBAuthenticationInfo::sEmptyInfo);
    ~TNSession() override;

    // Engine callbacks.
    DBError CreateFileUserObject(DBFile* file, HBFile* storage, DBFileUserPtr& out) override;
    // Loads the file's solution; error 0 before the application's own steps.
    DBError FinishFileUserObject(DBFileUser& fileUser, bool newFile) override;
    DBError CloseFileUser(DBFileUserPtr& fileUser) override;
    void CloseAllDeadFileUsers() override;
    void OnIdle(bool debuggerOnly) override;

    // Windows.
    // Opens a window on a layout of the file (0: its default layout).
    DBError OpenWindow(TNFileUser& fileUser, uint32_t layoutKey, const unistring* name, const XRect* frame, int flags,
        TNWindowModel** out = nullptr);
    // Opens the file's default window (hidden or shown); null when it could
    // not, after reporting the error through HandleError.
    TNWindowModel* OpenWindow(TNFileUser& fileUser, bool hidden, bool activate);
    // Opens a window like source (its file, mode, view and found set).
    DBError OpenWindowLike(const TNWindowModel& source, uint32_t layoutKey, const unistring* name, const XRect* frame,
        int flags, TNWindowModel** out = nullptr);
    // Asks the window, then deletes it; false when it refused.
    virtual bool CloseWindow(TNWindowModel& window, bool force = false);
    virtual void DeleteWindow(TNWindowModel& window);
    // Layout keys are the layout's serial key; a null key is the file's default layout.
    virtual RefCountedObjPtr<TNWindowModel> CreateWindowObject(const TNFileUser& fileUser, const HBAbstractKey& layout,
        const unistring* name, const XRect* frame, int flags);
    virtual RefCountedObjPtr<TNWindowModel> CreateWindowObject(const TNWindowModel& source, const HBAbstractKey& layout,
        const unistring* name, const XRect* frame, int flags);
    virtual void OnWindowListChange() {}
    // Puts the shown windows back in the snapshot's order, one move at a
    // time, at most as many moves as there are shown windows.
    virtual void RestoreWindowsOrder(bool modalOnly);
    // Lost connections: true when the files could be reconnected.
    bool HandleReconnect() override { return ReconnectDeadFiles(false) == 0; }
    // Reconnects the files that may reconnect (clearing their disconnected
    // state); hosted files whose connection was lost try their host.
    virtual Error ReconnectDeadFiles(bool interactive);
    // Asks for an account with full access to the file; the base grants it
    // only to a file user that has it already.
    virtual bool ConfirmFullAccess(const DBFileUser& fileUser, unistring& accountName);
    virtual void OnReallyClosingWindow(TNWindowModel&) {}

    size_t GetWindowCount() const { return m_windows.size(); }
    TNWindowModel* GetWindowByIndex(size_t i) const { return i < m_windows.size() ? m_windows[i].get() : nullptr; }
    TNWindowModel* GetWindowByName(const unistring& name) const;
    TNWindowModel* FindWindowByID(uint32_t id) const;
    int GetModalDocWndCount() const;
    // The most recently opened modal window still open, or null.
    TNWindowModel* GetLastModalDocWnd() const;

    // Window order: the shown windows front to back, and the hidden ones.
    const std::vector<TNWindowModel*>& GetShownWindows() const { return m_shown; }
    const std::vector<TNWindowModel*>& GetHiddenWindows() const { return m_hidden; }
    int GetMinimizedCount() const { return m_minimized; }
    void BringToFront(TNWindowModel& w);
    void OrderWindowBehind(TNWindowModel& w, TNWindowModel& front);
    void SetWindowVisible(TNWindowModel& w, bool visible);
    void SetWindowMinimized(TNWindowModel& w, bool minimized);
    // Rebuilds the shown and hidden lists from the windows' states.
    void RebuildWindowOrder();
    void TakeWindowsOrderSnapshot();
    void ClearWindowsOrderSnapshot() { m_snapshot.clear(); }
    const std::vector<TNWindowModel*>& GetWindowsOrderSnapshot() const { return m_snapshot; }
    // A pair of shown windows in the opposite order to the snapshot: a
    // should be behind b. With modalOnly, only modal windows are compared.
    bool FindWrongOrder(TNWindowModel*& a, TNWindowModel*& b, bool modalOnly) const;
    void ForEachVisibleWindowDo(const std::function<void(TNWindowModel&)>& fn) const;

    // Files.
    void SetFilesCanReconnect(const std::vector<TNFileUser*>& files, bool can);
    // Sends queued notices to the windows concerned.
    void PostNotification(TNFileUser* file, Notice notice, uint64_t rid = 0);
    void ProcessNotifications();

    // The script runtime, made on first use.
    ScriptRuntimeBase* GetScriptRuntime();
    virtual std::unique_ptr<ScriptRuntimeBase> CreateScriptRuntime();

private:
    void RemoveFromOrder(TNWindowModel& w);
    DBError AddWindow(RefCountedObjPtr<TNWindowModel> w, TNWindowModel** out);
    struct Posted {
        RefCountedObjPtr<TNFileUser> file;
        Notice notice;
        uint64_t rid;
    };

    mutable std::shared_mutex m_orderLock; // the sharing lock of the order lists
    std::vector<RefCountedObjPtr<TNWindowModel>> m_windows; // in opening order
    std::vector<TNWindowModel*> m_shown;
    std::vector<TNWindowModel*> m_hidden;
    int m_minimized = 0;
    std::vector<TNWindowModel*> m_snapshot;
    std::vector<Posted> m_notices;
    std::unique_ptr<ScriptRuntimeBase> m_runtime;
    uint32_t m_nextWindowID = 1;
};

}
