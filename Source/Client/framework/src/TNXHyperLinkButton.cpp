/*
 * Draws a button as link text with an optional underline and reports clicks to a delegate.
 * Hovering switches the underline while the button is enabled, unless a persistent underline has
 * been set. Changes to the underline or enabled state request a redraw, and drawRect paints from
 * the stored state.
 */
#include "framework/TNXHyperLinkButton.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

namespace {

void Actions(NSClass& cls) { cls.addMethod<TNXHyperLinkButton>("awakeFromNib", &TNXHyperLinkButton::awakeFromNib); }

// Entered and exited, while the application is active.
constexpr NSUInteger kTrackingOptions = 65;

}

NS_DEFINE_CLASS_FACTORY(TNXHyperLinkButton, NSButton, Actions)

void TNXHyperLinkButton::awakeFromNib(NSObject*)
{
    // The alpha given is 100; a colour keeps it at most 1.
    m_linkColor = NSColor::colorWithDeviceRed(0, 0.53, 0.8, 1);
    // Without a tracking area the entered and exited events that drive the underline would not
    // arrive.
    addTrackingArea(kTrackingOptions);
    resetCursorRects();
    setNeedsDisplay(true);
}

void TNXHyperLinkButton::resetCursorRects() { m_pointingHand = isEnabled(); }

void TNXHyperLinkButton::Underline(bool on)
{
    // An unchanged state returns early and costs no redraw.
    if (m_underlined == on)
        return;
    m_underlined = on;
    setNeedsDisplay(true);
}

void TNXHyperLinkButton::setPersistentUnderline(bool on)
{
    m_persistentUnderline = on;
    // Turning persistence off leaves the line visible until the mouse next leaves the enabled
    // button or the button is disabled.
    if (on)
        Underline(true);
}

void TNXHyperLinkButton::mouseEntered(NSEvent&)
{
    if (isEnabled() && !m_persistentUnderline)
        Underline(true);
}

void TNXHyperLinkButton::mouseExited(NSEvent&)
{
    if (isEnabled() && !m_persistentUnderline)
        Underline(false);
}

// The click is reported on the press, without waiting for the release.
void TNXHyperLinkButton::mouseDown(NSEvent&) { performClick(this); }

void TNXHyperLinkButton::performClick(NSObject*)
{
    if (m_delegate)
        m_delegate->DoButtonClick(*this);
}

void TNXHyperLinkButton::setEnabled(bool enabled)
{
    if (!m_persistentUnderline) {
        if (!enabled)
            Underline(false);
        setNeedsDisplay(true);
        if (enabled)
            if (NSWindow* w = window())
                w->resetCursorRects();
    }
    NSButton::setEnabled(enabled);
    // Assigned directly, because a call to resetCursorRects before the base class update would
    // still read the old enabled state.
    m_pointingHand = enabled;
}

void TNXHyperLinkButton::drawRect(CGContext& context, CGRect)
{
    const CGRect b = bounds();
    NSDrawText(context, title(), b, 12, false, isEnabled() ? 0 : 0.6);
    if (!m_underlined)
        return;
    // The line starts 3 in from the left. Text 80 wide gives a width of 83 and a line of 80;
    // bounds only 60 wide cut the line to 57.
    const double width = std::min(b.size.width, NSSizeOfText(title(), 12).width + 3);
    NSColor* c = m_linkColor.get();
    context.SetRGBFillColor(c ? c->redComponent() : 0, c ? c->greenComponent() : 0.53, c ? c->blueComponent() : 0.8);
    context.FillRect(CGRectMake(b.origin.x + 3, b.origin.y + 3, width - 3, 1));
}
