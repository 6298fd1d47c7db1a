/*
 * Keeps a session's windows and the file users they belong to, from opening through reordering to
 * closing. AddWindow puts a window into m_windows, which holds the counted reference, and into
 * m_shown or m_hidden, plain pointers guarded by m_orderLock; DeleteWindow takes it out again.
 * Opening runs through CreateWindowObject to AddWindow, closing through CloseWindow to
 * DeleteWindow. A change of visibility goes through RebuildWindowOrder, which sorts the two lists
 * afresh. OnIdle delivers the queued notices and gives time to the script runtime, which
 * GetScriptRuntime creates on first demand.
 */
#include "Trellis/TNSession.h"

#include <algorithm>
#include <mutex>
#include "Stratum/DBError.h"

namespace Vireo {

TNSession::TNSession(const DBAuthenticationInfo& info) : DBSession(info) {}

// DeleteWindow is used rather than CloseWindow, so no window is asked whether it may close and
// CloseWindow's triggers do not fire. Each call erases an entry, which ends the loop.
TNSession::~TNSession()
{
    // Windows go before the file users they point to.
    while (!m_windows.empty())
        DeleteWindow(*m_windows.back());
}

DBError TNSession::CreateFileUserObject(DBFile* file, HBFile* storage, DBFileUserPtr& out)
{
    IndicateNotIdle();
    out = DBFileUserPtr(new TNFileUser(*this, file, storage));
    return {};
}

DBError TNSession::FinishFileUserObject(DBFileUser& fileUser, bool newFile)
{
    if (DBError e = DBSession::FinishFileUserObject(fileUser, newFile))
        return e;
    auto* tn = dynamic_cast<TNFileUser*>(&fileUser);
    if (!tn || newFile)
        return {};
    return tn->LoadSolution();
}

DBError TNSession::CloseFileUser(DBFileUserPtr& fileUser)
{
    if (auto* tn = dynamic_cast<TNFileUser*>(fileUser.get())) {
        // Before its windows go: the state includes the current window's.
        if (!tn->HasStateFlag(TNFileUser::kStateClosing))
            tn->SaveState();
        // Set after SaveState and before the windows close, so a nested call does not save a state
        // whose windows are already going.
        tn->SetStateFlags(TNFileUser::kStateClosing);
        tn->ForEachWindowDo([&](TNWindowModel& w) { CloseWindow(w, true); });
        if (m_runtime)
            m_runtime->OnCloseFile(*tn);
    }
    return DBSession::CloseFileUser(fileUser);
}

void TNSession::CloseAllDeadFileUsers()
{
    // The loop runs over a copy, so closing a user does not disturb it. Users that may still
    // reconnect are left for ReconnectDeadFiles.
    std::vector<DBFileUserPtr> users;
    GetFileUserListCopy(users);
    for (auto& u : users) {
        auto* tn = dynamic_cast<TNFileUser*>(u.get());
        if (tn && tn->HasStateFlag(TNFileUser::kStateDisconnected) && !tn->HasStateFlag(TNFileUser::kStateCanReconnect))
            CloseFileUser(u);
    }
}

void TNSession::OnIdle(bool debuggerOnly)
{
    if (debuggerOnly)
        return;
    // Notices come after messages and host changes, so one posted by either goes out in this same
    // pass.
    ProcessMessages();
    ProcessHostChanges();
    ProcessNotifications();
    ForEachVisibleWindowDo([](TNWindowModel& w) { w.NotifyIdle(); });
    // m_runtime is tested directly: GetScriptRuntime would create a runtime just to tell it of
    // idle time.
    if (m_runtime)
        m_runtime->OnIdle();
}

RefCountedObjPtr<TNWindowModel> TNSession::CreateWindowObject(const TNFileUser& fileUser, const HBAbstractKey& layout,
    const unistring* name, const XRect* frame, int flags)
{
    return MakeRefCounted<TNWindowModel>(fileUser, uint32_t(layout.GetSerialKeyValue()), name, frame, flags);
}

RefCountedObjPtr<TNWindowModel> TNSession::CreateWindowObject(const TNWindowModel& source, const HBAbstractKey& layout,
    const unistring* name, const XRect* frame, int flags)
{
    return MakeRefCounted<TNWindowModel>(source, uint32_t(layout.GetSerialKeyValue()), name, frame, flags);
}

void TNSession::RestoreWindowsOrder(bool modalOnly)
{
    if (m_snapshot.empty())
        return;
    TNWindowModel *a = nullptr, *b = nullptr;
    // Each pass moves one window directly behind its predecessor from the snapshot. With snapshot
    // A, B, C and current order C, B, A, the first pass puts B behind A (C, A, B), the second puts
    // C behind B (A, B, C) and the third finds nothing. The limit of m_shown.size() passes ends
    // the loop in any case.
    for (size_t pass = 0; pass < m_shown.size() && FindWrongOrder(a, b, modalOnly); ++pass)
        OrderWindowBehind(*a, *b);
}

Error TNSession::ReconnectDeadFiles(bool)
{
    std::vector<DBFileUserPtr> users;
    GetFileUserListCopy(users);
    // A failure does not stop the loop, so the result is the last error met, not the first.
    Error result;
    for (auto& u : users) {
        auto* tn = dynamic_cast<TNFileUser*>(u.get());
        if (!tn || !tn->HasStateFlag(TNFileUser::kStateDisconnected))
            continue;
        // A hosted file whose connection was lost tries its host; one that
        // must log in again stays disconnected until it has.
        const DBHostConnection* host = tn->GetHostConnection();
        if (host && tn->GetFile().IsHosted() && !host->connected) {
            if (DBError e = ReconnectFileUser(*tn))
                result = e;
            continue;
        }
        if (tn->HasStateFlag(TNFileUser::kStateCanReconnect))
            tn->ClearStateFlags(TNFileUser::kStateDisconnected);
        else
            result = Error(DBErr::kNotEngineFile);
    }
    return result;
}

bool TNSession::ConfirmFullAccess(const DBFileUser& fileUser, unistring& accountName)
{
    if (!fileUser.HasGlobalAccess())
        return false;
    accountName = fileUser.GetAccountName();
    return true;
}

DBError TNSession::OpenWindow(TNFileUser& fileUser, uint32_t layoutKey, const unistring* name, const XRect* frame,
    int flags, TNWindowModel** out)
{
    // A layoutKey of 0 passes an empty key rather than a serial key of 0; OpenWindowLike takes 0
    // as the source window's layout instead.
    return AddWindow(
        CreateWindowObject(fileUser, layoutKey ? HBAbstractKey::Serial(layoutKey) : HBAbstractKey(), name, frame, flags), out);
}

TNWindowModel* TNSession::OpenWindow(TNFileUser& fileUser, bool hidden, bool)
{
    TNWindowModel* w = nullptr;
    if (DBError e = OpenWindow(fileUser, 0, nullptr, nullptr, hidden ? int(TNWindowModel::kFlagHidden) : 0, &w)) {
        HandleError(e);
        return nullptr;
    }
    return w;
}

DBError TNSession::OpenWindowLike(const TNWindowModel& source, uint32_t layoutKey, const unistring* name,
    const XRect* frame, int flags, TNWindowModel** out)
{
    return AddWindow(CreateWindowObject(source, HBAbstractKey::Serial(layoutKey ? layoutKey : source.GetLayoutKey()),
                         name, frame, flags),
        out);
}

DBError TNSession::AddWindow(RefCountedObjPtr<TNWindowModel> w, TNWindowModel** out)
{
    if (!w)
        return DBError(DBErr::kCancelled);
    if (Error e = w->Init())
        return e;
    w->m_id = m_nextWindowID++;
    {
        // The lock covers the lists only and is released before the triggers below: a script that
        // ends up in BringToFront takes m_orderLock again, which would deadlock if it were still
        // held.
        std::unique_lock lock(m_orderLock);
        m_windows.push_back(w);
        if (w->HasFlag(TNWindowModel::kFlagHidden)) {
            w->SetVisible(false);
            m_hidden.insert(m_hidden.begin(), w.get());
        } else {
            m_shown.insert(m_shown.begin(), w.get());
        }
    }
    w->GetFileUser().RebuildWindowList();
    OnWindowListChange();
    // A shown window opens in front of the others.
    if (!w->HasFlag(TNWindowModel::kFlagHidden))
        w->FireWindowTrigger(ScriptTrigger::kOnWindowActivate);
    if (out)
        *out = w.get();
    return {};
}

// Returns false only when the window refuses through OnCloseWindow, which force skips. Once
// kStateClosing is set, a further call does not fire the close triggers again.
bool TNSession::CloseWindow(TNWindowModel& window, bool force)
{
    if (!force && !window.OnCloseWindow())
        return false;
    if (!window.HasStateFlag(TNWindowModel::kStateClosing)) {
        // The file's close triggers run while the window is still there;
        // a script that closes the window itself leaves nothing to do.
        RefCountedObjPtr<TNWindowModel> keep(&window);
        window.FireWindowTrigger(ScriptTrigger::kOnWindowClose, true);
        // Looked up after the window's own close trigger, as that script may have opened or closed
        // other windows. The file-close trigger fires only if this is the file's last one.
        const auto& mine = window.GetFileUser().GetWindows();
        if (mine.size() == 1 && mine.front() == &window)
            window.FireWindowTrigger(ScriptTrigger::kOnFileClose, true);
        if (std::find(m_windows.begin(), m_windows.end(), keep) == m_windows.end())
            return true;
    }
    window.SetStateFlag(TNWindowModel::kStateClosing, true);
    if (auto* child = window.GetCardChild())
        CloseWindow(*child, true);
    window.GetDataEntryModel().CommitRecord();
    DeleteWindow(window);
    return true;
}

void TNSession::RemoveFromOrder(TNWindowModel& w)
{
    // These lists hold plain pointers, so each must drop the window before m_windows gives up its
    // reference; an entry left in m_snapshot would dangle in FindWrongOrder.
    std::unique_lock lock(m_orderLock);
    std::erase(m_shown, &w);
    std::erase(m_hidden, &w);
    std::erase(m_snapshot, &w);
    if (w.HasStateFlag(TNWindowModel::kStateMinimized) && m_minimized > 0)
        --m_minimized;
}

void TNSession::DeleteWindow(TNWindowModel& window)
{
    // Keeps the window alive past the erase from m_windows, since ForgetWindow and GetFileUser
    // still need it. A window no longer listed is left alone, so a second call does nothing.
    RefCountedObjPtr<TNWindowModel> keep(&window);
    auto it = std::find(m_windows.begin(), m_windows.end(), keep);
    if (it == m_windows.end())
        return;
    window.OnReallyClosingWindow();
    OnReallyClosingWindow(window);
    // Read before RemoveFromOrder changes the front: the next window is activated only when the
    // front one goes.
    const bool wasFront = !m_shown.empty() && m_shown.front() == &window;
    RemoveFromOrder(window);
    m_windows.erase(it);
    // What was queued for the window has no window to run in.
    if (ScriptRuntimeBase* runtime = GetScriptRuntime())
        runtime->ForgetWindow(window);
    window.GetFileUser().RebuildWindowList();
    OnWindowListChange();
    if (wasFront && !m_shown.empty())
        m_shown.front()->FireWindowTrigger(ScriptTrigger::kOnWindowActivate);
}

TNWindowModel* TNSession::GetWindowByName(const unistring& name) const
{
    for (const auto& w : m_windows)
        if (w->GetWindowName() == name)
            return w.get();
    return nullptr;
}

TNWindowModel* TNSession::FindWindowByID(uint32_t id) const
{
    for (const auto& w : m_windows)
        if (w->GetWindowID() == id)
            return w.get();
    return nullptr;
}

int TNSession::GetModalDocWndCount() const
{
    return int(std::count_if(m_windows.begin(), m_windows.end(),
        [](const auto& w) { return w->HasFlag(TNWindowModel::kFlagModal); }));
}

TNWindowModel* TNSession::GetLastModalDocWnd() const
{
    // m_windows grows at its end, so the reverse walk finds the modal window opened last, whatever
    // its place in the front-to-back order.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        if ((*it)->HasFlag(TNWindowModel::kFlagModal))
            return it->get();
    return nullptr;
}

void TNSession::BringToFront(TNWindowModel& w)
{
    bool moved = false;
    {
        std::unique_lock lock(m_orderLock);
        auto it = std::find(m_shown.begin(), m_shown.end(), &w);
        if (it == m_shown.end())
            return;
        moved = it != m_shown.begin();
        // Moves the one window forward and keeps the rest in order: A, B, C with C chosen becomes
        // C, A, B. A window already in front gets no activate trigger.
        std::rotate(m_shown.begin(), it, it + 1);
    }
    w.GetFileUser().RebuildWindowList();
    if (moved)
        w.FireWindowTrigger(ScriptTrigger::kOnWindowActivate);
}

void TNSession::OrderWindowBehind(TNWindowModel& w, TNWindowModel& front)
{
    if (&w == &front)
        return;
    {
        std::unique_lock lock(m_orderLock);
        auto it = std::find(m_shown.begin(), m_shown.end(), &w);
        if (it == m_shown.end() || std::find(m_shown.begin(), m_shown.end(), &front) == m_shown.end())
            return;
        m_shown.erase(it);
        // The erase shifts positions and invalidates iterators, so front is looked up again before
        // w goes in directly behind it.
        m_shown.insert(std::find(m_shown.begin(), m_shown.end(), &front) + 1, &w);
    }
    w.GetFileUser().RebuildWindowList();
}

void TNSession::SetWindowVisible(TNWindowModel& w, bool visible)
{
    if (w.IsVisible() == visible)
        return;
    w.SetVisible(visible);
    RebuildWindowOrder();
}

void TNSession::SetWindowMinimized(TNWindowModel& w, bool minimized)
{
    if (w.HasStateFlag(TNWindowModel::kStateMinimized) == minimized)
        return;
    w.SetStateFlag(TNWindowModel::kStateMinimized, minimized);
    RebuildWindowOrder();
}

// Refills both lists from each window's IsVisible, so the flag must be changed before the call.
// Shown A, B and hidden C, D, with B just hidden and C just made visible, become shown C, A and
// hidden B, D.
void TNSession::RebuildWindowOrder()
{
    {
        std::unique_lock lock(m_orderLock);
        // Shown windows keep their order; windows coming into view go to the front.
        std::vector<TNWindowModel*> shown, hidden;
        for (auto* w : m_hidden)
            if (w->IsVisible())
                shown.push_back(w);
        for (auto* w : m_shown)
            (w->IsVisible() ? shown : hidden).push_back(w);
        for (auto* w : m_hidden)
            if (!w->IsVisible())
                hidden.push_back(w);
        m_shown = std::move(shown);
        m_hidden = std::move(hidden);
        // Minimized windows stay in m_shown, so the count is taken afresh from there.
        m_minimized = int(std::count_if(m_shown.begin(), m_shown.end(),
            [](auto* w) { return w->HasStateFlag(TNWindowModel::kStateMinimized); }));
    }
    std::vector<DBFileUserPtr> users;
    GetFileUserListCopy(users);
    for (auto& u : users)
        if (auto* tn = dynamic_cast<TNFileUser*>(u.get()))
            tn->RebuildWindowList();
    OnWindowListChange();
}

void TNSession::TakeWindowsOrderSnapshot()
{
    std::unique_lock lock(m_orderLock);
    m_snapshot = m_shown;
}

bool TNSession::FindWrongOrder(TNWindowModel*& a, TNWindowModel*& b, bool modalOnly) const
{
    std::shared_lock lock(m_orderLock);
    auto pos = [&](TNWindowModel* w) -> long {
        auto it = std::find(m_shown.begin(), m_shown.end(), w);
        return it == m_shown.end() ? -1 : long(it - m_shown.begin());
    };
    // Windows of the snapshot still shown, front to back as they were.
    std::vector<TNWindowModel*> kept;
    for (auto* w : m_snapshot)
        if (pos(w) >= 0 && (!modalOnly || w->HasFlag(TNWindowModel::kFlagModal)))
            kept.push_back(w);
    // Comparing neighbours is enough: if each kept window lies behind the one before it, the whole
    // order is right. For a wrong pair, a is the window to be moved behind b.
    for (size_t i = 0; i + 1 < kept.size(); ++i) {
        if (pos(kept[i + 1]) < pos(kept[i])) {
            a = kept[i + 1];
            b = kept[i];
            return true;
        }
    }
    return false;
}

void TNSession::ForEachVisibleWindowDo(const std::function<void(TNWindowModel&)>& fn) const
{
    // Counted references are collected under the lock and used after it: fn may reorder or close
    // windows, and one closed by an earlier call still exists when its turn comes.
    std::vector<RefCountedObjPtr<TNWindowModel>> visible;
    {
        std::shared_lock lock(m_orderLock);
        for (auto* w : m_shown)
            if (w->IsVisible() && !w->HasStateFlag(TNWindowModel::kStateMinimized))
                visible.emplace_back(w);
    }
    for (auto& w : visible)
        fn(*w);
}

void TNSession::SetFilesCanReconnect(const std::vector<TNFileUser*>& files, bool can)
{
    for (auto* f : files)
        can ? f->SetStateFlags(TNFileUser::kStateCanReconnect) : f->ClearStateFlags(TNFileUser::kStateCanReconnect);
}

void TNSession::PostNotification(TNFileUser* file, Notice notice, uint64_t rid)
{
    // The same notice for the same file is sent once per pass.
    for (const auto& p : m_notices)
        if (p.file.get() == file && p.notice == notice && p.rid == rid)
            return;
    m_notices.push_back({ RefCountedObjPtr<TNFileUser>(file), notice, rid });
}

void TNSession::ProcessNotifications()
{
    // The queue is taken over before delivery, so a notice posted by a handler waits for the next
    // pass and cannot extend this loop.
    auto pending = std::move(m_notices);
    m_notices.clear();
    for (const auto& p : pending) {
        // Targets are copied first because a handler may open or close windows and so alter
        // m_windows during the walk. A notice without a file goes to every window.
        std::vector<RefCountedObjPtr<TNWindowModel>> targets;
        for (const auto& w : m_windows)
            if (!p.file || &w->GetFileUser() == p.file.get())
                targets.push_back(w);
        for (auto& w : targets) {
            switch (p.notice) {
            case kLayoutListChanged: w->NotifyLayoutListChange(); break;
            case kThemeChanged: w->NotifyThemeChange(); break;
            case kDataChanged: w->NotifyDataChange(p.rid); break;
            case kPreferencesChanged: w->OnPreferencesChange(); break;
            }
        }
    }
}

ScriptRuntimeBase* TNSession::GetScriptRuntime()
{
    if (!m_runtime)
        m_runtime = CreateScriptRuntime();
    return m_runtime.get();
}

std::unique_ptr<ScriptRuntimeBase> TNSession::CreateScriptRuntime()
{
    return std::make_unique<ScriptRuntimeBase>(*this);
}

}
