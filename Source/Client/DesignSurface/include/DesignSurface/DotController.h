#pragma once

#include "Lattice/IView.h"
#include "Plinth/Geometry.h"
#include "Trellis/TNStyle.h"

#include <memory>

class DotCSSBlockView;
class DotLayoutObjectView;
class DotPanelLayoutObjectView;
class IMouseButtonDownEvent;
class IMouseButtonUpEvent;
class IMouseDragEvent;
class IEvent;

// One navigation dot of a slide control: its place in the dot row, the
// panel it stands for, and what the mouse does on it. In layout mode a dot
// dragged along the row reorders the panels.
class DotController {
public:
    // The distance the pointer must move before a dot drag starts.
    static constexpr int kDragThreshold = 4;

    DotController(DotLayoutObjectView& slide, Vireo::Coord width, Vireo::Coord height);
    ~DotController();
    DotController(const DotController&) = delete;
    DotController& operator=(const DotController&) = delete;

    DotLayoutObjectView& GetSlideView() const { return m_slide; }
    DotPanelLayoutObjectView* GetPanel() const { return m_panel; }
    void SetPanel(DotPanelLayoutObjectView* panel);
    DotCSSBlockView* GetDot() const { return m_dot.get(); }

    Vireo::Coord Width() const { return m_width; }
    Vireo::Coord Height() const { return m_height; }
    Vireo::Coord Left() const { return m_left; }
    Vireo::Coord Top() const { return m_top; }
    // Places the dot in its row.
    void SetOffsets(Vireo::Coord left, Vireo::Coord top);

    // Sets or clears a state on the panel's behaviour and redraws the dot.
    void SetState(Vireo::TNStyle::State state, bool on);
    bool HasState(Vireo::TNStyle::State state) const;

    void OnMouseDown(const IMouseButtonDownEvent* event);
    void OnMouseDrag(const IMouseDragEvent* event);
    void OnMouseUp(const IMouseButtonUpEvent* event);
    void OnMouseEnter();
    void OnMouseLeave();
    void OnEndMouseTracking();
    // Ends a dot drag: a dot moved to another place moves its panel there.
    void EndDragging();
    bool IsDragging() const { return m_drag != nullptr; }

private:
    struct DragState {
        Vireo::CoordRect frame;
        int32_t start = -1;
        int32_t current = -1;
        Vireo::Coord pitch = 0;
    };

    bool HitsDot(const IEvent* event) const;
    void ActivatePanelByClick(const IEvent* event);
    void MoveBy(Vireo::Coord dx);

    DotLayoutObjectView& m_slide;
    DotPanelLayoutObjectView* m_panel = nullptr;
    Vireo::RefCountedObjPtr<DotCSSBlockView> m_dot;
    Vireo::Coord m_width, m_height, m_left = 0, m_top = 0;
    std::unique_ptr<DragState> m_drag;
};
