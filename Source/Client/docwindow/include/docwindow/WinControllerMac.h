#pragma once

#include "docwindow/XIWindowController.h"

#include "AppKit/NSWindowController.h"
#include "Plinth/unistring.h"

class NSWindow;

// The Cocoa side of a window controller: the native window's bounds,
// visibility, title, title-bar buttons, level and resizability.
class WinControllerMac : public XIWindowController {
public:
    WinControllerMac() = default;
    WinControllerMac(const WinControllerMac&) = delete;
    WinControllerMac& operator=(const WinControllerMac&) = delete;
    ~WinControllerMac() override;

    void SelectWindow(bool bringToFront) override;
    bool NeedsToDraw(const Vireo::XRect& rect) const override;
    Vireo::CoordRect GetFrame() const override;
    Vireo::CoordRect GetContentBounds() const override;
    Vireo::CoordPoint ConvertScreenToBase(const Vireo::CoordPoint& p) const override;
    bool IsVisible() const override;

    virtual void SetVisible(bool visible);
    virtual void SetNeedsDisplay(bool needs);
    virtual void GetWindowBounds(Vireo::XRect& rect) const;
    virtual void SetWindowBounds(const Vireo::XRect& rect, bool animate);
    virtual void SetWindowTitle(const Vireo::unistring& title);
    // 0 close, 1 minimise, 2 zoom.
    virtual void EnableButton(int button, bool enabled);
    virtual void SetDisplayLevel(int level, bool dontOrderFront);
    virtual void SetResizable(bool resizable);
    virtual void CloseSystemColorPicker() const {}

    NSWindow* GetNativeWindowPtr() const;
    NSWindowController* GetNativeController() const { return m_native.get(); }

protected:
    // The native frame was set; the content view has the new size.
    virtual void NativeFrameDidChange() {}

    // The Cocoa controller; it also lives on with its window until that closes.
    NSRef<NSWindowController> m_native;

private:
    bool m_visibilityChanging = false;
};
