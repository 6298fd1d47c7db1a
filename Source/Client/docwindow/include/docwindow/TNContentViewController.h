/*
 * Ties a content view to the document window it serves, leaving the part type and the update
 * itself to subclasses.
 */
#pragma once

#include "docwindow/XViewController.h"

#include <cstdint>

class CVContentView;
class CVScrollableContent;
class TNDocWindow;
class TNDocWindowProxy;

// A view controller bound to one document window.
class TNContentViewController : public XViewController {
public:
    TNContentViewController(TNDocWindowProxy& window, CVContentView* view);

    TNDocWindowProxy& GetDocWindowProxy() const { return m_window; }
    TNDocWindow* GetDocWindow() const;
    CVContentView* GetContentView() const;
    void* GetPlatformView() const override;

    // Null unless a subclass overrides it, so callers must check.
    virtual CVScrollableContent* GetScrollableContentView() const { return nullptr; }
    // The content view's scale, both ways.
    virtual void SetScaleFactor(float factor);
    virtual int16_t GetViewPartType() const = 0;
    virtual bool ShouldDisplay() const { return true; }
    virtual void DoUpdate() = 0;
    // The rectangle is dropped, so DoUpdate() cannot tell which area changed.
    void OnUpdate(const Vireo::CoordRect&) { DoUpdate(); }

private:
    // Held by reference, not owned: the window must outlive this controller.
    TNDocWindowProxy& m_window;
};
