#pragma once

#include "Lattice/igColor.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/ParagraphStyle.h"

class XText;

// Tells a text being printed which of its lines lie on the page being drawn.
class IPageBreakFunctor {
public:
    virtual ~IPageBreakFunctor() = default;
    virtual bool CheckPageBreak(const Vireo::Coord& top, const Vireo::Coord& bottom) const = 0;
    virtual bool IsPrinting() const = 0;
};

// How a styled text tells its view what to redraw, which size it wants and
// where to scroll.
class ITextNotifications {
public:
    virtual ~ITextNotifications() = default;
    virtual void OnDrawNotification(const Vireo::CoordRect* rect) = 0; // null: everything
    virtual void HeightChangeRequest(double height, bool flag) = 0;
    virtual void WidthChangeRequest(double width, const Vireo::ParagraphStyle::Justification& j, bool flag) = 0;
    virtual void OnScrollSelectionIntoView(bool) {}
    virtual void OnSelectionDragScroll(const Vireo::CoordPoint&) {}
    virtual Vireo::CoordRect GetViewportInDocument() { return {}; }
    virtual igColor GetTextBackgroundColor() { return igColor::kWhite; }
    virtual void OnPossibleCaretOrSelectionChange(XText*) {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
};
