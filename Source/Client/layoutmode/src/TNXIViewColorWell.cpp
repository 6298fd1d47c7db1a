/*
 * Lets the user choose a colour in two ways: a press or the space key opens a swatch palette in a
 * popover, while performClick opens the shared colour panel. Palette choices come back through
 * colorSelected and panel choices through changeColor. Both first call the m_colorChanged
 * callback, then store the colour with setColorValue, then send the well's action. m_value holds
 * the style colour and the base class holds the matching NSColor for drawing.
 */
#include "layoutmode/TNXIViewColorWell.h"

#include "layoutmode/NSColorIGColor.h"
#include "layoutmode/SwatchPaletteView.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSColorPanel.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

namespace {

void Actions(NSClass& cls) { cls.addMethod<TNXIViewColorWell>("colorSelected:", &TNXIViewColorWell::colorSelected); }

}

NS_DEFINE_CLASS_FACTORY(TNXIViewColorWell, NSColorWell, Actions)

TNXIViewColorWell::~TNXIViewColorWell() { closePalette(); }

// Stores and shows a colour without sending the action. A colour marked none is ignored, so this
// call cannot clear the well.
void TNXIViewColorWell::setColorValue(const Vireo::TNStyle::Color& color)
{
    if (color.none)
        return;
    const NSRef<NSColor> next = NSColorWithTNStyleColor(color);
    // Notices of the same colour do not redraw.
    if (!m_value.none && TruncatedHex(*NSColorWithTNStyleColor(m_value)) == TruncatedHex(*next))
        return;
    m_value = color;
    setColor(next);
}

// Gives a null reference until a first real colour has been stored.
NSRef<NSObject> TNXIViewColorWell::objectValue() const
{
    return m_value.none ? NSRef<NSObject>() : NSRef<NSObject>(NSColorWithTNStyleColor(m_value));
}

// Handles "value" here and leaves other bindings to the base class. A value that is not an NSColor
// still counts as handled, but the colour stays as it was.
bool TNXIViewColorWell::setValueForBinding(const std::string& binding, NSObject* value)
{
    if (binding != "value")
        return NSColorWell::setValueForBinding(binding, value);
    if (auto* color = NSDynamicCast<NSColor>(value))
        setColorValue(TNStyleColorValue(color));
    return true;
}

SwatchPaletteView* TNXIViewColorWell::palette() const
{
    return m_popover ? dynamic_cast<SwatchPaletteView*>(m_popover->contentView()) : nullptr;
}

// Builds a new palette each time, so it starts from the current colour and the current state of
// the represented object.
void TNXIViewColorWell::showPalette()
{
    closePalette();
    m_popover = NSMake<NSPopover>();
    auto palette = NSMake<SwatchPaletteView>(*this, *m_popover);
    palette->setTarget(this);
    palette->setAction("colorSelected:");
    palette->setColorPaletteColor(m_value);
    // The checkbox means "no colour", the opposite of the stored flag: a stored 1 shows it off, a
    // stored 0 shows it on.
    if (m_useNegativeColor && m_represented) {
        const NSRef<NSObject> value = m_represented->valueForKey(m_negativeKey);
        if (auto* on = NSDynamicCast<NSNumber>(value.get()))
            palette->setNoColorCheckboxValue(!on->boolValue());
    }
    // Comes after the colour and checkbox values are set, so the subviews are built with them
    // known.
    palette->setupSubviews();
    m_popover->setContentView(palette);
    // A well in no window opens under the key window's content.
    NSView* anchor = this;
    if (!window())
        if (NSWindow* key = NSApp ? NSApp->keyWindow() : nullptr)
            anchor = key->contentView();
    m_popover->showRelativeToRect(anchor->bounds(), *anchor);
}

void TNXIViewColorWell::closePalette()
{
    if (!m_popover)
        return;
    // The member gives up the popover before close() runs, so a nested call to closePalette finds
    // nothing left to close.
    NSRef<NSPopover> popover = std::move(m_popover);
    popover->close();
}

void TNXIViewColorWell::mouseDown(NSEvent&)
{
    if (isEnabled())
        showPalette();
}

void TNXIViewColorWell::keyDown(NSEvent& event)
{
    // Falls back to the plain characters when the form without modifiers is empty.
    const std::string& chars = event.charactersIgnoringModifiers().empty() ? event.characters()
                                                                            : event.charactersIgnoringModifiers();
    if (!chars.empty() && chars[0] == ' ' && isEnabled()) {
        showPalette();
        return;
    }
    NSColorWell::keyDown(event);
}

void TNXIViewColorWell::drawRect(CGContext& context, CGRect dirtyRect)
{
    // The base class draws first, so the focus ring lies on top of the swatch.
    NSColorWell::drawRect(context, dirtyRect);
    NSWindow* w = window();
    if (!w || w->firstResponder() != this)
        return;
    // The focus ring, outside the swatch.
    const CGRect b = bounds();
    context.SetRGBStrokeColor(0.23, 0.51, 0.96);
    context.SetLineWidth(2);
    context.StrokeRect(CGRectMake(b.origin.x + 1, b.origin.y + 1, b.size.width - 2, b.size.height - 2));
}

// The palette is closed before the panel opens, so the two choosers are not open together. With
// the modal flag set, doModal does the rest and returns after the run.
void TNXIViewColorWell::performClick(NSObject*)
{
    NSColorPanel* panel = NSColorPanel::sharedColorPanel();
    panel->setShowsAlpha(colorPanelShowsAlpha());
    closePalette();
    if (m_useModalColorPanelLoop) {
        doModal();
        return;
    }
    activate(true);
    if (!m_value.none)
        panel->setColor(NSColorWithTNStyleColor(m_value));
}

// Blocks until the panel's modal run ends. Choices made meanwhile arrive through changeColor, and
// nothing is undone afterwards.
void TNXIViewColorWell::doModal()
{
    // Holds the well alive through the run, as handlers called meanwhile could release it.
    NSRef<TNXIViewColorWell> keep(this);
    NSColorPanel* panel = NSColorPanel::sharedColorPanel();
    panel->setShowsAlpha(colorPanelShowsAlpha());
    activate(true);
    if (!m_value.none)
        panel->setColor(NSColorWithTNStyleColor(m_value));
    m_openModal = true;
    // Closing the panel (Escape, its close button) ends the run.
    NSApplication::sharedApplication().runModalForWindow(panel);
    m_openModal = false;
    if (panel->isVisible())
        panel->orderOut(this);
    deactivate();
}

// Ignores senders other than a colour panel and colours that convert to none.
void TNXIViewColorWell::changeColor(NSObject* sender)
{
    auto* panel = NSDynamicCast<NSColorPanel>(sender);
    if (!panel || !panel->color())
        return;
    NSRef<TNXIViewColorWell> keep(this);
    Vireo::TNStyle::Color chosen = TNStyleColorValue(panel->color());
    if (chosen.none)
        return;
    // Alpha is forced before the callback, so the callback, the stored value and the action all
    // see the same opaque colour.
    if (m_noTransparency)
        chosen.alpha = 1;
    // At this point colorValue() still gives the old colour.
    if (m_colorChanged)
        m_colorChanged(chosen);
    setColorValue(chosen);
    sendAction(action(), target());
}

// Serves two senders: a button is taken as the no-colour checkbox, anything else as a swatch
// choice.
void TNXIViewColorWell::colorSelected(NSObject* sender)
{
    NSRef<TNXIViewColorWell> keep(this);
    if (auto* box = NSDynamicCast<NSButton>(sender)) {
        const bool noColour = box->state() != 0;
        closePalette();
        if (m_negativeColorChanged)
            m_negativeColorChanged(!noColour);
        // Stores the inverse of the checkbox: ticked writes 0, unticked writes 1, which
        // showPalette turns back. This path neither changes the colour nor sends the action.
        if (m_represented)
            m_represented->setValueForKey(NSNumber::numberWithInt(noColour ? 0 : 1), m_negativeKey);
        return;
    }
    // The colour must be read before closePalette, which lets go of the popover that palette()
    // looks in.
    SwatchPaletteView* chooser = palette();
    const Vireo::TNStyle::Color chosen = chooser ? chooser->color() : Vireo::TNStyle::kNoColor;
    // Keeps the palette alive past closePalette, since this call may come from its own code.
    NSRef<NSObject> keepPalette(chooser);
    closePalette();
    if (chosen.none)
        return;
    if (m_colorChanged)
        m_colorChanged(chosen);
    setColorValue(chosen);
    // Stores the colour through the value binding, then sends the action.
    sendAction(action(), target());
}
