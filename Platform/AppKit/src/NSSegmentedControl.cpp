/*
 * Draws a row of segments side by side and turns a press on one into a selection and an action.
 * The segments lie left to right from x 0, and drawing, hit testing and fitting add up the same
 * stored widths, so they agree on where a segment is. Segment numbers from callers go through one
 * range check: a number out of range reads as an empty or false answer and is ignored on writing.
 * The selection is a single index, -1 for none, which a press sets before the action goes out.
 */
#include "AppKit/NSSegmentedControl.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSImage.h"
#include "CoreGraphics/CGContext.h"

#include <algorithm>

NS_DEFINE_CLASS_FACTORY(NSSegmentedControl, NSControl, nullptr)

void NSSegmentedControl::setSegmentCount(NSInteger count)
{
    setNeedsDisplay(true);
    // A negative count is taken as 0.
    m_segments.resize(size_t(std::max<NSInteger>(0, count)));
    // Cutting four segments to two while segment 3 is selected leaves no selection, so the index
    // doesn't point past the end.
    if (m_selected >= segmentCount())
        m_selected = -1;
}

// The pointer goes into m_segments, so it is good only until the segment count changes.
const NSSegmentedControl::Segment* NSSegmentedControl::At(NSInteger segment) const
{
    return segment >= 0 && segment < segmentCount() ? &m_segments[size_t(segment)] : nullptr;
}

CGFloat NSSegmentedControl::widthForSegment(NSInteger segment) const
{
    const Segment* s = At(segment);
    return s ? s->width : 0;
}

void NSSegmentedControl::setWidthForSegment(CGFloat width, NSInteger segment)
{
    if (At(segment))
        m_segments[size_t(segment)].width = width;
}

bool NSSegmentedControl::showsMenuIndicatorForSegment(NSInteger segment) const
{
    const Segment* s = At(segment);
    return s && s->menuIndicator;
}

void NSSegmentedControl::setShowsMenuIndicatorForSegment(bool shows, NSInteger segment)
{
    if (At(segment))
        m_segments[size_t(segment)].menuIndicator = shows;
}

bool NSSegmentedControl::isEnabledForSegment(NSInteger segment) const
{
    const Segment* s = At(segment);
    return s && s->enabled;
}

void NSSegmentedControl::setEnabledForSegment(bool enabled, NSInteger segment)
{
    setNeedsDisplay(true);
    if (At(segment))
        m_segments[size_t(segment)].enabled = enabled;
}

const std::string& NSSegmentedControl::imageForSegment(NSInteger segment) const
{
    // The result is a reference, so the empty answer has to be an object that outlives the call.
    static const std::string kNone;
    const Segment* s = At(segment);
    return s ? s->image : kNone;
}

void NSSegmentedControl::setImageForSegment(std::string image, NSInteger segment)
{
    setNeedsDisplay(true);
    if (At(segment))
        m_segments[size_t(segment)].image = std::move(image);
}

const std::string& NSSegmentedControl::labelForSegment(NSInteger segment) const
{
    static const std::string kNone;
    const Segment* s = At(segment);
    return s ? s->label : kNone;
}

void NSSegmentedControl::setLabelForSegment(std::string label, NSInteger segment)
{
    setNeedsDisplay(true);
    if (At(segment))
        m_segments[size_t(segment)].label = std::move(label);
}

void NSSegmentedControl::drawRect(CGContext& context, CGRect)
{
    const double height = bounds().size.height;
    CGFloat left = 0;
    for (NSInteger i = 0; i < segmentCount(); ++i) {
        const Segment& s = m_segments[size_t(i)];
        const bool enabled = isEnabled() && s.enabled;
        const CGRect r { { left, 0 }, { s.width, height } };
        NSDrawBezel(context, r, i == m_selected ? 0.8 : 0.97, enabled ? 0.45 : 0.7);
        // A name that finds no image leaves this null, and the label is drawn in its place.
        NSRef<NSImage> image = s.image.empty() ? nullptr : NSImage::imageNamed(s.image);
        if (image) {
            const CGSize size = image->size();
            NSDrawImage(context, *image, { left + (s.width - size.width) / 2, (height - size.height) / 2 }, enabled ? 1 : 0.35);
        } else if (!s.label.empty()) {
            // With a menu triangle the text gives up 8 points at the right.
            NSDrawText(context, s.label, { { left, 0 }, { s.width - (s.menuIndicator ? 8 : 0), height } }, 11, true,
                enabled ? 0 : 0.6);
        }
        if (s.menuIndicator) {
            // The triangle is 6 points wide and ends 3 short of the segment's right edge: for a
            // segment from 40 to 100 it runs from 91 to 97, point down.
            const double x = left + s.width - 9, y = height / 2;
            context.SetRGBFillColor(0.3, 0.3, 0.3);
            context.BeginPath();
            context.MoveToPoint(x, y + 2);
            context.AddLineToPoint(x + 6, y + 2);
            context.AddLineToPoint(x + 3, y - 2);
            context.ClosePath();
            context.FillPath();
        }
        left += s.width;
    }
}

void NSSegmentedControl::setSelectedSegment(NSInteger segment)
{
    // A number out of range clears the selection instead of keeping the old one.
    m_selected = At(segment) ? segment : -1;
    setNeedsDisplay(true);
}

NSInteger NSSegmentedControl::segmentAtPoint(CGPoint point) const
{
    if (point.y < 0 || point.y >= frame().size.height)
        return -1;
    CGFloat left = 0;
    for (NSInteger i = 0; i < segmentCount(); ++i) {
        CGFloat right = left + m_segments[size_t(i)].width;
        // The right edge belongs to the next segment: with widths 40 and 60, x 40 is segment 1 and
        // x 100 is outside.
        if (point.x >= left && point.x < right)
            return i;
        left = right;
    }
    return -1;
}

void NSSegmentedControl::sizeToFit()
{
    CGFloat width = 0;
    for (const Segment& s : m_segments)
        width += s.width;
    CGRect f = frame();
    f.size.width = width;
    setFrame(f);
}

void NSSegmentedControl::mouseDown(NSEvent& event)
{
    // A press outside the segments gives -1, which the enabled check below refuses as well.
    NSInteger segment = segmentAtPoint(convertPointFromWindow(event.locationInWindow()));
    if (!isEnabled() || !isEnabledForSegment(segment))
        return;
    setSelectedSegment(segment);
    sendAction(action(), target());
    // Cleared only after the action, so that its target can still read which segment was pressed.
    if (m_tracking == NSSegmentSwitchTrackingMomentary)
        m_selected = -1;
}
