#pragma once

#include "framework/CMacPropertySheet.h"
#include "scripts/CCurrentViewerPage.h"
#include "scripts/CWatchViewerPage.h"

#include "AppKit/NSObject.h"

#include <memory>

class CurrentValueSource;
class NSTimer;
class WatchValueSource;

// The data viewer: the values scripts use (Current) and the expressions
// the user watches (Watch), kept up to date by the script runtime.
class CDataViewerSheet : public CMacPropertySheet {
    MAC_DECLARE_DYNAMIC(CDataViewerSheet)
public:
    static constexpr unsigned kTemplate = 6519;

    // Over the script runtime's own values.
    explicit CDataViewerSheet(ScriptRuntime& runtime);
    CDataViewerSheet(ScriptRuntime& runtime, ViewerValueSource& current, ViewerValueSource& watch);
    ~CDataViewerSheet() override;

    // Opens the viewer on the runtime with the watch list saved last in
    // registry (none: nothing is kept) and hands it to the runtime; false
    // when its window could not be made.
    static bool Open(ScriptRuntime& runtime, XRegistry* registry);
    // Where the widths and the watch list are kept: the application's
    // preferences unless set.
    void SetRegistry(XRegistry* registry);

    CCurrentViewerPage& GetCurrentPage() { return m_current; }
    CWatchViewerPage& GetWatchPage() { return m_watch; }
    bool IsDestroying() const { return m_destroying; }

    // Keeps the column widths and the watch list, then closes the window.
    void Destroy();
    // Redraws the page shown (the Current page refreshed first when
    // asked); the other page is left alone.
    void Invalidate(bool refresh);
    void ClearCurrent(bool all, const ViewerListDataSpec::FieldList* fields);
    bool IsCurrentPageActive() const { return GetActivePage() == &m_current; }
    bool IsWatchPageActive() const { return GetActivePage() == &m_watch; }
    // The window's close box closes the viewer as the runtime does, once
    // the window's own handling is over.
    bool ShouldWindowClose() override;

private:
    struct OwnSources;
    CDataViewerSheet(ScriptRuntime& runtime, std::unique_ptr<OwnSources> sources);
    // The Current page's rows go to be watched on the Watch page.
    void Watch(const std::vector<Vireo::unistring>& names);

    // Declared before the pages, which use them.
    ScriptRuntime& m_runtime;
    std::unique_ptr<OwnSources> m_sources;
    CCurrentViewerPage m_current;
    CWatchViewerPage m_watch;
    bool m_destroying = false;
    XRegistry* m_registry;
    NSRef<NSTimer> m_closing;
};
