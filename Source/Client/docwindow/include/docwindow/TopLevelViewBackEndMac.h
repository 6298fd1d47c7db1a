#pragma once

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

    void SetToolTip(const std::string& text) override;
    void SetCurrentVisibleCursor(int32_t cursorType) override;
    // Screen points are measured down from the top of the main screen.
    Vireo::CoordPoint GetScreenCoordinatesFromLocal(const Vireo::CoordPoint& p) const override;
    Vireo::CoordPoint GetLocalCoordinatesFromScreenPoint(const Vireo::CoordPoint& p) const override;
    std::string DebugStr() const override { return "TopLevelViewBackEndMac"; }

protected:
    ~TopLevelViewBackEndMac() override;

private:
    TNBaseTopLevelView* m_nativeView;
};
