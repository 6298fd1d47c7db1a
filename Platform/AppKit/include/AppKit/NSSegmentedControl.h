#pragma once

#include "AppKit/NSControl.h"

#include <string>
#include <vector>

enum NSSegmentSwitchTracking : NSInteger {
    NSSegmentSwitchTrackingSelectOne = 0,
    NSSegmentSwitchTrackingSelectAny = 1,
    NSSegmentSwitchTrackingMomentary = 2,
};

// A row of segments laid out left to right by their widths. A click on an
// enabled segment selects it (momentary tracking selects it only while
// the action is sent) and sends the control's action.
class NSSegmentedControl : public NSControl {
    NS_DECLARE_CLASS(NSSegmentedControl)
public:
    NSSegmentedControl() = default;
    explicit NSSegmentedControl(CGRect frame) : NSControl(frame) {}

    NSInteger segmentCount() const { return NSInteger(m_segments.size()); }
    void setSegmentCount(NSInteger count);
    CGFloat widthForSegment(NSInteger segment) const;
    void setWidthForSegment(CGFloat width, NSInteger segment);
    bool showsMenuIndicatorForSegment(NSInteger segment) const;
    void setShowsMenuIndicatorForSegment(bool shows, NSInteger segment);
    bool isEnabledForSegment(NSInteger segment) const;
    void setEnabledForSegment(bool enabled, NSInteger segment);
    // The bundle image of a segment, by name.
    const std::string& imageForSegment(NSInteger segment) const;
    void setImageForSegment(std::string image, NSInteger segment);
    // The text a segment shows where it has no image.
    const std::string& labelForSegment(NSInteger segment) const;
    void setLabelForSegment(std::string label, NSInteger segment);
    NSSegmentSwitchTracking trackingMode() const { return m_tracking; }
    void setTrackingMode(NSSegmentSwitchTracking mode) { m_tracking = mode; }
    // -1 when none is selected.
    NSInteger selectedSegment() const { return m_selected; }
    void setSelectedSegment(NSInteger segment);
    // The segment under a point in the control's coordinates, or -1.
    NSInteger segmentAtPoint(CGPoint point) const;
    // The control as wide as its segments.
    void sizeToFit();

    void mouseDown(NSEvent& event) override;
    void drawRect(CGContext& context, CGRect dirtyRect) override;

private:
    struct Segment {
        CGFloat width = 0;
        bool menuIndicator = false;
        bool enabled = true;
        std::string image;
        std::string label;
    };
    const Segment* At(NSInteger segment) const;

    std::vector<Segment> m_segments;
    NSSegmentSwitchTracking m_tracking = NSSegmentSwitchTrackingSelectOne;
    NSInteger m_selected = -1;
};
