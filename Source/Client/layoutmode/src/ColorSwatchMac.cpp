/*
 * Shows a single colour as a small view that can be clicked, dragged from and dropped on, leaving
 * each decision to a delegate. A press records where it began, movement beyond a threshold asks
 * the delegate to start a drag, and a release without a drag counts as a click. An empty swatch
 * takes no clicks and starts no drags but can still receive a colour. Colours travel on the
 * pasteboard as a line of text, written and parsed by the two free functions, which other views
 * can use too.
 */
#include "layoutmode/ColorSwatchMac.h"

#include "framework/XResString.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "CoreGraphics/CGContext.h"

#include <cstdio>

NS_DEFINE_CLASS(ColorSwatchMac, NSView, nullptr)

namespace {

constexpr int16_t kStrings = 329;
constexpr int16_t kNoColourTip = 297, kColourTip = 298;
// The square of 5 units, compared with a squared distance so that no root is needed.
constexpr double kDragDistanceSquared = 25;

bool HasColorType(const NSPasteboard& pasteboard)
{
    for (const std::string& type : pasteboard.types())
        if (type == NSColorPboardType)
            return true;
    return false;
}

}

// Writes the four channels as text with blanks between, such as "1 0.5 0 1". Nine significant
// digits are enough to restore a float exactly.
bool WriteColorToPasteboard(NSPasteboard& pasteboard, const Vireo::TNStyle::Color& color)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.9g %.9g %.9g %.9g", color.red, color.green, color.blue, color.alpha);
    // The type has to be declared before data can be set for it.
    pasteboard.declareTypes({ NSColorPboardType });
    return pasteboard.setDataForType(text, NSColorPboardType);
}

// Returns false and leaves the output untouched unless the text is exactly four numbers from 0 to
// 1.
bool ReadColorFromPasteboard(const NSPasteboard& pasteboard, Vireo::TNStyle::Color& color)
{
    const std::string* text = pasteboard.dataForType(NSColorPboardType);
    Vireo::TNStyle::Color read;
    char rest = 0;
    if (!text
        || std::sscanf(text->c_str(), "%f %f %f %f %c", &read.red, &read.green, &read.blue, &read.alpha, &rest) != 4)
        return false;
    for (float v : { read.red, read.green, read.blue, read.alpha })
        if (!(v >= 0 && v <= 1))
            return false;
    color = read;
    return true;
}

ColorSwatchMac::ColorSwatchMac(CGRect frame, ColorSwatchMacDelegate* delegate) : NSView(frame), m_delegate(delegate)
{
    registerForDraggedTypes({ NSColorPboardType });
    updateTrackingAreas();
    // Set here because setColor returns early for an unchanged colour and would leave a new swatch
    // without a tooltip.
    setToolTip(XGetResString(kStrings, kNoColourTip).ToUTF8());
}

void ColorSwatchMac::setColor(const Vireo::TNStyle::Color& color)
{
    if (color == m_color)
        return;
    m_color = color;
    setNeedsDisplay(true);
    setToolTip(XGetResString(kStrings, hasColor() ? kColourTip : kNoColourTip).ToUTF8());
}

void ColorSwatchMac::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay(true);
}

// Fills the middle first and then strokes two rings around it, each 1 wide. In a swatch 20 wide
// the outer ring covers 0 to 1, the second 1 to 2, and the fill 2 to 18 across.
void ColorSwatchMac::drawRect(CGContext& context, CGRect)
{
    // Drawn in upward coordinates; the view's own are flipped.
    const CGRect b = bounds();
    const CGRect inner = CGRectMake(b.origin.x + 2, b.origin.y + 2, b.size.width - 4, b.size.height - 4);
    if (hasColor()) {
        context.SetRGBFillColor(m_color.red, m_color.green, m_color.blue, m_color.alpha);
        context.FillRect(inner);
    } else {
        context.SetRGBFillColor(1, 1, 1, 1);
        context.FillRect(inner);
        context.SetRGBStrokeColor(0.5, 0.5, 0.5, 1);
        // The ends of this thick line reach past the inner area; the rings are drawn later and
        // cover them.
        context.SetLineWidth(3);
        context.BeginPath();
        context.MoveToPoint(inner.minX(), inner.minY());
        context.AddLineToPoint(inner.maxX(), inner.maxY());
        context.StrokePath();
        // Back to 1, or the rings below would come out three units wide.
        context.SetLineWidth(1);
    }
    // Highlighted, both rings are black and read as one thick frame; otherwise the outer is grey
    // and the second white.
    const double outer = m_highlighted ? 0 : 0.5;
    context.SetRGBStrokeColor(outer, outer, outer, 1);
    context.StrokeRect(CGRectMake(b.origin.x + 0.5, b.origin.y + 0.5, b.size.width - 1, b.size.height - 1));
    const double second = m_highlighted ? 0 : 1;
    context.SetRGBStrokeColor(second, second, second, 1);
    context.StrokeRect(CGRectMake(b.origin.x + 1.5, b.origin.y + 1.5, b.size.width - 3, b.size.height - 3));
}

CGPoint ColorSwatchMac::localPoint(const NSEvent& event) const { return convertPointFromView(event.locationInWindow(), nullptr); }

void ColorSwatchMac::mouseDown(NSEvent& event)
{
    // Each press starts afresh, so an earlier drag cannot swallow the next click.
    m_dragging = false;
    if (hasColor())
        m_dragStartPoint = localPoint(event);
}

void ColorSwatchMac::mouseDragged(NSEvent& event)
{
    if (!hasColor() || m_dragging || !m_delegate)
        return;
    const CGPoint p = localPoint(event);
    const double dx = p.x - m_dragStartPoint.x, dy = p.y - m_dragStartPoint.y;
    // The delegate is asked only once the distance is reached; a move of 3 and 4 gives 25 and is
    // still too short.
    if (dx * dx + dy * dy <= kDragDistanceSquared || !m_delegate->canDragColorForColorSwatch(*this))
        return;
    // Keeps the view alive through the call, whatever the delegate does with its own reference.
    NSRef<ColorSwatchMac> keep(this);
    m_delegate->beginDragSessionForColorSwatchWithEvent(*this, event);
}

void ColorSwatchMac::mouseUp(NSEvent&)
{
    if (!m_dragging && hasColor() && m_delegate)
        m_delegate->leftMouseClickedForColorSwatch(*this);
}

void ColorSwatchMac::mouseEntered(NSEvent&)
{
    // An empty swatch does not light up under the pointer, though draggingEntered lights it for a
    // colour it may receive.
    if (hasColor())
        setHighlighted(true);
}

void ColorSwatchMac::mouseExited(NSEvent&) { setHighlighted(false); }

void ColorSwatchMac::updateTrackingAreas()
{
    // With the visible rect option the area follows the view as it is resized or scrolled.
    addTrackingArea(NSTrackingMouseEnteredAndExited | NSTrackingInVisibleRect);
    m_trackingRectTag = 1;
}

NSDragOperation ColorSwatchMac::draggingEntered(NSDraggingInfo& info)
{
    // A swatch refuses its own colour, since dropping it back would change nothing.
    if (info.draggingSource() == this || !(info.draggingSourceOperationMask() & NSDragOperationGeneric)
        || !HasColorType(info.draggingPasteboard()) || !m_delegate || !m_delegate->canReceiveColorDropForColorSwatch(*this))
        return NSDragOperationNone;
    setHighlighted(true);
    return NSDragOperationGeneric;
}

void ColorSwatchMac::draggingExited(NSDraggingInfo*) { setHighlighted(false); }

bool ColorSwatchMac::performDragOperation(NSDraggingInfo& info)
{
    Vireo::TNStyle::Color dropped;
    if (info.draggingSource() != this && m_delegate && ReadColorFromPasteboard(info.draggingPasteboard(), dropped))
        m_delegate->colorSwatchReceivedColorDrop(*this, dropped);
    // A drop is not followed by draggingExited, so the highlight has to be cleared here.
    setHighlighted(false);
    setNeedsDisplay(true);
    return true;
}
