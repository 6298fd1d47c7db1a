/*
 * Presents one native view through the platform-neutral controller interface, so that callers
 * handle frames, visibility, redraw requests and screen conversion in Vireo geometry. The class
 * adds no data of its own: the view pointer is kept by the base class, and View() gives it back
 * its Cocoa type.
 */
#pragma once

#include "docwindow/XPlatformBasedViewController.h"

class NSView;

// The controller of a Cocoa view. Its coordinates are turned into single
// precision and flipped wherever the view they refer to is not flipped.
class PlatformBasedViewControllerMac : public XPlatformBasedViewController {
public:
    explicit PlatformBasedViewControllerMac(NSView* view);

    Vireo::CoordRect GetFrame() const override;
    void SetFrame(const Vireo::CoordRect& frame) override;
    Vireo::CoordRect GetBounds() const override;
    Vireo::CoordRect GetVisibleBounds() const override;
    bool IsHidden() const override;
    void SetIsHidden(bool hidden) override;
    bool IsHiddenOrHasHiddenAncestor() const override;
    void InvalViewBounds() override;
    void InvalRect(const Vireo::CoordRect& rect, bool flag) override;
    Vireo::CoordPoint ConvertPointFromScreen(const Vireo::CoordPoint& p) const override;
    Vireo::CoordPoint ConvertPointToScreen(const Vireo::CoordPoint& p) const override;
    Vireo::CoordRect ConvertRectToScreen(const Vireo::CoordRect& r) const override;
    Vireo::CoordRect ConvertRectToWindow(const Vireo::CoordRect& r) const override;
    void ConvertRectToProperScreen(const Vireo::CoordRect& r, Vireo::CoordRect& screenRect,
        Vireo::CoordRect& screenFrame) const override;
    NSWindow* GetWindow() const override;

private:
    // The cast is unchecked, so the platform view the base hands back must really be an NSView;
    // the constructor takes no other type.
    NSView* View() const { return static_cast<NSView*>(GetPlatformView()); }
};
