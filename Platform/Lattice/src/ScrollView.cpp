#include "Lattice/ScrollView.h"

#include <algorithm>

ScrollView::ScrollView() : m_content(Vireo::MakeRefCounted<IView>())
{
    AddChild(m_content.get());
}

void ScrollView::Init(IScrollViewDelegate* delegate, bool, IView*, bool)
{
    m_delegate = delegate;
    RepositionSubviews();
}

void ScrollView::SetDocumentBounds(const Vireo::CoordRect& bounds)
{
    m_documentBounds = bounds;
    ScrollTo(GetScrollPosition(), false);
}

Vireo::CoordPoint ScrollView::GetScrollPosition() const
{
    Vireo::CoordRect b = m_content->GetBounds();
    return { b.left, b.top };
}

Vireo::CoordPoint ScrollView::GetMaxScrollPosition() const
{
    const Vireo::CoordRect& f = m_content->GetFrame();
    return { std::max(m_documentBounds.left, m_documentBounds.Right() - f.width),
        std::max(m_documentBounds.top, m_documentBounds.top + m_documentBounds.height - f.height) };
}

void ScrollView::ScrollTo(const Vireo::CoordPoint& position, bool notify)
{
    Vireo::CoordPoint lo = GetMinScrollPosition();
    Vireo::CoordPoint hi = GetMaxScrollPosition();
    Vireo::CoordPoint p { std::clamp(position.x, lo.x, hi.x), std::clamp(position.y, lo.y, hi.y) };
    const Vireo::CoordRect& f = m_content->GetFrame();
    Vireo::CoordPoint old = GetScrollPosition();
    // New bounds mark the content to draw again; the same ones nothing.
    m_content->SetExplicitBounds({ p.x, p.y, f.width, f.height });
    if (notify && m_delegate && !(old == p))
        m_delegate->ScrollPositionHasChanged();
}

namespace {

// The start of the visible span along one axis that shows [lo, hi].
double Reveal(double lo, double hi, double start, double length)
{
    if (lo < start || hi - lo > length)
        return lo;
    if (hi > start + length)
        return hi - length;
    return start;
}

}

bool ScrollView::ScrollRectOfDescendentViewToVisible(const Vireo::CoordRect& rect, const IView* descendant)
{
    if (!descendant || (descendant != m_content.get() && !descendant->IsDescendantOf(m_content.get())))
        return false;
    Vireo::CoordRect r = descendant->ConvertRectToView(rect, m_content.get());
    const Vireo::CoordRect visible = m_content->GetBounds();
    // The ancestors up to the content view may widen the rectangle.
    for (const IView* v = descendant; v != m_content.get();) {
        v = v->GetParent();
        Vireo::CoordRect local = v->ConvertRectFromView(r, m_content.get());
        v->AdjustScrollRectOfDescendent(local, v->ConvertRectFromView(visible, m_content.get()), descendant);
        r = v->ConvertRectToView(local, m_content.get());
    }
    const Vireo::CoordPoint old = GetScrollPosition();
    ScrollTo({ Reveal(r.left, r.Right(), visible.left, visible.width),
                 Reveal(r.top, r.top + r.height, visible.top, visible.height) },
        true);
    return !(old == GetScrollPosition());
}

void ScrollView::Scroll(ScrollSetting horizontal, ScrollSetting vertical)
{
    const Vireo::CoordSize line = m_delegate ? m_delegate->GetLineScroll() : Vireo::CoordSize { 24, 24 };
    const Vireo::CoordPoint at = GetScrollPosition(), lo = GetMinScrollPosition(), hi = GetMaxScrollPosition();
    auto axis = [](ScrollSetting s, double now, double min, double max, double step) {
        switch (s) {
        case kScrollToStart: return min;
        case kScrollToEnd: return max;
        case kScrollLineBack: return now - step;
        case kScrollLineForward: return now + step;
        default: return now;
        }
    };
    ScrollTo({ axis(horizontal, at.x, lo.x, hi.x, line.width), axis(vertical, at.y, lo.y, hi.y, line.height) }, true);
}

void ScrollView::RepositionSubviews()
{
    const Vireo::CoordRect& f = GetFrame();
    m_content->SetFrame({ 0, 0, f.width, f.height });
    ScrollTo(GetScrollPosition(), false);
    if (m_delegate)
        m_delegate->DidRepositionSubviews();
}

void ScrollView::SetContentFrame(const Vireo::CoordRect& frame)
{
    if (frame == m_content->GetFrame())
        return;
    m_content->SetFrame(frame);
    ScrollTo(GetScrollPosition(), false);
}

void ScrollView::SetFrame(const Vireo::CoordRect& frame)
{
    IView::SetFrame(frame);
    RepositionSubviews();
}
