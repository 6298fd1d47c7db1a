/*
 * Scrolls one content view by moving its frame inside this view, keeping the position within the
 * scrollable bounds. New bounds and a new frame both go through ScrollTo, which clamps again,
 * places the content and tells the delegate only if the position changed. Positions are in the
 * content's units, frames in this view's.
 */
#include "Lattice/CVScrollableContent.h"

#include <algorithm>

void CVScrollableContent::Init(IView* view, IScrollViewDelegate* delegate)
{
    m_delegate = delegate;
    if (m_content)
        m_content->RemoveFromParent();
    m_content = view;
    if (!view)
        return;
    AddChild(view);
    // Without bounds set earlier, the content's own size is the range.
    if (m_scrollable.IsEmpty())
        m_scrollable = { 0, 0, view->GetFrame().width, view->GetFrame().height };
    PlaceContent();
}

void CVScrollableContent::SetScrollableBounds(const Vireo::CoordRect& bounds)
{
    m_scrollable = bounds;
    ScrollTo(m_position);
}

void CVScrollableContent::ScrollTo(const Vireo::CoordPoint& position)
{
    const Vireo::CoordRect frame = ViewSize();
    // Bounds of 500 from 0 and a view of 200 allow 0 to 300. With bounds of only 100 the end would
    // be -100; the outer max makes it 0, as clamp needs a range that is not reversed.
    const double maxX = std::max(m_scrollable.left, m_scrollable.Right() - frame.width);
    const double maxY = std::max(m_scrollable.top, m_scrollable.Bottom() - frame.height);
    const Vireo::CoordPoint clamped { std::clamp(position.x, m_scrollable.left, maxX),
        std::clamp(position.y, m_scrollable.top, maxY) };
    const bool changed = !(clamped == m_position);
    m_position = clamped;
    PlaceContent();
    if (changed && m_delegate)
        m_delegate->ScrollPositionHasChanged();
}

void CVScrollableContent::SetFrame(const Vireo::CoordRect& frame)
{
    IView::SetFrame(frame);
    ScrollTo(m_position);
}

Vireo::CoordRect CVScrollableContent::ViewSize() const
{
    // The view's extent measured in the content's units.
    const Vireo::CoordRect frame = GetFrame();
    const Vireo::Coord3x3Matrix t = m_content ? m_content->GetAffineTransform() : Vireo::Coord3x3Matrix {};
    // At a scale of 2, a frame 400 wide shows 200 units. A scale of 0 or less is not divided by.
    return { 0, 0, t.a > 0 ? frame.width / t.a : frame.width, t.d > 0 ? frame.height / t.d : frame.height };
}

void CVScrollableContent::PlaceContent()
{
    if (!m_content)
        return;
    const Vireo::CoordRect f = m_content->GetFrame();
    const Vireo::Coord3x3Matrix& t = m_content->GetAffineTransform();
    // The content moves against the scroll position, scaled to this view's units: position 50 at
    // scale 2 puts it at -100.
    const Vireo::CoordRect placed { -m_position.x * t.a, -m_position.y * t.d, f.width, f.height };
    if (placed == f)
        return;
    m_content->SetFrame(placed);
    NeedsDisplay();
}
