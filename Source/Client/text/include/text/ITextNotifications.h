#pragma once

#include "Lattice/igColor.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/NotificationSubject.h"
#include "Plinth/ParagraphStyle.h"

class XText;

// How a styled text tells its view what to redraw, which size it wants and
// where to scroll.
class ITextNotifications : public Vireo::NotificationSubject {
public:
    // Tells the texts that watch it that it ends.
    ~ITextNotifications() override { Notify(); }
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
