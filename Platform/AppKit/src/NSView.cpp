#include "AppKit/NSView.h"

#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

#include <algorithm>

NS_DEFINE_CLASS_FACTORY(NSView, NSResponder, nullptr)

NSView::~NSView()
{
    if (m_window && m_window->m_firstResponder == this)
        m_window->m_firstResponder = nullptr;
    for (const NSRef<NSView>& v : m_subviews)
        v->m_superview = nullptr;
}

void NSView::addSubview(NSRef<NSView> view)
{
    if (!view || view.get() == this || isDescendantOf(view.get()))
        return;
    view->removeFromSuperview();
    view->m_superview = this;
    view->setNextResponder(this);
    view->setWindow(m_window);
    m_subviews.push_back(std::move(view));
}

void NSView::removeFromSuperview()
{
    NSView* parent = m_superview;
    if (!parent)
        return;
    NSRef<NSView> keepAlive(this);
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
    m_window = window;
    for (const NSRef<NSView>& v : m_subviews)
        v->setWindow(window);
}

NSView* NSView::viewWithTag(NSInteger tag)
{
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
    if (m_hidden || !m_frame.contains(point))
        return nullptr;
    CGPoint local { point.x - m_frame.origin.x, point.y - m_frame.origin.y };
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        if (NSView* hit = (*it)->hitTest(local))
            return hit;
    }
    return this;
}

CGPoint NSView::convertPointFromWindow(CGPoint point) const
{
    for (const NSView* v = this; v; v = v->m_superview) {
        point.x -= v->m_frame.origin.x;
        point.y -= v->m_frame.origin.y;
    }
    return point;
}

void NSView::drawRect(CGContext&, CGRect) {}

void NSView::displayInContext(CGContext& context)
{
    if (m_hidden)
        return;
    context.SaveGState();
    context.TranslateCTM(m_frame.origin.x, m_frame.origin.y);
    context.ClipToRect(bounds());
    drawRect(context, bounds());
    for (const NSRef<NSView>& v : m_subviews)
        v->displayInContext(context);
    context.RestoreGState();
}
