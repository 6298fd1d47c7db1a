/*
 * Ties one open file to its session and keeps the file's layouts, scripts, menus, window triggers
 * and windows. LoadSolution and SaveSolution move the solution between the storage file and these
 * members. The window list holds plain pointers taken from the session by RebuildWindowList, and
 * the methods that act on all windows loop over a copy of it.
 */
#include "Trellis/TNFileUser.h"
#include "Trellis/TNThemeCatalog.h"

#include "Stratum/DBFile.h"
#include "Stratum/HBFile.h"
#include "Stratum/DBSchema.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNSolutionStore.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNMemoryRowSet.h"
#include "Trellis/TNSession.h"

namespace Vireo {

TNFileUser::TNFileUser(TNSession& session, DBFile* file, HBFile* storage, uint8_t shareFlag)
    : DBFileUser(session, file, storage, shareFlag), m_session(session)
{
}

TNFileUser::~TNFileUser() = default;

TNThemeCatalog& TNFileUser::GetThemeCatalog()
{
    // Created on first use and then kept, so later calls return the same catalog.
    if (!m_themes)
        m_themes = std::make_unique<TNThemeCatalog>(GetFile());
    return *m_themes;
}

ScriptRuntimeBase* TNFileUser::GetScriptRuntime() const
{
    return m_session.GetScriptRuntime();
}

Error TNFileUser::LoadSolution()
{
    // Triggers are read into a local list and stored only once the rest has loaded, so a failure
    // leaves the previous triggers in place.
    ScriptTriggerList triggers;
    if (Error e = TNSolutionStore::LoadWindowTriggers(GetHBFile(), triggers))
        return e;
    if (Error e = TNSolutionStore::Load(*this, m_layouts, m_scripts, m_menus, m_menuSets))
        return e;
    m_windowTriggers = std::move(triggers);
    return {};
}

Error TNFileUser::SaveSolution()
{
    if (Error e = TNSolutionStore::Save(*this, m_layouts, m_scripts, m_menus, m_menuSets))
        return e;
    return TNSolutionStore::SaveWindowTriggers(GetHBFile(), m_windowTriggers);
}

Error TNFileUser::CreateRowSet(const TNLayout& layout, RefCountedObjPtr<TNRowSet>& out)
{
    // A layout without a table, or with one the schema does not know, gets a row set held in
    // memory.
    uint64_t alias = layout.GetTableAliasKey().empty() ? 0 : GetSchema().FindTableAlias(layout.GetTableAliasKey());
    if (!alias) {
        out = MakeRefCounted<TNMemoryRowSet>();
        return {};
    }
    RefCountedObjPtr<TNEngineRowSet> rows;
    if (Error e = TNEngineRowSet::All(*this, alias, rows))
        return e;
    out = rows;
    return {};
}

void TNFileUser::ForEachWindowDo(const std::function<void(TNWindowModel&)>& fn) const
{
    // The callback may close windows and so alter m_windows, which would break a loop over the
    // list itself.
    auto copy = m_windows;
    for (auto* w : copy)
        fn(*w);
}

void TNFileUser::NotifyRecordChange(uint64_t table, uint64_t rid) const
{
    ForEachWindowDo([&](TNWindowModel& w) { w.NotifyRecordChange(table, rid); });
}

TNWindowModel* TNFileUser::GetDefaultWindow() const
{
    for (auto* w : m_windows)
        if (w->IsVisible())
            return w;
    return GetContextWindow();
}

// Shown windows come before hidden ones, and GetDefaultWindow picks the first visible one in this
// order.
void TNFileUser::RebuildWindowList()
{
    m_windows.clear();
    for (auto* w : m_session.GetShownWindows())
        if (&w->GetFileUser() == this)
            m_windows.push_back(w);
    for (auto* w : m_session.GetHiddenWindows())
        if (&w->GetFileUser() == this)
            m_windows.push_back(w);
}

bool TNFileUser::CloseAllWindows(bool force)
{
    bool all = true;
    // CloseWindow stands before && so that every window is asked to close even after one has
    // refused.
    ForEachWindowDo([&](TNWindowModel& w) { all = m_session.CloseWindow(w, force) && all; });
    return all;
}

// Returns the first layout in catalog order that is not hidden, or 0 if there is none.
uint32_t TNFileUser::GetDefaultLayoutKey() const
{
    for (uint32_t k : m_layouts.GetOrder().MemberKeys())
        if (!m_layouts.IsLayoutHidden(k))
            return k;
    return 0;
}

void TNFileUser::Disconnect(bool closeWindows, const unistring&, bool)
{
    // The flag is set first, so the file already counts as disconnected while its windows close.
    SetStateFlags(kStateDisconnected);
    if (closeWindows)
        CloseAllWindows(true);
}

Error TNFileUser::CommitAllWindows()
{
    Error first;
    const std::vector<TNWindowModel*> windows = m_windows;
    // A failed commit does not stop the others; only the first error is returned.
    for (TNWindowModel* window : windows)
        if (Error e = window->GetDataEntryModel().CommitRecord(); e && !first)
            first = e;
    return first;
}

void TNFileUser::OnCatalogChange(const HBAbstractKey&, const HBAbstractKey&) {}

void TNFileUser::OnCloseRequest(int, const DBHostPackage&) {}

DBError TNFileUser::OnDisconnect(int, const DBHostPackage&)
{
    SetStateFlags(kStateDisconnected);
    return {};
}

void TNFileUser::OnReconnect()
{
    ClearStateFlags(kStateDisconnected);
    // Edits in progress went with the lost connection; the windows read
    // their records again.
    const std::vector<TNWindowModel*> windows = m_windows;
    // An open record is aborted before the window is notified, so the refresh does not meet a
    // stale edit.
    for (TNWindowModel* window : windows) {
        if (window->GetDataEntryModel().IsRecordOpen())
            window->GetDataEntryModel().AbortRecord();
        window->NotifyDataChange(0);
    }
}

bool TNFileUser::GetLayoutObjectCoords(int, const unistring& object, XRect& rect, int& result) const
{
    result = 0;
    TNWindowModel* w = GetContextWindow();
    if (!w || !w->GetLayout())
        return false;
    const LayoutObject* o = w->GetLayout()->GetObjectStore().FindObjectByName(object);
    if (!o)
        return false;
    rect = o->GetBounds();
    result = 1;
    return true;
}

uint32_t TNFileUser::GetDefaultMenuSetKey() const
{
    // Key 0 means that no menu set was chosen, and the catalog's default applies.
    return m_currentMenuSet ? m_currentMenuSet : m_menuSets.GetDefaultMenuSetKey();
}

}
