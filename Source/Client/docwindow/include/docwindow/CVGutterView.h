#pragma once

#include "Lattice/IView.h"

class TNDocWindow;
class CVGutterCellView;

// The record gutter at the left of list and table rows: one cell per row
// in the viewport, recycled as the rows scroll.
class CVGutterView : public IView {
public:
    enum Style : int32_t { kListStyle = 0, kTableStyle = 1 };

    explicit CVGutterView(TNDocWindow& window);

    // Matches the cells to the rows in the viewport: a cell stays on a row
    // of the same top and height, spare cells go to rows of their height,
    // and cells are made only for the rest.
    void UpdateGutterIfNeeded();
    int GetUpdateCount() const { return m_updates; }
    int GetCellsMade() const { return m_cellsMade; }
    TNDocWindow& GetWindow() const { return m_window; }
    int32_t GetGutterStyle() const;
    void SetUpdatesSuspended(bool on) { m_suspended = on; }
    std::vector<CVGutterCellView*> GetCells() const;

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    std::string DebugStr() const override { return "CVGutterView"; }

private:
    Vireo::RefCountedObjPtr<CVGutterCellView> CreateCellView();

    TNDocWindow& m_window;
    int m_updates = 0;
    int m_cellsMade = 0;
    bool m_suspended = false;
};
