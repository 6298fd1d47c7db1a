/*
 * Links a content view to its document window and passes scale changes on to the view.
 */
#include "docwindow/TNContentViewController.h"

#include "docwindow/CVContentView.h"
#include "docwindow/TNDocWindow.h"

TNContentViewController::TNContentViewController(TNDocWindowProxy& window, CVContentView* view)
    : XViewController(view), m_window(window)
{
}

// Gives null when the proxy stands for something other than a document window, so callers must
// test the result.
TNDocWindow* TNContentViewController::GetDocWindow() const
{
    return dynamic_cast<TNDocWindow*>(&m_window);
}

CVContentView* TNContentViewController::GetContentView() const
{
    return dynamic_cast<CVContentView*>(GetView());
}

// The native view is asked of the root of the tree, not of the content view; without a view or a
// root the result is null.
void* TNContentViewController::GetPlatformView() const
{
    IView* view = GetView();
    IView* root = view ? view->GetRootView() : nullptr;
    return root ? root->GetNativeView() : nullptr;
}

void TNContentViewController::SetScaleFactor(float factor)
{
    if (CVContentView* view = GetContentView())
        view->SetScaleFactor({ factor, factor });
}
