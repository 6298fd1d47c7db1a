#pragma once

#include "DesignSurface/IActiveObjectViewHost.h"
#include "docwindow/TableViewHeaderDesc.h"
#include "Lattice/IView.h"

class CVColumnHeaderCellView;
class IPlatformControlViewFactory;
class LayoutObjectRenderProxyManager;
class TNDocWindow;

// The row of column headers above a table's records: one cell per column,
// rebuilt from the layout whenever the columns change.
class CVColumnHeaderView : public IView, public IActiveObjectViewHost {
public:
    // Cells make their title's text views through the factory.
    CVColumnHeaderView();
    explicit CVColumnHeaderView(IPlatformControlViewFactory* factory) : m_factory(factory) {}

    // A header's text is edited in the header row itself.
    IView* GetHostView() override { return this; }

    void SetDocumentWindow(TNDocWindow* window) { m_window = window; }
    TNDocWindow* GetDocumentWindow() const { return m_window; }
    // The window's printing manager makes a header for a printed table.
    void SetRenderProxyManager(LayoutObjectRenderProxyManager* manager) { m_manager = manager; }
    // The one set, else the window's.
    LayoutObjectRenderProxyManager* GetRenderProxyManager() const;
    bool IsPrinting() const;
    IPlatformControlViewFactory* GetControlViewFactory() const { return m_factory; }
    void Init() { CreateHeaderViews(); }
    // Throws the cells away and makes them anew from the layout.
    virtual void CreateHeaderViews();
    std::vector<CVColumnHeaderCellView*> GetCells() const;
    // Every cell's sort indicator follows the window's sort.
    void UpdateHeaderSortViews();
    int32_t GetAnchorColumn() const { return m_anchor; }
    void SetAnchorColumn(int32_t column) { m_anchor = column; }
    virtual void ClearSelection();
    void RefreshHeaderViews();

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "CVColumnHeaderView"; }

protected:
    virtual Vireo::RefCountedObjPtr<CVColumnHeaderCellView> CreateColumnHeaderCellView(
        std::unique_ptr<TableViewHeaderDesc::ColumnHeaderDesc> column);

private:
    TNDocWindow* m_window = nullptr;
    int32_t m_anchor = -1;
    IPlatformControlViewFactory* m_factory = nullptr;
    LayoutObjectRenderProxyManager* m_manager = nullptr;
};
