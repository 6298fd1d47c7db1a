#include "layoutmode/GuideViewManager.h"

#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LMU_Command.h"

#include "DesignSurface/LayoutView.h"
#include "Trellis/TNLayout.h"

#include <cmath>

GuideViewManager::GuideViewManager(TNDocWindow& window) : m_window(window) {}

GuideViewManager::~GuideViewManager()
{
    if (GuideView* guide = m_dragged.get())
        guide->RemoveFromParent();
    UnInstallGuideViews();
}

IView* GuideViewManager::GetLayoutView() const
{
    DocViewController* doc = m_window.GetDocViewController();
    return doc ? doc->GetLayoutView() : nullptr;
}

bool GuideViewManager::AllowGuideModification() const
{
    return m_window.GetLayout() != nullptr && !m_window.OpenLayout(true);
}

std::vector<GuideViewManager::Guide> GuideViewManager::GetGuides() const
{
    std::vector<Guide> guides;
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return guides;
    const Vireo::GuideList& list = layout->GetGuideList();
    for (short i = 0; i < list.GetCount(); ++i) {
        const Vireo::TGuide& g = list.Get(i);
        guides.push_back({ g.type == Vireo::TGuide::kHorizontal ? GuideView::kHorizontal : GuideView::kVertical,
            g.position });
    }
    return guides;
}

std::vector<GuideView*> GuideViewManager::GetGuideViews() const
{
    std::vector<GuideView*> views;
    for (const auto& view : m_views)
        if (GuideView* v = view.get())
            views.push_back(v);
    return views;
}

GuideView* GuideViewManager::CreateGuideView(IView& layout, GuideView::Orientation orientation, double position,
    bool locked)
{
    auto made = Vireo::MakeRefCounted<GuideView>(orientation, 1, locked ? GuideView::kLockedGuideColor : GuideView::kGuideColor);
    layout.AddChild(made.get());
    const Vireo::CoordRect b = layout.GetBounds();
    if (orientation == GuideView::kHorizontal)
        made->SetSpan(b.left, b.Right());
    else
        made->SetSpan(b.top, b.Bottom());
    made->SetPosition(position);
    return made.get();
}

void GuideViewManager::UnInstallGuideViews()
{
    for (const auto& view : m_views)
        if (GuideView* v = view.get())
            v->RemoveFromParent();
    m_views.clear();
}

void GuideViewManager::ReInstallGuideViews()
{
    UnInstallGuideViews();
    IView* layoutView = GetLayoutView();
    const auto& layout = m_window.GetLayout();
    if (!layoutView || !layout)
        return;
    const Vireo::GuideList& list = layout->GetGuideList();
    for (short i = 0; i < list.GetCount(); ++i) {
        const Vireo::TGuide& g = list.Get(i);
        const auto orientation = g.type == Vireo::TGuide::kHorizontal ? GuideView::kHorizontal : GuideView::kVertical;
        m_views.emplace_back(CreateGuideView(*layoutView, orientation, g.position, g.HasFlag(Vireo::TGuide::kLocked)));
    }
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
    if (!AllowGuideModification())
        return;
    m_dragging = true;
    m_orientation = rulerOrientation == 0 ? GuideView::kHorizontal : GuideView::kVertical;
}

void GuideViewManager::UpdateRulerGuesture(IView& ruler, const Vireo::CoordPoint& point)
{
    IView* layout = GetLayoutView();
    if (!m_dragging || !layout)
        return;
    GuideView* guide = m_dragged.get();
    if (!guide) {
        guide = CreateGuideView(*layout, m_orientation, PositionInLayout(ruler, point, *layout), false);
        m_dragged = guide;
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
    const auto& stored = m_window.GetLayout();
    if (!layout || !stored || InRemoveArea(ruler, point)) {
        guide->RemoveFromParent();
        return;
    }
    const double position = std::round(PositionInLayout(ruler, point, *layout));
    const Vireo::TGuide entry { m_orientation == GuideView::kHorizontal ? Vireo::TGuide::kHorizontal : Vireo::TGuide::kVertical,
        0, position };
    // A full list takes no guide and leaves no undo step.
    if (stored->GetGuideList().GetCount() >= Vireo::GuideList::kMaxGuides
        || LMU_Command::SnapShotCommand(m_window, Vireo::kUndoGuides, Vireo::kSnapshotPlain, true, false)) {
        guide->RemoveFromParent();
        return;
    }
    stored->GetGuideList().Add(entry);
    guide->SetPosition(position);
    m_views.emplace_back(guide);
}
