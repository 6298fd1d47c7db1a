#pragma once

#include "Lattice/IView.h"

class CVGutterView;
class PartsView;

// One cell of the record gutter, beside one row: it marks the current
// record and the table's new-record row, and takes the row's clicks.
class CVGutterCellView : public IView {
public:
    void SetAssociatedPartsView(PartsView* row);
    PartsView* GetAssociatedPartsView() const;
    bool IsCurrentRow() const { return m_current; }
    bool IsNewRecordRow() const { return m_newRecord; }
    bool IsHighlighted() const { return m_highlighted; }
    void SetDrawHighlighted(bool on);
    CVGutterView* GetOwningGutterView() const;

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    // The plus sign of the new-record row.
    static void DrawIndicator(IGraphics& graphics, const Vireo::CoordRect& rect, double scale);
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseEnter(const IMouseEnterEvent* event) override;
    void OnMouseLeave(const IMouseLeaveEvent* event) override;
    bool IsEnterLeaveEventReceived(const Vireo::CoordPoint&) const override { return m_newRecord; }
    std::string DebugStr() const override { return "CVGutterCellView"; }

protected:
    ~CVGutterCellView() override = default;

private:
    ViewID m_row = kNullViewID;
    bool m_current = false;
    bool m_newRecord = false;
    bool m_highlighted = false;
};
