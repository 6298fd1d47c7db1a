/*
 * Keeps the tree of views: who owns whom, where each one sits, which areas need drawing and which
 * view a point falls on. A superview holds references to its subviews, while the links back to
 * superview and window are plain pointers that must be cleared when either goes. Changes mark
 * dirty areas and tell the window, which later collects the marks and draws through
 * displayInContext(). Subviews are listed back to front, which drawing and hit testing both rely
 * on. Drags started from a view end up in dragImage().
 */
#include "AppKit/NSView.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSDraggingSession.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS_FACTORY(NSView, NSResponder, nullptr)

const NSNotificationName NSViewFrameDidChangeNotification = "NSViewFrameDidChangeNotification";

void NSView::setFrame(CGRect frame)
{
    const bool changed = frame.origin.x != m_frame.origin.x || frame.origin.y != m_frame.origin.y
        || frame.size.width != m_frame.size.width || frame.size.height != m_frame.size.height;
    if (!changed)
        return;
    // Where the view was and where it is now are drawn again.
    invalidateFrameInSuperview();
    const CGSize old = m_frame.size;
    m_frame = frame;
    invalidateFrameInSuperview();
    // A pure move leaves the subviews alone, as their frames are relative to this view.
    if (old.width != frame.size.width || old.height != frame.size.height)
        resizeSubviewsWithOldSize(old);
    if (m_postsFrameChanged)
        NSNotificationCenter::defaultCenter().postNotificationName(NSViewFrameDidChangeNotification, this);
}

void NSView::resizeSubviewsWithOldSize(CGSize oldSize)
{
    // A subview may change the list while it follows.
    const std::vector<NSRef<NSView>> subviews = m_subviews;
    for (const NSRef<NSView>& view : subviews)
        view->resizeWithOldSuperviewSize(oldSize);
}

NSView::~NSView()
{
    // The window's pointer to its first responder holds no reference, so it would dangle after
    // this.
    if (m_window && m_window->m_firstResponder == this)
        m_window->m_firstResponder = nullptr;
    // A subview that is also held elsewhere outlives this view and must not point back to it.
    for (const NSRef<NSView>& v : m_subviews)
        v->m_superview = nullptr;
}

void NSView::addSubview(NSRef<NSView> view)
{
    // Adding a view to itself or to one of its own descendants would make the tree a loop.
    if (!view || view.get() == this || isDescendantOf(view.get()))
        return;
    // The argument holds a reference, so the view survives leaving its old superview. A view that
    // is already a subview here moves to the front.
    view->removeFromSuperview();
    view->m_superview = this;
    view->setNextResponder(this);
    view->setWindow(m_window);
    NSView* added = view.get();
    m_subviews.push_back(std::move(view));
    added->setNeedsDisplay(true);
}

void NSView::addSubviewPositionedRelativeTo(NSRef<NSView> view, OrderingMode place, const NSView* other)
{
    // Taken before the move below empties the argument.
    NSView* added = view.get();
    addSubview(std::move(view));
    if (!added || added->m_superview != this)
        return;
    // addSubview() has just put the view last; it is taken out and put back at its place. With a
    // and b in the list, c placed below b gives a, c, b.
    NSRef<NSView> moved = std::move(m_subviews.back());
    m_subviews.pop_back();
    auto at = std::find_if(m_subviews.begin(), m_subviews.end(), [other](const NSRef<NSView>& v) { return v.get() == other; });
    // Without that sibling the view goes behind all others for NSWindowBelow, else in front of
    // them.
    if (at == m_subviews.end())
        at = place == NSWindowBelow ? m_subviews.begin() : m_subviews.end();
    else if (place == NSWindowAbove)
        ++at;
    m_subviews.insert(at, std::move(moved));
}

void NSView::removeFromSuperview()
{
    NSView* parent = m_superview;
    if (!parent)
        return;
    // The superview's list may hold the last reference, and the erase below drops it while this
    // method still runs.
    NSRef<NSView> keepAlive(this);
    // Needs m_superview, so it comes before the link is cut.
    invalidateFrameInSuperview();
    m_superview = nullptr;
    setNextResponder(nullptr);
    setWindow(nullptr);
    std::erase_if(parent->m_subviews, [this](const NSRef<NSView>& v) { return v.get() == this; });
}

bool NSView::isDescendantOf(const NSView* view) const
{
    for (const NSView* v = this; v; v = v->m_superview) {
        if (v == view)
            return true;
    }
    return false;
}

void NSView::setWindow(NSWindow* window)
{
    // A view that leaves its window stops being its first responder.
    if (m_window && m_window != window && m_window->m_firstResponder == this)
        m_window->m_firstResponder = nullptr;
    // The hook runs while m_window still names the old window.
    if (window != m_window)
        viewWillMoveToWindow(window);
    m_window = window;
    if (window && needsDisplay())
        window->noteViewNeedsDisplay();
    for (const NSRef<NSView>& v : m_subviews)
        v->setWindow(window);
}

void NSView::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    // The superview is marked in both cases: when the view hides, what lies behind it must be
    // drawn there.
    invalidateFrameInSuperview();
    if (!hidden)
        setNeedsDisplay(true);
}

NSView* NSView::viewWithTag(NSInteger tag)
{
    // Depth first, the view itself before its subviews; the first match wins.
    if (m_tag == tag)
        return this;
    for (const NSRef<NSView>& v : m_subviews) {
        if (NSView* found = v->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

NSView* NSView::hitTest(CGPoint point)
{
    // The point is in the superview's coordinates, like the frame. A hidden view takes its whole
    // subtree out of the search.
    if (m_hidden || !m_frame.contains(point))
        return nullptr;
    CGPoint local { point.x - m_frame.origin.x, point.y - m_frame.origin.y };
    // From the front, so the subview drawn last gets the point first. With a frame origin of (10,
    // 20), the point (15, 30) is passed on as (5, 10).
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        if (NSView* hit = (*it)->hitTest(local))
            return hit;
    }
    return this;
}

CGPoint NSView::convertPointFromWindow(CGPoint point) const
{
    // Takes off only the frame origins and ignores flipping, in step with hitTest();
    // convertPointFromView() does turn flipped views.
    for (const NSView* v = this; v; v = v->m_superview) {
        point.x -= v->m_frame.origin.x;
        point.y -= v->m_frame.origin.y;
    }
    return point;
}

NSMenuItem* NSView::enclosingMenuItem() const
{
    for (const NSView* v = this; v; v = v->m_superview)
        if (v->m_menuItem)
            return v->m_menuItem;
    return nullptr;
}

bool NSView::isHiddenOrHasHiddenAncestor() const
{
    for (const NSView* v = this; v; v = v->m_superview) {
        if (v->m_hidden)
            return true;
    }
    return false;
}

namespace {

// A point of the view in its superview's coordinates (the window's base
// coordinates at the top).
CGPoint ToParent(const NSView* v, CGPoint p)
{
    // Only a change of direction between view and superview turns y. In a flipped view 100 high
    // inside an unflipped one, y 10 becomes 90 before the origin is added.
    const bool parentFlipped = v->superview() && v->superview()->isFlipped();
    if (v->isFlipped() != parentFlipped)
        p.y = v->frame().size.height - p.y;
    return { p.x + v->frame().origin.x, p.y + v->frame().origin.y };
}

CGPoint FromParent(const NSView* v, CGPoint p)
{
    // The steps of ToParent() undone in reverse: the origin comes off first, then y is turned.
    p = { p.x - v->frame().origin.x, p.y - v->frame().origin.y };
    const bool parentFlipped = v->superview() && v->superview()->isFlipped();
    if (v->isFlipped() != parentFlipped)
        p.y = v->frame().size.height - p.y;
    return p;
}

CGPoint ToBase(const NSView* view, CGPoint p)
{
    for (const NSView* v = view; v; v = v->superview())
        p = ToParent(v, p);
    return p;
}

CGPoint FromBase(const NSView* view, CGPoint p)
{
    // The way down starts at the top view, so the ancestors are gathered first and walked
    // backwards.
    std::vector<const NSView*> chain;
    for (const NSView* v = view; v; v = v->superview())
        chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = FromParent(*it, p);
    return p;
}

}

CGRect NSView::visibleRect() const
{
    CGRect visible = bounds();
    // Each ancestor's bounds are brought into this view's coordinates and cut the area further.
    // Hidden ancestors are not considered.
    for (const NSView* v = m_superview; v; v = v->m_superview)
        visible = CGRectIntersection(visible, v->convertRectToView(v->bounds(), this));
    return visible;
}

void NSView::setNeedsDisplay(bool needs)
{
    // Replaces the marks made so far: true marks the whole view, false clears it.
    m_dirty = needs ? bounds() : CGRect {};
    if (m_window && needsDisplay())
        m_window->noteViewNeedsDisplay();
}

void NSView::setNeedsDisplayInRect(CGRect rect)
{
    // One rectangle holds all marks, so two far apart also cover what lies between: 10 by 10 areas
    // at (0, 0) and (50, 50) become one of 60 by 60.
    m_dirty = CGRectUnion(m_dirty, CGRectIntersection(rect, bounds()));
    if (m_window && needsDisplay())
        m_window->noteViewNeedsDisplay();
}

void NSView::displayIfNeeded()
{
    // Draws the marked areas of the whole window, not just this view's.
    if (m_window)
        m_window->displayMarkedAreas();
}

void NSView::invalidateFrameInSuperview()
{
    // The frame as drawn; a flipped superview marks its areas from its top.
    if (!m_superview)
        return;
    CGRect r = m_frame;
    // With a superview 100 high, a frame at y 10 and 20 high has maxY 30 and is marked at y 70.
    if (m_superview->isFlipped())
        r.origin.y = m_superview->m_frame.size.height - r.maxY();
    m_superview->setNeedsDisplayInRect(r);
}

CGPoint NSView::convertPointToView(CGPoint point, const NSView* view) const
{
    const CGPoint base = ToBase(this, point);
    return view ? FromBase(view, base) : base;
}

CGPoint NSView::convertPointFromView(CGPoint point, const NSView* view) const
{
    // Without a view the point is already in the window's base coordinates.
    const CGPoint base = view ? ToBase(view, point) : point;
    return FromBase(this, base);
}

CGRect NSView::convertRectToView(CGRect rect, const NSView* view) const
{
    const CGPoint a = convertPointToView(rect.origin, view);
    const CGPoint b = convertPointToView({ rect.maxX(), rect.maxY() }, view);
    // A flip swaps the corners, so the smaller coordinate becomes the origin: y 10 to 30 in a
    // flipped view 100 high turns into 90 and 70, giving y 70 and height 20.
    return CGRectMake(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void NSView::drawRect(CGContext&, CGRect) {}

void NSView::displayInContext(CGContext& context)
{
    if (m_hidden)
        return;
    context.SaveGState();
    context.TranslateCTM(m_frame.origin.x, m_frame.origin.y);
    context.ClipToRect(bounds());
    // Nothing of the view or its subviews can show, so the subtree is skipped; the saved state
    // still has to be restored.
    if (context.IsClipEmpty()) {
        context.RestoreGState();
        return;
    }
    // Gets the full bounds even when a part is redrawn; the context's clip limits what changes.
    drawRect(context, bounds());
    for (const NSRef<NSView>& v : m_subviews)
        v->displayInContext(context);
    context.RestoreGState();
}

namespace {

NSView::DragRunner& Runner()
{
    // One runner shared by all views; while it is set, dragImage() calls it in place of a dragging
    // session.
    static NSView::DragRunner runner;
    return runner;
}

}

void NSView::setDragRunner(DragRunner runner) { Runner() = std::move(runner); }

void NSView::dragImage(NSImage*, CGPoint, CGSize, NSEvent*, NSPasteboard& pasteboard, NSObject* source, bool)
{
    // The drag may run code that removes this view, so a reference is held until it ends.
    NSRef<NSView> keep(this);
    if (const DragRunner& runner = Runner()) {
        runner(*this, pasteboard, source);
        return;
    }
    if (!m_window || !NSApp)
        return;
    NSDraggingSession session(*m_window, pasteboard, source);
    session.trackEvents(*NSApp);
}

bool NSView::dragPromisedFilesOfTypes(const std::vector<std::string>& extensions, CGRect rect, NSObject* source,
    bool slideBack, NSEvent* event)
{
    if (!m_window)
        return false;
    // The promise and its extensions, one a line.
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSDragPboard);
    board.declareTypes({ NSFilesPromisePboardType });
    std::string listed;
    // For txt and pdf the data is "txt\npdf\n", with a line end after the last one too.
    for (const std::string& e : extensions)
        listed += e + "\n";
    board.setDataForType(std::move(listed), NSFilesPromisePboardType);
    dragImage(nullptr, rect.origin, {}, event, board, source, slideBack);
    return true;
}
