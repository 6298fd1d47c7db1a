#pragma once

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSWindow.h"

#include <string>
#include <vector>

class NSPopUpButton;
class NSTextField;

// The page setup panel: a paper pop-up, an orientation pop-up (portrait,
// landscape) and a scale field in percent. The caller fills and reads the
// controls; runModal shows the panel to the presenter's user, and headless
// takes the next scripted answer (whose action sets the controls). Without
// either it is cancelled at once.
class NSPageLayout : public NSWindow {
    NS_DECLARE_CLASS(NSPageLayout)
public:
    enum Tag : NSInteger { kPaperTag = 1, kOrientationTag = 2, kScaleTag = 3 };

    NSPageLayout();

    NSPopUpButton& paperPopUp() const { return *m_paper; }
    NSPopUpButton& orientationPopUp() const { return *m_orientation; }
    NSTextField& scaleField() const { return *m_scale; }

    NSModalResponse runModal();

private:
    NSPopUpButton* m_paper = nullptr;
    NSPopUpButton* m_orientation = nullptr;
    NSTextField* m_scale = nullptr;
};
