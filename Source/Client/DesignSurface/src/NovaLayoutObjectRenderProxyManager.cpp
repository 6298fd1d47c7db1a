/*
 * Turns each notification about changed layout objects, rows or images into a short line of text
 * and passes it to Note; no redrawing is done here. Separately, construction and destruction are
 * recorded in a shared log under the manager's role, if such a log is set.
 */
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"

// Borrowed, not owned: whoever sets it must keep the vector alive while managers come and go. Null
// turns the log off.
std::vector<std::string>* NovaLayoutObjectRenderProxyManager::sLifeLog = nullptr;

NovaLayoutObjectRenderProxyManager::NovaLayoutObjectRenderProxyManager(DSDocWindow& window, const char* role)
    : m_window(window), m_role(role)
{
    if (sLifeLog)
        sLifeLog->push_back("new " + m_role);
}

// The log is looked up afresh here, so a manager made before the log was set leaves a delete line
// with no matching new line.
NovaLayoutObjectRenderProxyManager::~NovaLayoutObjectRenderProxyManager()
{
    if (sLifeLog)
        sLifeLog->push_back("delete " + m_role);
}

void NovaLayoutObjectRenderProxyManager::NotifyChartCacheFlushed() { Note("chart cache flushed"); }

// The row is written even when it is 0, unlike in the field data and refresh notes: object 12
// gives "model 12 row 0".
void NovaLayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectModel(uint32_t objectKey, uint64_t row)
{
    Note("model " + std::to_string(objectKey) + " row " + std::to_string(row));
}

void NovaLayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectFieldData() { Note("field data all"); }

void NovaLayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectFieldData(uint32_t objectKey, uint64_t row)
{
    // Row 0 means no particular row and is left out: object 12 gives "field data 12", and with row
    // 5 "field data 12 row 5".
    Note("field data " + std::to_string(objectKey) + (row ? " row " + std::to_string(row) : std::string()));
}

void NovaLayoutObjectRenderProxyManager::NotifyRefreshObject(uint32_t objectKey, int what, uint64_t row)
{
    Note("refresh " + std::to_string(objectKey) + " " + std::to_string(what)
        + (row ? " row " + std::to_string(row) : std::string()));
}

void NovaLayoutObjectRenderProxyManager::NotifyChangeInObjectRendering() { Note("rendering all"); }

void NovaLayoutObjectRenderProxyManager::NotifyChangeInRowRendering(uint64_t row)
{
    Note("rendering row " + std::to_string(row));
}

void NovaLayoutObjectRenderProxyManager::NotifyChangeInRepresentedRowForView(const char* view)
{
    // The name is appended to a string, so it must not be null.
    Note(std::string("represented row ") + view);
}

void NovaLayoutObjectRenderProxyManager::NotifyChangeInRowData(uint64_t row, bool a, bool b)
{
    Note("row data " + std::to_string(row) + (a ? " a" : "") + (b ? " b" : ""));
}

void NovaLayoutObjectRenderProxyManager::NotifyChangeInScrollSettings(uint64_t row)
{
    // Here row 0 stands for all rows and gets its own wording.
    Note(row ? "scroll settings row " + std::to_string(row) : std::string("scroll settings all"));
}

void NovaLayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectSize(uint32_t objectKey)
{
    Note("size " + std::to_string(objectKey));
}

void NovaLayoutObjectRenderProxyManager::NotifyChangeInLayoutObjectPosition(uint32_t objectKey)
{
    Note("position " + std::to_string(objectKey));
}

void NovaLayoutObjectRenderProxyManager::InvalidateAllImages() { Note("images invalidated"); }
