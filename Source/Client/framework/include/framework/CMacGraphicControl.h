#pragma once

#include "framework/CMacControlBase.h"

#include "AppKit/NSObject.h"
#include "Plinth/Geometry.h"

class CGContext;
class CMacKeyDownEvent;
class NSView;

// A control drawn by the program that also takes the focus, keys and the
// mouse (the interactive form of an MFView). Subclasses override the
// hooks; by default it draws nothing and handles nothing.
class CMacGraphicControl : public CMacControlBase {
    MAC_DECLARE_DYNAMIC(CMacGraphicControl)
public:
    CMacGraphicControl() = default;
    ~CMacGraphicControl() override;

    bool SetupControl(XWndView* view, unsigned id) override;

    virtual void Draw(CGContext* context, const Vireo::XRect& rect) { (void)context, (void)rect; }
    virtual bool KeyDown(CMacKeyDownEvent* event) { (void)event; return false; }
    virtual void MouseDown(short v, short h, int clickCount) { (void)v, (void)h, (void)clickCount; }
    virtual void MouseMoved(short v, short h) { (void)v, (void)h; }
    virtual void SizeChanged() {}
    // While the button is held: false ends the tracking.
    virtual bool MouseTrack(short v, short h) { (void)v, (void)h; return false; }
    virtual bool MouseAutoScroll(short v, short h) { (void)v, (void)h; return false; }
    // The size the drawing needs; 0 by 0 takes the view's.
    virtual void GetDestinationSize(int& width, int& height) const { width = height = 0; }

    NSView* GetNativeView() const { return m_view.get(); }

private:
    // Kept so the view can be told the control is gone, whenever that is.
    NSRef<NSView> m_view;
};
