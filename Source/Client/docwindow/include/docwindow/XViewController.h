/*
 * Presents a view of the tree through the common controller interface, with geometry, redraw and
 * coordinate conversion as overrides and fixed answers for visibility and native window.
 */
#pragma once

#include "docwindow/XBaseViewController.h"

// The controller of one view of the view tree, which it retains.
class XViewController : public XBaseViewController {
public:
    explicit XViewController(IView* view);
    ~XViewController() override;

    Vireo::CoordRect GetFrame() const override;
    void SetFrame(const Vireo::CoordRect& frame) override;
    Vireo::CoordRect GetBounds() const override;
    Vireo::CoordRect GetVisibleBounds() const override;
    bool IsHidden() const override { return false; }
    // The request is dropped, so after SetIsHidden(true) IsHidden still answers false unless a
    // subclass overrides both.
    void SetIsHidden(bool hidden) override { (void)hidden; }
    bool IsHiddenOrHasHiddenAncestor() const override { return false; }
    void InvalViewBounds() override;
    void InvalRect(const Vireo::CoordRect& rect, bool flag) override;
    Vireo::CoordPoint ConvertPointFromScreen(const Vireo::CoordPoint& p) const override;
    Vireo::CoordPoint ConvertPointToScreen(const Vireo::CoordPoint& p) const override;
    Vireo::CoordRect ConvertRectToScreen(const Vireo::CoordRect& r) const override;
    Vireo::CoordRect ConvertRectToWindow(const Vireo::CoordRect& r) const override;
    void ConvertRectToProperScreen(const Vireo::CoordRect& r, Vireo::CoordRect& screenRect,
        Vireo::CoordRect& screenFrame) const override;
    IView* GetView() const override { return m_view; }
    // Null whatever window shows the view, so callers must check before use.
    NSWindow* GetWindow() const override { return nullptr; }

private:
    // A raw pointer; the base's deleted copying keeps two controllers from sharing one retain.
    IView* m_view;
};
