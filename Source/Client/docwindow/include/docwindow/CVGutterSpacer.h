#pragma once

#include "Lattice/IView.h"

class TNDocWindow;

// Continues the record gutter's column beside a list area above or below
// the rows; it may draw a separator at its top or bottom. It takes no mouse.
class CVGutterSpacer : public IView {
public:
    CVGutterSpacer(TNDocWindow& window, bool headerKind);

    void InitWithPositionAndSize(const Vireo::CoordPoint& origin, const Vireo::CoordSize& size);
    void SetTopLine(bool on) { m_topLine = on; }
    void SetBottomLine(bool on) { m_bottomLine = on; }
    bool HasTopLine() const { return m_topLine; }
    bool HasBottomLine() const { return m_bottomLine; }
    bool IsHeaderKind() const { return m_headerKind; }
    TNDocWindow& GetWindow() const { return m_window; }
    // Stands left of the sibling's frame, the gutter's width wide.
    void OnSiblingViewFrameChanged(const IView& sibling, double gutterWidth);

    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    // Stays where its controller puts it, in a native view in front of its siblings.
    int32_t GetFloatingViewOption() const override { return kFloatingFixed; }
    bool WantsNativeView() const override { return true; }
    bool NativeViewWantsToBeInFront() const { return true; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "CVGutterSpacer"; }

private:
    TNDocWindow& m_window;
    bool m_headerKind;
    bool m_topLine = false;
    bool m_bottomLine = false;
};
