#pragma once

class IScrollViewDelegate;
class IView;
class LayoutObjectView;
class ScrollView;
namespace Vireo {
class TNWindowModel;
}

// Makes the text and scrollable views that layout objects need. New views
// are auto-released: they live on only when the caller attaches or
// retains them.
class IPlatformControlViewFactory {
public:
    virtual ~IPlatformControlViewFactory() = default;
    virtual IView* CreateTextView(Vireo::TNWindowModel* window, LayoutObjectView* view) = 0;
    virtual IView* CreateInteractiveTextView(Vireo::TNWindowModel* window, LayoutObjectView* view) = 0;
    virtual IView* CreateScrollableContentView(IView* view, IScrollViewDelegate* delegate, bool flag) = 0;
    virtual ScrollView* CreateScrollView() { return nullptr; }
};
