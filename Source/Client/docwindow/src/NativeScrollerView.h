#pragma once

#include "DesignSurface/TNThemedScrollBar.h"

// A scroll bar of the document window: drawn in the scroll-bar style of
// the theme of the window's layout, and scrolling in every mode.
class NativeScrollerView : public TNThemedScrollBar {
public:
    explicit NativeScrollerView(Vireo::TNWindowModel& window);

    // Takes the style of the theme of the layout the window shows now.
    void TakeLayoutTheme();

    bool IsEnabled() const override { return !IsDisabled(); }
    bool ShouldHandleMouseClicks() const override { return true; }
    std::string DebugStr() const override { return "NativeScrollerView"; }

protected:
    ~NativeScrollerView() override = default;
};
