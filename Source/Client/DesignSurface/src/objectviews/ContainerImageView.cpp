/*
 * Shows a container's content as a child of the container view, leaving layout and drawing to
 * ContainerImageViewCommon. A press to enter goes back through the owner's behaviour to the active
 * object view.
 */
#include "DesignSurface/ContainerImageView.h"

#include "DesignSurface/ContainerLayoutObjectView.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/TNControlViewFactory.h"
#include "DesignSurface/LayoutObjectBehavior.h"

void ContainerImageView::UpdateComponents(int32_t what)
{
    if (m_owner)
        ContainerImageViewCommon::UpdateComponents(*m_owner, *this, what);
    // Asked for even without an owner.
    NeedsDisplay();
}

void ContainerImageView::EnterContainer(const Vireo::CoordPoint&, const IMouseButtonDownEvent* event)
{
    LayoutObjectBehavior* behavior = m_owner ? m_owner->GetBehavior() : nullptr;
    IActiveObjectView* active = behavior ? behavior->GetActiveObjectView() : nullptr;
    // The owner cannot be null here, since the active view was reached through it.
    if (active)
        active->EnterObject(*m_owner, event, m_owner->GetPortalRowOffset(), Vireo::TNStyle::kNormal);
}

IView* ContainerImageView::CreateTextView(ContainerLayoutObjectView& owner)
{
    LayoutObjectBehavior* behavior = owner.GetBehavior();
    IPlatformControlViewFactory* factory = GetPlatformControlViewFactory();
    // On null the caption is left out and creation is tried again at the next update.
    return behavior && factory ? factory->CreateTextView(&behavior->GetWindow(), nullptr) : nullptr;
}

void ContainerImageView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    if (m_owner)
        ContainerImageViewCommon::DrawView(*m_owner, g, GetBounds());
}
