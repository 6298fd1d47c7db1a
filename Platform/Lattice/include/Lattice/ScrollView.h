#pragma once

#include "Lattice/CVScrollBar.h"
#include "Lattice/IView.h"

// What a scroll view asks of its owner.
class IScrollViewDelegate {
public:
    virtual ~IScrollViewDelegate() = default;
    virtual bool AllowInteractiveScrolling() const { return true; }
    // The scroller of one axis; none: the view system's own plain bar.
    virtual Vireo::RefCountedObjPtr<CVScrollBar> CreateScroller(bool vertical)
    {
        (void)vertical;
        return {};
    }
    // One line step, horizontally and vertically.
    virtual Vireo::CoordSize GetLineScroll() const { return { 24, 24 }; }
    // Before the user moves the document by the scrollers.
    virtual void OnAboutToScrollInteractively() {}
    virtual void ScrollPositionHasChanged() {}
    virtual void DidRepositionSubviews() {}
};

// A view that shows part of a larger document: its content view is clipped
// to the scroll view and its bounds origin is the scroll position, kept
// inside the document bounds.
class ScrollView : public IView {
public:
    // Height of the horizontal scroller (and width of the vertical one).
    static constexpr double kScrollerSize = 15;

    ScrollView();

    void Init(IScrollViewDelegate* delegate, bool managesScrollers, IView* nativeView, bool clipsContent);
    void SetDelegate(IScrollViewDelegate* delegate) { m_delegate = delegate; }
    IScrollViewDelegate* GetDelegate() const { return m_delegate; }
    // The view the document's views go into.
    IView* GetDocumentView() const { return m_content.get(); }

    void SetDocumentBounds(const Vireo::CoordRect& bounds);
    const Vireo::CoordRect& GetDocumentBounds() const { return m_documentBounds; }
    Vireo::CoordPoint GetScrollPosition() const;
    Vireo::CoordPoint GetMinScrollPosition() const { return { m_documentBounds.left, m_documentBounds.top }; }
    Vireo::CoordPoint GetMaxScrollPosition() const;
    // Clamped to the document; notify tells the delegate.
    void ScrollTo(const Vireo::CoordPoint& position, bool notify);
    void ScrollBy(double dx, double dy) { ScrollTo({ GetScrollPosition().x + dx, GetScrollPosition().y + dy }, true); }
    // Per axis: kScrollNone leaves it, kScrollToStart and kScrollToEnd go to
    // the document's edges, kScrollLineBack and kScrollLineForward move by
    // the delegate's line step.
    enum ScrollSetting : int32_t { kScrollNone = 0, kScrollToStart = 1, kScrollToEnd = 2, kScrollLineBack = 3, kScrollLineForward = 4 };
    void Scroll(ScrollSetting horizontal, ScrollSetting vertical);
    // Scrolls the least that shows a rectangle of a view inside the
    // document (in that view's coordinates); of a rectangle larger than the
    // content its start shows; the descendant's ancestors inside the content
    // may widen it first. Answers whether the position changed.
    bool ScrollRectOfDescendentViewToVisible(const Vireo::CoordRect& rect, const IView* descendant);

    void SetKiosk(bool kiosk) { m_kiosk = kiosk; }
    bool IsKiosk() const { return m_kiosk; }
    // Fits the content view to the frame and keeps the position inside; the
    // delegate may then narrow the content view to what views around it leave.
    void RepositionSubviews();
    // The part of the scroll view the document is seen through.
    void SetContentFrame(const Vireo::CoordRect& frame);
    const Vireo::CoordRect& GetContentFrame() const { return m_content->GetFrame(); }
    void SetFrame(const Vireo::CoordRect& frame) override;

    // A scroll view that manages its scrollers keeps the bottom row for the
    // horizontal one (from the inset on, left of it the owner's own bar) and
    // shows the vertical one at its right edge while the document is taller
    // than the content, the horizontal one while it is wider. The rest is
    // where the content and the views around it go.
    Vireo::CoordRect GetAreaInsideScrollers() const;
    void SetHorizontalScrollerInset(double inset);
    CVScrollBar* GetVerticalScroller() const { return m_vertical.get(); }
    CVScrollBar* GetHorizontalScroller() const { return m_horizontal.get(); }
    std::string DebugStr() const override { return "ScrollView"; }

private:
    IScrollViewDelegate* m_delegate = nullptr;
    Vireo::RefCountedObjPtr<IView> m_content;
    void UpdateScrollers();
    void ScrollerAction(const CVScrollBar& bar, int32_t part);

    Vireo::CoordRect m_documentBounds;
    bool m_kiosk = false;
    bool m_managesScrollers = false;
    bool m_verticalShown = false;
    bool m_togglingVertical = false;
    int m_repositioning = 0;
    double m_horizontalInset = 0;
    Vireo::RefCountedObjPtr<CVScrollBar> m_vertical;
    Vireo::RefCountedObjPtr<CVScrollBar> m_horizontal;
};
