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
    const Vireo::CoordRect frame = GetFrame();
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

void CVScrollableContent::PlaceContent()
{
    if (!m_content)
        return;
    const Vireo::CoordRect f = m_content->GetFrame();
    m_content->SetFrame({ -m_position.x, -m_position.y, f.width, f.height });
    NeedsDisplay();
}
