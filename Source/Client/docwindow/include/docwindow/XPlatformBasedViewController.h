#pragma once

#include "docwindow/XBaseViewController.h"

// The controller of one native view (not retained); the platform's
// subclass answers the rest.
class XPlatformBasedViewController : public XBaseViewController {
public:
    explicit XPlatformBasedViewController(void* platformView) : m_platformView(platformView) {}

    void* GetPlatformView() const override { return m_platformView; }
    IView* GetView() const override { return nullptr; }

private:
    void* m_platformView;
};
