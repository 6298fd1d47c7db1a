#include "AppKit/NSColorWell.h"

#include "CoreGraphics/CGContext.h"

NS_DEFINE_CLASS_FACTORY(NSColorWell, NSControl, nullptr)

NSColorWell::NSColorWell() : m_color(NSColor::colorWithDeviceRed(1, 1, 1, 1)) {}

void NSColorWell::setColor(NSRef<NSColor> color)
{
    setNeedsDisplay(true);
    if (!color)
        return;
    m_color = std::move(color);
}

void NSColorWell::drawRect(CGContext& context, CGRect)
{
    const CGRect b = bounds();
    context.SetRGBFillColor(0.85, 0.85, 0.85);
    context.FillRect(b);
    const CGRect swatch = CGRectMake(b.origin.x + 4, b.origin.y + 4, b.size.width - 8, b.size.height - 8);
    context.SetRGBFillColor(m_color->redComponent(), m_color->greenComponent(), m_color->blueComponent(),
        m_color->alphaComponent());
    context.FillRect(swatch);
    context.SetRGBStrokeColor(0.4, 0.4, 0.4);
    context.SetLineWidth(1);
    context.StrokeRect(CGRectMake(b.origin.x + 0.5, b.origin.y + 0.5, b.size.width - 1, b.size.height - 1));
}
