#include "scripts/CDataViewerSheet.h"

#include "framework/XApp.h"

MAC_IMPLEMENT_DYNAMIC(CDataViewerSheet, CMacPropertySheet)

CDataViewerSheet::CDataViewerSheet(ScriptRuntime& runtime, ViewerValueSource& current, ViewerValueSource& watch)
    : CMacPropertySheet(u"Data Viewer", nullptr, 0, kTemplate), m_current(runtime, current), m_watch(runtime, watch)
{
    AddPage(&m_current);
    AddPage(&m_watch);
}

void CDataViewerSheet::Destroy()
{
    m_destroying = true;
    if (XRegistry* registry = XGetAppRegistry()) {
        m_current.SaveColumnWidths(*registry);
        m_watch.SaveList(*registry);
        m_watch.SaveColumnWidths(*registry);
    }
    DestroyWindow();
}

void CDataViewerSheet::Invalidate(bool refresh)
{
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
