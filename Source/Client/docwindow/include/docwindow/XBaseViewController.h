#pragma once

#include "Plinth/CoordGeometry.h"

class IView;
class NSWindow;

// A controller of one part of a window, a view of the view tree or a
// native view alike. Coordinates have their origin at the top left with y
// running down; screen coordinates run from the top of the menu-bar screen.
class XBaseViewController {
public:
    XBaseViewController() = default;
    XBaseViewController(const XBaseViewController&) = delete;
    XBaseViewController& operator=(const XBaseViewController&) = delete;
    virtual ~XBaseViewController() = default;

    virtual Vireo::CoordRect GetFrame() const = 0;
    virtual void SetFrame(const Vireo::CoordRect& frame) = 0;
    virtual Vireo::CoordRect GetBounds() const = 0;
    virtual Vireo::CoordRect GetVisibleBounds() const = 0;
    virtual bool IsHidden() const = 0;
    virtual void SetIsHidden(bool hidden) = 0;
    virtual bool IsHiddenOrHasHiddenAncestor() const = 0;
    virtual void InvalViewBounds() = 0;
    virtual void InvalRect(const Vireo::CoordRect& rect, bool flag) = 0;
    virtual void InvalRectRelativeToView(const Vireo::CoordRect& rect) { InvalRect(rect, false); }
    virtual Vireo::CoordPoint ConvertPointFromScreen(const Vireo::CoordPoint& p) const = 0;
    virtual Vireo::CoordPoint ConvertPointToScreen(const Vireo::CoordPoint& p) const = 0;
    virtual Vireo::CoordRect ConvertRectToScreen(const Vireo::CoordRect& r) const = 0;
    virtual Vireo::CoordRect ConvertRectToWindow(const Vireo::CoordRect& r) const { (void)r; return {}; }
    virtual void ConvertRectToProperScreen(const Vireo::CoordRect& r, Vireo::CoordRect& screenRect,
        Vireo::CoordRect& screenFrame) const = 0;
    virtual void* GetPlatformView() const { return nullptr; }
    virtual IView* GetView() const { return nullptr; }
    virtual NSWindow* GetWindow() const = 0;
};
