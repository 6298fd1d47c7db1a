#pragma once

#include "DesignSurface/LayoutObjectView.h"

class ButtonLayoutObjectView;

// The view of a button bar: its segments are button views inside it. It
// keeps one segment checked at a time.
class SegmentedBarLayoutObjectView : public LayoutObjectView {
public:
    SegmentedBarLayoutObjectView();

    // A segment's checked state changed: a checked segment unchecks the others.
    void OnSegmentBecomeActive(ButtonLayoutObjectView& segment);
    // Where the bar places a segment; the zero rectangle leaves it at its own bounds.
    Vireo::CoordRect GetSegmentFrame(uint32_t segmentKey) const;

    std::string DebugStr() const override;

protected:
    ~SegmentedBarLayoutObjectView() override;
};
