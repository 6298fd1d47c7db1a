#pragma once

#include "framework/CMacPropertySheet.h"
#include "scripts/CCurrentViewerPage.h"
#include "scripts/CWatchViewerPage.h"

// The data viewer: the values scripts use (Current) and the expressions
// the user watches (Watch), kept up to date by the script runtime.
class CDataViewerSheet : public CMacPropertySheet {
    MAC_DECLARE_DYNAMIC(CDataViewerSheet)
public:
    static constexpr unsigned kTemplate = 6519;

    CDataViewerSheet(ScriptRuntime& runtime, ViewerValueSource& current, ViewerValueSource& watch);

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

private:
    CCurrentViewerPage m_current;
    CWatchViewerPage m_watch;
    bool m_destroying = false;
};
