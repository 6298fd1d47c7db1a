#pragma once

#include "AppKit/NSModalPanel.h"

class NSPopUpButton;
class NSTextField;

// The page setup panel: a paper pop-up, an orientation pop-up (portrait,
// landscape) and a scale field in percent, which the caller fills and reads.
class NSPageLayout : public NSModalPanel {
    NS_DECLARE_CLASS(NSPageLayout)
public:
    enum Tag : NSInteger { kPaperTag = 1, kOrientationTag = 2, kScaleTag = 3 };

    NSPageLayout();

    NSPopUpButton& paperPopUp() const { return *m_paper; }
    NSPopUpButton& orientationPopUp() const { return *m_orientation; }
    NSTextField& scaleField() const { return *m_scale; }

private:
    NSPopUpButton* m_paper = nullptr;
    NSPopUpButton* m_orientation = nullptr;
    NSTextField* m_scale = nullptr;
};
