#pragma once

#include "CoreGraphics/CGContext.h"
#include "Lattice/BaseBackedView.h"
#include "Lattice/ITopLevelViewBackEnd.h"

class TNBaseTopLevelView;

// The root view of a tree shown in a native root view, and the tree's
// top-level back end. It does not own the native view, which owns it; the
// native view detaches itself before it goes.
class TopLevelViewBackEndMac : public ITopLevelViewBackEnd, public BaseBackedView {
public:
    explicit TopLevelViewBackEndMac(TNBaseTopLevelView* nativeView);

    IView* GetRootIView() override { return this; }
    TNBaseTopLevelView* GetNativeBaseView() const { return m_nativeView; }
    void DetachNativeView();
    // A point of the native window in the tree's root coordinates.
    Vireo::CoordPoint LocationInView(CGPoint locationInWindow) const;

    void SetToolTip(const std::string& text) override;
    void SetCurrentVisibleCursor(int32_t cursorType) override;
    // Screen points are measured down from the top of the main screen.
    Vireo::CoordPoint GetScreenCoordinatesFromLocal(const Vireo::CoordPoint& p) const override;
    Vireo::CoordPoint GetLocalCoordinatesFromScreenPoint(const Vireo::CoordPoint& p) const override;
    std::string DebugStr() const override { return "TopLevelViewBackEndMac"; }

    // Copies the rectangle (points, from the top) of the software back
    // buffer into the destination, upright; with flip, into a destination
    // whose y runs down. Nothing without a back buffer.
    void UpdateBackBufferToScreen_Software(CGContext& destination, const Vireo::CoordRect& rect, bool flip);
    // The back buffer, in pixels; only a control's root view draws into one.
    void SetBackBuffer(CGContextRef buffer);
    CGContext* GetBackBuffer() const { return m_backBuffer.get(); }

protected:
    ~TopLevelViewBackEndMac() override;

private:
    TNBaseTopLevelView* m_nativeView;
    CGContextRef m_backBuffer;
    int32_t m_backBufferWidth = 0;
    int32_t m_backBufferHeight = 0;
};
