/*
 * Turns a view's local point into screen coordinates, flips y for the native bottom left origin
 * and hands over to DynamicToolTipMac.
 */
#include "docwindow/DynamicTooltip.h"

#include "Lattice/IView.h"
#include "DynamicToolTipMac.h"
#include "framework/ScreenConversions.h"

void DynamicTooltip::Show(const Vireo::unistring& text, const IView& view, const Vireo::CoordPoint& point)
{
    Vireo::CoordPoint screen = view.GetScreenCoordinatesFromLocal(point);
    screen.y = FlipScreenY(float(screen.y));
    DynamicToolTipMac::SetString(text, screen);
}

void DynamicTooltip::Hide() { DynamicToolTipMac::Hide(); }
