/*
 * Draws a popover's close button and dismisses the popover when the mouse is released over it,
 * while event priority is left to the popover itself.
 */
#include "DesignSurface/PopoverCloseButtonView.h"

#include "DesignSurface/DSResources.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"

namespace {

// Loaded once and kept for the life of the process.
const IImage* CloseButtonImage()
{
    static const std::unique_ptr<IImage> image = DSCreateResourceImageFromName("PopoverCloseButton");
    return image.get();
}

}

void PopoverCloseButtonView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    // If the image couldn't be loaded, nothing is drawn, but clicks still work.
    if (const IImage* image = CloseButtonImage())
        graphics.DrawImage(*image, GetBounds());
}

void PopoverCloseButtonView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (!event)
        return;
    const Vireo::CoordPoint p = ConvertPointFromView(event->rootLocation, nullptr);
    const Vireo::CoordRect b = GetBounds();
    // Releasing outside the bounds leaves the popover open; the right and bottom edges count as
    // outside.
    if (p.x >= b.left && p.y >= b.top && p.x < b.Right() && p.y < b.Bottom())
        m_popover.DismissPopover();
}

bool PopoverCloseButtonView::HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const
{
    return m_popover.HasEventPriority(event, point);
}
