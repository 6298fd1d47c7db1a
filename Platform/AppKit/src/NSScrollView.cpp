#include "AppKit/NSScrollView.h"

#include "AppKit/NSNotificationCenter.h"
#include "CoreGraphics/CGContext.h"

#include <algorithm>

NS_DEFINE_CLASS_FACTORY(NSScrollView, NSView, nullptr)

NSView* NSScrollView::contentView()
{
    if (!m_clip) {
        m_clip = NSMake<NSView>();
        addSubview(m_clip);
        tile();
    }
    return m_clip.get();
}

void NSScrollView::setDocumentView(NSRef<NSView> view)
{
    if (m_document)
        m_document->removeFromSuperview();
    m_document = std::move(view);
    m_scroll = {};
    if (m_document) {
        m_document->removeFromSuperview();
        contentView()->addSubview(m_document);
    }
    tile();
}

void NSScrollView::setBorderType(NSBorderType type)
{
    m_border = type;
    tile();
}

void NSScrollView::setHasVerticalScroller(bool has)
{
    m_vertical = has;
    tile();
}

void NSScrollView::setHasHorizontalScroller(bool has)
{
    m_horizontal = has;
    tile();
}

void NSScrollView::setAutohidesScrollers(bool hides)
{
    m_autohides = hides;
    tile();
}

void NSScrollView::setOuterMargin(double margin)
{
    m_margin = std::max(0.0, margin);
    tile();
}

bool NSScrollView::showsVertical() const
{
    if (!m_vertical)
        return false;
    if (!m_autohides || !m_document)
        return true;
    return m_document->frame().size.height > frame().size.height - 2 * inset();
}

bool NSScrollView::showsHorizontal() const
{
    if (!m_horizontal)
        return false;
    if (!m_autohides || !m_document)
        return true;
    return m_document->frame().size.width > frame().size.width - 2 * inset();
}

CGSize NSScrollView::contentSize()
{
    const CGSize size = frame().size;
    const double w = size.width - 2 * inset() - (showsVertical() ? kScrollerWidth : 0);
    const double h = size.height - 2 * inset() - (showsHorizontal() ? kScrollerWidth : 0);
    return { std::max(0.0, w), std::max(0.0, h) };
}

CGRect NSScrollView::documentVisibleRect()
{
    const CGSize content = contentSize();
    return { m_scroll, content };
}

void NSScrollView::scrollToPoint(CGPoint point)
{
    const CGSize content = contentSize();
    const CGSize document = m_document ? m_document->frame().size : CGSize {};
    const CGPoint before = m_scroll;
    m_scroll.x = std::clamp(point.x, 0.0, std::max(0.0, document.width - content.width));
    m_scroll.y = std::clamp(point.y, 0.0, std::max(0.0, document.height - content.height));
    tile();
    if (m_scroll.x != before.x || m_scroll.y != before.y)
        NSNotificationCenter::defaultCenter().postNotificationName(NSViewBoundsDidChangeNotification, contentView());
}

void NSScrollView::resizeSubviewsWithOldSize(CGSize) { tile(); }

void NSScrollView::tile()
{
    if (!m_clip)
        return;
    const CGSize content = contentSize();
    const double bottom = inset() + (showsHorizontal() ? kScrollerWidth : 0);
    m_clip->setFrame(CGRectMake(inset(), bottom, content.width, content.height));
    if (m_document) {
        const CGSize document = m_document->frame().size;
        m_document->setFrame(
            CGRectMake(-m_scroll.x, content.height - document.height + m_scroll.y, document.width, document.height));
    }
    setNeedsDisplay(true);
}

void NSScrollView::drawRect(CGContext& context, CGRect)
{
    const CGSize size = frame().size;
    const double in = inset();
    const CGRect inner = CGRectMake(m_margin, m_margin, size.width - 2 * m_margin, size.height - 2 * m_margin);
    const CGSize content = contentSize();
    const CGSize document = m_document ? m_document->frame().size : content;
    // Tracks with a knob the share of the document that shows.
    const auto scroller = [&](CGRect track, bool vertical) {
        context.SetRGBFillColor(0.94, 0.94, 0.94);
        context.FillRect(track);
        const double length = vertical ? track.size.height : track.size.width;
        const double shown = vertical ? content.height : content.width;
        const double whole = std::max(shown, vertical ? document.height : document.width);
        if (whole <= shown || length <= 4)
            return;
        const double knob = std::max(10.0, length * shown / whole);
        const double offset = (length - knob) * (vertical ? m_scroll.y : m_scroll.x) / (whole - shown);
        context.SetRGBFillColor(0.6, 0.6, 0.6);
        if (vertical)
            context.FillRect(
                CGRectMake(track.origin.x + 3, track.origin.y + length - offset - knob, track.size.width - 6, knob));
        else
            context.FillRect(CGRectMake(track.origin.x + offset, track.origin.y + 3, knob, track.size.height - 6));
    };
    const bool v = showsVertical();
    const bool h = showsHorizontal();
    if (v)
        scroller(
            CGRectMake(size.width - in - kScrollerWidth, in + (h ? kScrollerWidth : 0), kScrollerWidth, content.height),
            true);
    if (h)
        scroller(CGRectMake(in, in, content.width, kScrollerWidth), false);
    if (v && h) {
        context.SetRGBFillColor(0.94, 0.94, 0.94);
        context.FillRect(CGRectMake(size.width - in - kScrollerWidth, in, kScrollerWidth, kScrollerWidth));
    }
    if (m_border == NSLineBorder) {
        context.SetRGBStrokeColor(0.5, 0.5, 0.5);
        context.SetLineWidth(1);
        context.StrokeRect(
            CGRectMake(inner.origin.x + 0.5, inner.origin.y + 0.5, inner.size.width - 1, inner.size.height - 1));
    }
}
