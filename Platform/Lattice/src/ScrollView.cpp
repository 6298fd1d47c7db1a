/*
 * Scrolls a document by moving the bounds origin of a content view, and keeps two scroll bars in
 * step with it. Scrolling by bars, by line or to reveal a rectangle ends in ScrollTo, which limits
 * the position, sets the bounds and may tell the delegate. A new frame goes through
 * RepositionSubviews, which sizes the content and then updates the bars. Since a bar that appears
 * takes room from the content, RepositionSubviews and UpdateScrollers call each other;
 * m_repositioning and m_togglingVertical keep that from running on.
 */
#include "Lattice/ScrollView.h"

#include "Lattice/CVScrollBar.h"

#include <algorithm>

ScrollView::ScrollView() : m_content(Vireo::MakeRefCounted<IView>())
{
    AddChild(m_content.get());
}

void ScrollView::Init(IScrollViewDelegate* delegate, bool managesScrollers, IView*, bool)
{
    m_delegate = delegate;
    m_managesScrollers = managesScrollers;
    // The bars are made once; a later call keeps those already there. The delegate may supply its
    // own, otherwise a plain CVScrollBar is used.
    if (managesScrollers && !m_vertical) {
        for (auto* bar : { &m_vertical, &m_horizontal }) {
            if (delegate)
                *bar = delegate->CreateScroller(bar == &m_vertical);
            if (!*bar)
                *bar = Vireo::MakeRefCounted<CVScrollBar>();
            (*bar)->InitWithPositionAndSize({ 0, 0, kScrollerSize, kScrollerSize }, bar == &m_vertical);
            (*bar)->SetVisible(false);
            // The callback holds a plain pointer, because a counted reference to the bar inside
            // its own callback would keep the bar alive for good.
            CVScrollBar* self = bar->get();
            (*bar)->AddActionCallback([this, self](int32_t part) { ScrollerAction(*self, part); });
            AddChild(bar->get());
        }
    }
    RepositionSubviews();
}

Vireo::CoordRect ScrollView::GetAreaInsideScrollers() const
{
    const Vireo::CoordRect& f = GetFrame();
    if (!m_managesScrollers || m_kiosk)
        return { 0, 0, f.width, f.height };
    // The strip at the bottom stays reserved even while the horizontal bar is hidden; the one at
    // the right is taken only while the vertical bar shows. With a scroller size of 16, a frame of
    // 300 by 200 leaves 284 by 184 with the vertical bar and 300 by 184 without.
    return { 0, 0, std::max(0.0, f.width - (m_verticalShown ? kScrollerSize : 0)), std::max(0.0, f.height - kScrollerSize) };
}

void ScrollView::SetHorizontalScrollerInset(double inset)
{
    if (inset == m_horizontalInset)
        return;
    m_horizontalInset = inset;
    UpdateScrollers();
}

void ScrollView::UpdateScrollers()
{
    if (!m_vertical || !m_horizontal)
        return;
    const Vireo::CoordRect& f = GetFrame();
    const Vireo::CoordRect& content = m_content->GetFrame();
    // The half unit of slack keeps rounding from calling up a bar: a document 200.4 high in a
    // content view 200 high shows none.
    const bool vertical = m_managesScrollers && !m_kiosk && m_documentBounds.height > content.height + 0.5;
    // Showing or hiding the vertical one changes the room of the content.
    if (vertical != m_verticalShown && !m_togglingVertical) {
        m_verticalShown = vertical;
        // RepositionSubviews comes back into this method, which then places both bars in the new
        // room, so the outer call can return. The flag lets that inner call go on to the placing
        // without a second toggle; otherwise a bar that changes its own need could flip on and off
        // without end.
        m_togglingVertical = true;
        RepositionSubviews();
        m_togglingVertical = false;
        return;
    }
    const bool horizontal = m_managesScrollers && !m_kiosk && m_documentBounds.width > content.width + 0.5;
    const Vireo::CoordPoint at = GetScrollPosition(), lo = GetMinScrollPosition(), hi = GetMaxScrollPosition();
    auto place = [](CVScrollBar& bar, bool shown, const Vireo::CoordRect& frame, double seen, double whole, double value) {
        bar.SetVisible(shown);
        if (!shown)
            return;
        bar.SetFrame(frame);
        // The thumb's size is the visible share: 200 seen of 800 gives 0.25. Its place is the
        // share of the scroll range: 150 in a range from 0 to 600 is also 0.25.
        bar.SetProportionalView(whole > 0 ? std::min(1.0, seen / whole) : 1.0);
        bar.SetProportionalValue(value);
    };
    const double bottom = std::max(0.0, f.height - kScrollerSize);
    place(*m_vertical, m_verticalShown, { std::max(0.0, f.width - kScrollerSize), 0, kScrollerSize, bottom },
        content.height, m_documentBounds.height, hi.y > lo.y ? (at.y - lo.y) / (hi.y - lo.y) : 0);
    const double right = std::max(0.0, f.width - (m_verticalShown ? kScrollerSize : 0));
    // The bar starts after the inset, and is hidden when the inset leaves it no width.
    place(*m_horizontal, horizontal && right > m_horizontalInset,
        { m_horizontalInset, bottom, right - m_horizontalInset, kScrollerSize }, content.width, m_documentBounds.width,
        hi.x > lo.x ? (at.x - lo.x) / (hi.x - lo.x) : 0);
}

void ScrollView::ScrollerAction(const CVScrollBar& bar, int32_t part)
{
    const bool vertical = &bar == m_vertical.get();
    const Vireo::CoordPoint at = GetScrollPosition(), lo = GetMinScrollPosition(), hi = GetMaxScrollPosition();
    const Vireo::CoordSize line = m_delegate ? m_delegate->GetLineScroll() : Vireo::CoordSize { 24, 24 };
    const Vireo::CoordRect& content = m_content->GetFrame();
    const double now = vertical ? at.y : at.x, min = vertical ? lo.y : lo.x, max = vertical ? hi.y : hi.x;
    // A page leaves a line of the last in sight.
    const double page = std::max(vertical ? line.height : line.width, (vertical ? content.height : content.width)
        - (vertical ? line.height : line.width));
    double to = now;
    switch (part) {
    // The reverse of what UpdateScrollers sets: a thumb at 0.5 in a range from 0 to 600 gives 300.
    // The other parts may step past the ends, as ScrollTo limits the result.
    case CVScrollBar::kThumb: to = min + bar.GetProportionalValue() * (max - min); break;
    case CVScrollBar::kStartArrow: to = now - (vertical ? line.height : line.width); break;
    case CVScrollBar::kEndArrow: to = now + (vertical ? line.height : line.width); break;
    case CVScrollBar::kPageBefore: to = now - page; break;
    case CVScrollBar::kPageAfter: to = now + page; break;
    default: return;
    }
    if (m_delegate && to != now)
        m_delegate->OnAboutToScrollInteractively();
    ScrollTo(vertical ? Vireo::CoordPoint { at.x, to } : Vireo::CoordPoint { to, at.y }, true);
}

void ScrollView::SetDocumentBounds(const Vireo::CoordRect& bounds)
{
    m_documentBounds = bounds;
    // Scrolling to the present position pulls it inside the new bounds and refreshes the bars. The
    // delegate is not told, even if the position changes.
    ScrollTo(GetScrollPosition(), false);
}

Vireo::CoordPoint ScrollView::GetScrollPosition() const
{
    // The bounds origin of the content view is the one record of the position.
    Vireo::CoordRect b = m_content->GetBounds();
    return { b.left, b.top };
}

Vireo::CoordPoint ScrollView::GetMaxScrollPosition() const
{
    const Vireo::CoordRect& f = m_content->GetFrame();
    // A document 1000 wide in a content view of 300 scrolls to 700. One narrower than the view
    // gives its own left edge, so the maximum does not fall below the start of the document.
    return { std::max(m_documentBounds.left, m_documentBounds.Right() - f.width),
        std::max(m_documentBounds.top, m_documentBounds.top + m_documentBounds.height - f.height) };
}

void ScrollView::ScrollTo(const Vireo::CoordPoint& position, bool notify)
{
    Vireo::CoordPoint lo = GetMinScrollPosition();
    Vireo::CoordPoint hi = GetMaxScrollPosition();
    Vireo::CoordPoint p { std::clamp(position.x, lo.x, hi.x), std::clamp(position.y, lo.y, hi.y) };
    const Vireo::CoordRect& f = m_content->GetFrame();
    // Read before the bounds change, since the position is stored in them.
    Vireo::CoordPoint old = GetScrollPosition();
    // New bounds mark the content to draw again; the same ones nothing.
    m_content->SetExplicitBounds({ p.x, p.y, f.width, f.height });
    // During a reposition the bars wait, as RepositionSubviews updates them once at its end.
    if (!m_repositioning)
        UpdateScrollers();
    if (notify && m_delegate && !(old == p))
        m_delegate->ScrollPositionHasChanged();
}

namespace {

// The start of the visible span along one axis that shows [lo, hi].
double Reveal(double lo, double hi, double start, double length)
{
    // A span too long to fit shows its beginning. With 50 visible from 100, a span from 80 to 90
    // moves the start to 80, one from 120 to 170 moves it to 120, and one from 110 to 130 leaves
    // it at 100.
    if (lo < start || hi - lo > length)
        return lo;
    if (hi > start + length)
        return hi - length;
    return start;
}

}

bool ScrollView::ScrollRectOfDescendentViewToVisible(const Vireo::CoordRect& rect, const IView* descendant)
{
    // This test also guarantees that the walk up the parents below meets the content view before
    // it runs out of parents.
    if (!descendant || (descendant != m_content.get() && !descendant->IsDescendantOf(m_content.get())))
        return false;
    Vireo::CoordRect r = descendant->ConvertRectToView(rect, m_content.get());
    const Vireo::CoordRect visible = m_content->GetBounds();
    // The ancestors up to the content view may widen the rectangle.
    for (const IView* v = descendant; v != m_content.get();) {
        // Each ancestor, the content view last, adjusts the rectangle in its own coordinates;
        // between steps it is kept in those of the content view.
        v = v->GetParent();
        Vireo::CoordRect local = v->ConvertRectFromView(r, m_content.get());
        v->AdjustScrollRectOfDescendent(local, v->ConvertRectFromView(visible, m_content.get()), descendant);
        r = v->ConvertRectToView(local, m_content.get());
    }
    const Vireo::CoordPoint old = GetScrollPosition();
    ScrollTo({ Reveal(r.left, r.Right(), visible.left, visible.width),
                 Reveal(r.top, r.top + r.height, visible.top, visible.height) },
        true);
    // True only if the view really moved, so a rectangle already in sight gives false.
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
    // A count and not a flag, so that a nested call made by the delegate leaves the outer one
    // still marked.
    ++m_repositioning;
    m_content->SetFrame(GetAreaInsideScrollers());
    ScrollTo(GetScrollPosition(), false);
    if (m_delegate)
        m_delegate->DidRepositionSubviews();
    --m_repositioning;
    UpdateScrollers();
}

void ScrollView::SetContentFrame(const Vireo::CoordRect& frame)
{
    if (frame == m_content->GetFrame())
        return;
    // This frame lasts until the next RepositionSubviews, which sets the area inside the scrollers
    // again.
    m_content->SetFrame(frame);
    ScrollTo(GetScrollPosition(), false);
}

void ScrollView::SetFrame(const Vireo::CoordRect& frame)
{
    // The base class goes first, because the layout is computed from the stored frame.
    IView::SetFrame(frame);
    RepositionSubviews();
}
