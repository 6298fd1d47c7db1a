#include "browse/FieldBoundaryView.h"

#include "DesignSurface/LayoutObjectView.h"
#include "Lattice/IGraphics.h"

FieldBoundaryView::FieldBoundaryView(LayoutObjectView& source) : m_source(&source) {}

void FieldBoundaryView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    if (!m_source)
        return;
    // Only the active border: a one-point frame in the focus colour.
    const Vireo::CoordRect b = GetBounds();
    graphics.SetStrokeColor({ 0.23f, 0.51f, 0.96f, 1.f });
    graphics.SetLineWidth(1);
    graphics.StrokeRect({ b.left + 0.5, b.top + 0.5, b.width - 1, b.height - 1 });
}
