#pragma once

#include "AppKit/NSNotification.h"
#include "AppKit/NSView.h"

// Posted by the content view (its object) when the scroll view scrolls.
inline const NSNotificationName NSViewBoundsDidChangeNotification = "NSViewBoundsDidChangeNotification";

enum NSBorderType : NSInteger { NSNoBorder = 0, NSLineBorder = 1 };

// A view that shows part of a larger document view through a clip view,
// with scrollers along the right and bottom edges. The document's top left
// is shown at the scroll origin (0, 0). A margin left round the border is
// for subclasses to draw in (a focus ring).
class NSScrollView : public NSView {
    NS_DECLARE_CLASS(NSScrollView)
public:
    static constexpr double kScrollerWidth = 15;

    NSView* documentView() const { return m_document.get(); }
    void setDocumentView(NSRef<NSView> view);
    NSView* contentView();

    NSBorderType borderType() const { return m_border; }
    void setBorderType(NSBorderType type);
    bool hasVerticalScroller() const { return m_vertical; }
    void setHasVerticalScroller(bool has);
    bool hasHorizontalScroller() const { return m_horizontal; }
    void setHasHorizontalScroller(bool has);
    bool autohidesScrollers() const { return m_autohides; }
    void setAutohidesScrollers(bool hides);
    double outerMargin() const { return m_margin; }
    void setOuterMargin(double margin);

    // The content area's size, inside the border and beside the scrollers.
    CGSize contentSize();
    // The shown part of the document, from its top left.
    CGRect documentVisibleRect();
    // Scrolls so that the document point (from its top left) is shown first;
    // a change is posted by the content view.
    void scrollToPoint(CGPoint point);
    // Lays the clip view and document out again; a new size does it too.
    // The document view hears of a new size of the clip view through its
    // resizeWithOldSuperviewSize.
    void tile();
    void resizeSubviewsWithOldSize(CGSize oldSize) override;

    void drawRect(CGContext& context, CGRect dirtyRect) override;

private:
    bool showsVertical() const;
    bool showsHorizontal() const;
    double inset() const { return m_margin + (m_border == NSLineBorder ? 1 : 0); }

    NSRef<NSView> m_clip;
    NSRef<NSView> m_document;
    CGPoint m_scroll {};
    NSBorderType m_border = NSNoBorder;
    bool m_vertical = false;
    bool m_horizontal = false;
    bool m_autohides = false;
    double m_margin = 0;
};
