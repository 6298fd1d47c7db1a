#pragma once

#include "AppKit/NSScrollView.h"

class NSResponder;

// A scroll view that rings itself while any view inside it has the
// keyboard of the key window (a text view only when it can be selected).
class MFScrollView : public NSScrollView {
    NS_DECLARE_CLASS(MFScrollView)
public:
    MFScrollView();
    bool shouldDrawFocusRing() const { return m_shouldDrawFocusRing; }
    // Follows the window's first responder; true when the ring changes.
    bool updateFocusRing();
    void drawRect(CGContext& context, CGRect dirtyRect) override;
    // A ring drawn at the old size is drawn again.
    void resizeSubviewsWithOldSize(CGSize oldSize) override;

private:
    bool m_shouldDrawFocusRing = false;
    const NSResponder* m_lastResp = nullptr;
};
