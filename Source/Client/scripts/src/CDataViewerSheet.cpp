/*
 * A property sheet with two pages, one for current values and one for watched expressions. Open
 * creates the sheet and hands it to the ScriptRuntime, which owns it from then on. Names chosen on
 * the first page reach the second through the watch handler. A request to close goes through a
 * timer to the runtime, and Destroy saves the lists' settings before the window goes.
 */
#include "scripts/CDataViewerSheet.h"

#include "framework/XApp.h"
#include "framework/XRegistry.h"
#include "CurrentValueSource.h"
#include "scripts/ScriptRuntime.h"
#include "WatchValueSource.h"
#include "AppKit/NSTimer.h"

MAC_IMPLEMENT_DYNAMIC(CDataViewerSheet, CMacPropertySheet)

struct CDataViewerSheet::OwnSources {
    explicit OwnSources(ScriptRuntime& runtime) : current(runtime), watch(runtime) {}
    CurrentValueSource current;
    WatchValueSource watch;
};

// Binding waits until the delegated constructor has finished, because the pages' data exist only
// then.
CDataViewerSheet::CDataViewerSheet(ScriptRuntime& runtime) : CDataViewerSheet(runtime, std::make_unique<OwnSources>(runtime))
{
    m_sources->current.Bind(&m_current.GetData());
    m_sources->watch.Bind(&m_watch.GetData());
}

// The pages are built from the members of m_sources, so m_sources must be initialised before them.
CDataViewerSheet::CDataViewerSheet(ScriptRuntime& runtime, std::unique_ptr<OwnSources> sources)
    : CMacPropertySheet(u"Data Viewer", nullptr, 0, kTemplate), m_runtime(runtime), m_sources(std::move(sources)),
      m_current(runtime, m_sources->current), m_watch(runtime, m_sources->watch)
{
    SetRegistry(XGetAppRegistry());
    AddPage(&m_current);
    AddPage(&m_watch);
    m_current.SetWatchHandler([this](std::vector<Vireo::unistring> names) { Watch(names); });
}

// Takes sources owned by the caller; m_sources stays empty and nothing is bound here.
CDataViewerSheet::CDataViewerSheet(ScriptRuntime& runtime, ViewerValueSource& current, ViewerValueSource& watch)
    : CMacPropertySheet(u"Data Viewer", nullptr, 0, kTemplate), m_runtime(runtime), m_current(runtime, current),
      m_watch(runtime, watch)
{
    SetRegistry(XGetAppRegistry());
    AddPage(&m_current);
    AddPage(&m_watch);
    m_current.SetWatchHandler([this](std::vector<Vireo::unistring> names) { Watch(names); });
}

CDataViewerSheet::~CDataViewerSheet()
{
    // A timer closing the viewer now ends on its own.
    if (m_closing && !m_closing->isFiring())
        m_closing->invalidate();
}

bool CDataViewerSheet::ShouldWindowClose()
{
    // The runtime owns this sheet, so closing it here could destroy the object during its own
    // call. A timer with no delay closes it later, and m_closing prevents a second one.
    if (!m_closing && m_runtime.GetDataViewer() == this)
        m_closing = NSTimer::scheduledTimerWithTimeInterval(0, false, [this](NSTimer&) {
            // Checked again, as the runtime may hold a different viewer by the time the timer
            // fires.
            if (m_runtime.GetDataViewer() == this)
                m_runtime.CloseDataViewer();
        });
    return false;
}

void CDataViewerSheet::SetRegistry(XRegistry* registry)
{
    m_registry = registry;
    m_current.SetRegistry(registry);
    m_watch.SetRegistry(registry);
}

bool CDataViewerSheet::Open(ScriptRuntime& runtime, XRegistry* registry)
{
    auto sheet = std::make_unique<CDataViewerSheet>(runtime);
    sheet->SetRegistry(registry);
    // On failure the sheet is destroyed here and the runtime's viewer is left as it was.
    if (sheet->CreateDialog() != 1)
        return false;
    // The list is loaded before the move below, which leaves the local pointer empty.
    if (registry)
        sheet->m_watch.LoadList(*registry);
    runtime.SetDataViewer(std::move(sheet));
    runtime.InvalDataViewer(true);
    return true;
}

void CDataViewerSheet::Watch(const std::vector<Vireo::unistring>& names)
{
    SetActivePage(1);
    m_watch.AddExpressions(names);
}

void CDataViewerSheet::Destroy()
{
    m_destroying = true;
    // Without a registry nothing is saved, but the window is still destroyed.
    if (XRegistry* registry = m_registry) {
        m_current.SaveColumnWidths(*registry);
        m_watch.SaveList(*registry);
        m_watch.SaveColumnWidths(*registry);
    }
    DestroyWindow();
}

void CDataViewerSheet::Invalidate(bool refresh)
{
    // Only the active page is updated. A refresh fetches the variables first, so the redraw uses
    // the new count.
    if (IsCurrentPageActive()) {
        if (refresh)
            m_current.AddVariables();
        m_current.Invalidate();
    } else if (IsWatchPageActive()) {
        m_watch.Invalidate();
    }
}

void CDataViewerSheet::ClearCurrent(bool all, const ViewerListDataSpec::FieldList* fields)
{
    m_current.ClearList(all, fields);
}
