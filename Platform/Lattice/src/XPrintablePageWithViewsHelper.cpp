/*
 * Prints an area of a view tree onto a page, bringing the root's pending display work up to date
 * first.
 */
#include "Lattice/XPrintablePageWithViewsHelper.h"

#include "Lattice/IGraphics.h"
#include "Lattice/ITopLevelViewBackEnd.h"
#include "Lattice/IView.h"

#include <algorithm>

void XPrintablePageWithViewsHelper::PrintRoot(IGraphics& graphics, const Vireo::CoordPoint& origin,
    const Vireo::CoordRect& area)
{
    if (ITopLevelViewBackEnd* backEnd = m_root.GetTopLevelBackEnd()) {
        backEnd->PrepareViewsForPendingDisplay();
        backEnd->DiscardPendingDisplay();
    }
    const Vireo::CoordRect frame = m_root.GetFrame();
    // The frame only grows: with a right edge of 600 and an area reaching 800, it becomes 800
    // wide.
    m_root.SetFrame({ 0, 0, std::max(frame.Right(), area.Right()), std::max(frame.Bottom(), area.Bottom()) });
    PrintView(graphics, m_root, origin, area);
}

void XPrintablePageWithViewsHelper::PrintView(IGraphics& graphics, IView& view, const Vireo::CoordPoint& origin,
    const Vireo::CoordRect& area)
{
    graphics.SaveState();
    graphics.Translate(origin.x, origin.y);
    // Clipping follows the translation, so area is in the view's own coordinates.
    graphics.ClipToRect(area);
    view.DrawTree(graphics, area);
    graphics.RestoreState();
}
