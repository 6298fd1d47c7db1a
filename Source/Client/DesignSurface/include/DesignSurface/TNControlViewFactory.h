#pragma once

#include "DesignSurface/IPlatformControlViewFactory.h"

// The program's one factory of object text and scrollable views.
class TNControlViewFactory : public IPlatformControlViewFactory {
public:
    // A text view over the window's file fonts; none without a window.
    IView* CreateTextView(Vireo::TNWindowModel* window, LayoutObjectView* view) override;
    IView* CreateInteractiveTextView(Vireo::TNWindowModel* window, LayoutObjectView* view) override;
    IView* CreateScrollableContentView(IView* view, IScrollViewDelegate* delegate, bool flag) override;
};

// The shared factory; it lives as long as the process.
IPlatformControlViewFactory* GetPlatformControlViewFactory();
