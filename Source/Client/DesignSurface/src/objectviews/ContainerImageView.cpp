#include "DesignSurface/ContainerImageView.h"

#include "DesignSurface/ContainerLayoutObjectView.h"
#include "DesignSurface/ContainerRenderer.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "Lattice/IGraphicsTextStyle.h"

#include <algorithm>

void ContainerImageView::UpdateComponents()
{
    if (ContainerRenderer* renderer = m_owner ? m_owner->GetContainerRenderer() : nullptr)
        renderer->RelayoutComponents(GetBounds());
    NeedsDisplay();
}

void ContainerImageView::EnterContainer(const Vireo::CoordPoint&, const IMouseButtonDownEvent* event)
{
    LayoutObjectBehavior* behavior = m_owner ? m_owner->GetBehavior() : nullptr;
    IActiveObjectView* active = behavior ? behavior->GetActiveObjectView() : nullptr;
    if (active)
        active->EnterObject(*m_owner, event, m_owner->GetPortalRowOffset(), Vireo::TNStyle::kNormal);
}

void ContainerImageView::DrawCaption(IGraphics& g, const Vireo::unistring& text, const Vireo::CoordRect& rect) const
{
    const LayoutView* lv = m_owner->GetLayoutView();
    const IGraphicsTextStyle* plain = lv ? lv->GetPlainTextStyle() : nullptr;
    IGraphicsTextImplementation* impl = g.GetTextImplementation();
    if (!plain || !impl || text.empty())
        return;
    float ascent = 0, descent = 0, leading = 0;
    impl->GetFontMetrics_ig(*plain, ascent, descent, leading);
    const double width = impl->GraphemeWidth_ig(*plain, text.data(), 0, uint32_t(text.size()));
    g.SaveState();
    g.ClipToRect(rect);
    const double left = rect.left + std::max(0.0, (rect.width - width) / 2);
    impl->RenderText_ig(*plain, { left, rect.top + ascent }, text.data(), 0, uint32_t(text.size()));
    g.RestoreState();
}

void ContainerImageView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    ContainerRenderer* renderer = m_owner ? m_owner->GetContainerRenderer() : nullptr;
    if (!renderer)
        return;
    g.SaveState();
    g.ClipToRect(GetBounds());
    renderer->Draw(g);
    DrawCaption(g, renderer->GetText(), renderer->GetTextBounds());
    g.RestoreState();
}
