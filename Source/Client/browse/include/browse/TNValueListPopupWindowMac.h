#pragma once

#include "browse/TNValueListPopupWindow_Base.h"

#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"

class CMacKeyDownEvent;
class CocoaPopupListControl;
class NSWindow;

// The window half of a value-list drop-down: a borderless floating window
// under (or above) the field holding the list of rows; it unrolls from the
// field's edge when it opens and rolls back into it when it closes.
class TNValueListPopupWindowMac : public TNValueListPopupWindow_Base {
public:
    // The steps an unroll or roll-back takes, from its start to its end frame.
    static constexpr int kAnimationSteps = 4;

    TNValueListPopupWindowMac(std::unique_ptr<Vireo::DBValueListIter>& iter, ActiveObject& active);
    ~TNValueListPopupWindowMac() override;

    void Close(bool animate) override;
    void ShowPopupWindow(bool animate, bool orderFrontOnly) override;

    // The frame in screen pixels from the top left, with the scroll-bar
    // decision and whether it lies below the field.
    Vireo::CoordRect CalcPopupWindowFrame(const Vireo::CoordRect& fieldRect, const TNValueDataListData& list,
        bool& scrollBar, bool& opensBelow) const;
    // Frames in Cocoa screen coordinates, start first.
    void DoWindowScrollAnimation(bool opening, bool opensBelow);
    const std::vector<CGRect>& GetLastAnimationFrames() const { return m_animation; }

    // A click on a row (the modifiers of the click) and a key in the list.
    void OnListClick(NSUInteger modifiers);
    bool OnListKeydown(const CMacKeyDownEvent& event);

    bool OpensBelow() const { return m_opensBelow; }
    NSWindow* GetNativeWindow() const { return m_window.get(); }
    CocoaPopupListControl* GetTable() const { return m_table.get(); }

protected:
    bool CreatePopupWindow(const Vireo::CoordRect& fieldRect, const TNValueDataListData& list,
        Vireo::CoordSize& listSize, bool& scrollBar) override;
    bool CreatePopupListControl(const Vireo::CoordSize& listSize, bool scrollBar) override;
    int CalcLineHeight() const override;
    int CalcLineMaxDataWidth(const TNValueDataListData& list, int count) const override;
    void AdjustWindowFrameToList(const Vireo::CoordRect&, const TNValueDataListData&) override {}
    double GetMinLeading() const override { return 2.0; }
    int GetPopupScrollbarWidth() const override { return 15; }

private:
    NSRef<NSWindow> m_window;
    NSRef<CocoaPopupListControl> m_table;
    bool m_opensBelow = true;
    std::vector<CGRect> m_animation;
};
