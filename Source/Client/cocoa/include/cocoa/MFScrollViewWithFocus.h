#pragma once

#include "AppKit/NSScrollView.h"

// The scroll view round an interactive graphic view: it draws a focus ring
// in its margin while the view has the keyboard of the key window.
class MFScrollViewWithFocus : public NSScrollView {
    NS_DECLARE_CLASS(MFScrollViewWithFocus)
public:
    static constexpr double kFocusRingWidth = 3;

    MFScrollViewWithFocus();
    bool hasFocusDrawn() const { return m_hasFocusDrawn; }
    void drawRect(CGContext& context, CGRect dirtyRect) override;

private:
    bool m_hasFocusDrawn = false;
};

// Draws the focus ring in the margin of a scroll view.
void MFDrawFocusRing(CGContext& context, const NSScrollView& view);
