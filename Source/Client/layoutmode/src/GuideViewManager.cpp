#include "layoutmode/GuideViewManager.h"

GuideViewManager::GuideViewManager(std::function<IView*()> layoutView) : m_layoutView(std::move(layoutView)) {}

GuideViewManager::~GuideViewManager()
{
    if (GuideView* guide = m_dragged.get())
        guide->RemoveFromParent();
}

bool GuideViewManager::InRemoveArea(const IView& ruler, const Vireo::CoordPoint& point)
{
    const Vireo::CoordRect b = ruler.GetBounds();
    return point.x >= b.left && point.x < b.Right() && point.y >= b.top && point.y < b.Bottom();
}

double GuideViewManager::PositionInLayout(IView& ruler, const Vireo::CoordPoint& point, IView& layout) const
{
    const Vireo::CoordPoint p = layout.ConvertPointFromView(point, &ruler);
    return m_orientation == GuideView::kHorizontal ? p.y : p.x;
}

void GuideViewManager::BeginRulerGuesture(IView&, int32_t rulerOrientation, const Vireo::CoordPoint&)
{
    if (!m_allowModification)
        return;
    m_dragging = true;
    m_orientation = rulerOrientation == 0 ? GuideView::kHorizontal : GuideView::kVertical;
}

void GuideViewManager::UpdateRulerGuesture(IView& ruler, const Vireo::CoordPoint& point)
{
    IView* layout = m_layoutView ? m_layoutView() : nullptr;
    if (!m_dragging || !layout)
        return;
    GuideView* guide = m_dragged.get();
    if (!guide) {
        auto made = Vireo::MakeRefCounted<GuideView>(m_orientation, 1, GuideView::kGuideColor);
        layout->AddChild(made.get());
        const Vireo::CoordRect b = layout->GetBounds();
        if (m_orientation == GuideView::kHorizontal)
            made->SetSpan(b.left, b.Right());
        else
            made->SetSpan(b.top, b.Bottom());
        m_dragged = made.get();
        guide = made.get();
    }
    guide->SetPosition(PositionInLayout(ruler, point, *layout));
    guide->SetVisible(!InRemoveArea(ruler, point));
}

void GuideViewManager::EndRulerGuesture(IView& ruler, const Vireo::CoordPoint& point)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    GuideView* guide = m_dragged.get();
    m_dragged = nullptr;
    if (!guide)
        return;
    IView* layout = guide->GetParent();
    if (!layout || InRemoveArea(ruler, point)) {
        guide->RemoveFromParent();
        return;
    }
    guide->SetPosition(PositionInLayout(ruler, point, *layout));
    m_guides.push_back({ m_orientation, guide->GetPosition() });
}
