#include "AppKit/NSColorWell.h"

#include "AppKit/NSColorPanel.h"

#include "CoreGraphics/CGContext.h"

namespace {

void AddColorWellActions(NSClass& cls)
{
    cls.addMethod(SEL("changeColor:"), &NSColorWell::changeColor);
}

}

NS_DEFINE_CLASS_FACTORY(NSColorWell, NSControl, AddColorWellActions)

NSColorWell::NSColorWell() : m_color(NSColor::colorWithDeviceRed(1, 1, 1, 1)) {}

NSColorWell::~NSColorWell()
{
    if (m_active)
        deactivate();
}

void NSColorWell::activate(bool exclusive)
{
    NSColorPanel* panel = NSColorPanel::sharedColorPanel();
    if (exclusive)
        if (auto* other = NSDynamicCast<NSColorWell>(panel->target()); other && other != this)
            other->deactivate();
    m_active = true;
    panel->setTarget(this);
    panel->setColor(m_color);
    panel->orderFront(this);
    setNeedsDisplay(true);
}

void NSColorWell::deactivate()
{
    m_active = false;
    if (NSColorPanel::sharedColorPanelExists() && NSColorPanel::sharedColorPanel()->target() == this)
        NSColorPanel::sharedColorPanel()->setTarget(nullptr);
    setNeedsDisplay(true);
}

void NSColorWell::changeColor(NSObject* sender)
{
    auto* panel = NSDynamicCast<NSColorPanel>(sender);
    if (!panel || !panel->color())
        return;
    NSRef<NSColorWell> keepAlive(this);
    setColor(NSRef<NSColor>(panel->color()));
    sendAction(action(), target());
}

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
