/*
 * Draws a gradient's angle handle and turns mouse drags on it into movement steps for a delegate.
 * The view does not move itself: the delegate gets the distance since the last drag event and acts
 * on it.
 */
#include "layoutmode/GradientAngleKnobView.h"

#include "layoutmode/IGradientAngleKnobViewDelegate.h"

#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"

#include <cairo.h>

#include <algorithm>

const igColor GradientAngleKnobView::kGradientAngleKnobViewFill { 0.2f, 0.6f, 1.0f, 1.0f };
const igColor GradientAngleKnobView::kGradientAngleKnobViewStroke { 0.2f, 0.4f, 0.8f, 1.0f };

void GradientAngleKnobView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    graphics.SaveState();
    if (cairo_t* cr = graphics.GetCairoContext())
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    graphics.SetFillColor(kGradientAngleKnobViewFill);
    graphics.SetStrokeColor(kGradientAngleKnobViewStroke);
    graphics.SetLineWidth(0.5);
    const Vireo::CoordRect bounds = GetBounds();
    // Half the shorter side turns a square view into a full circle; a radius of 0 leaves square
    // corners.
    graphics.FillAndStrokeInsideRoundedRect(bounds, m_round ? std::min(bounds.width, bounds.height) / 2 : 0);
    graphics.RestoreState();
}

void GradientAngleKnobView::OnMouseDrag(const IMouseDragEvent* event)
{
    if (!event || !GetParent())
        return;
    // The handle moves under the mouse: measure in its parent's coordinates.
    const Vireo::CoordPoint at = ConvertPointToView(event->location, GetParent());
    // The flag marks the first step of a drag for the delegate and holds only until its call below
    // returns.
    m_firstStep = !m_dragging;
    if (!m_dragging) {
        // The first step measures from where the button went down, so movement before the first
        // drag event is not lost.
        m_lastDrag = ConvertPointToView(event->downLocation, GetParent());
        m_dragging = true;
    }
    const Vireo::CoordPoint delta { at.x - m_lastDrag.x, at.y - m_lastDrag.y };
    m_lastDrag = at;
    if (m_delegate)
        m_delegate->DraggingGradientKnob(*this, delta);
    m_firstStep = false;
    NeedsDisplay();
}
