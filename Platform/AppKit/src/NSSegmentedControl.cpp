#include "AppKit/NSSegmentedControl.h"

#include "AppKit/NSEvent.h"

#include <algorithm>

NS_DEFINE_CLASS_FACTORY(NSSegmentedControl, NSControl, nullptr)

void NSSegmentedControl::setSegmentCount(NSInteger count)
{
    m_segments.resize(size_t(std::max<NSInteger>(0, count)));
    if (m_selected >= segmentCount())
        m_selected = -1;
}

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
    if (At(segment))
        m_segments[size_t(segment)].enabled = enabled;
}

const std::string& NSSegmentedControl::imageForSegment(NSInteger segment) const
{
    static const std::string kNone;
    const Segment* s = At(segment);
    return s ? s->image : kNone;
}

void NSSegmentedControl::setImageForSegment(std::string image, NSInteger segment)
{
    if (At(segment))
        m_segments[size_t(segment)].image = std::move(image);
}

void NSSegmentedControl::setSelectedSegment(NSInteger segment) { m_selected = At(segment) ? segment : -1; }

NSInteger NSSegmentedControl::segmentAtPoint(CGPoint point) const
{
    if (point.y < 0 || point.y >= frame().size.height)
        return -1;
    CGFloat left = 0;
    for (NSInteger i = 0; i < segmentCount(); ++i) {
        CGFloat right = left + m_segments[size_t(i)].width;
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
    NSInteger segment = segmentAtPoint(convertPointFromWindow(event.locationInWindow()));
    if (!isEnabled() || !isEnabledForSegment(segment))
        return;
    setSelectedSegment(segment);
    sendAction(action(), target());
    if (m_tracking == NSSegmentSwitchTrackingMomentary)
        m_selected = -1;
}
