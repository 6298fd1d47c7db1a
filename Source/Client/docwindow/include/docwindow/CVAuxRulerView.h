#pragma once

#include "docwindow/CVContentView.h"

#include <cstdint>
#include <string>

class AuxRulerViewController;

// The view of an area beside the document that scrolls with it along one axis.
class CVAuxRulerView : public CVContentView {
public:
    void ConnectToAuxRulerViewController(AuxRulerViewController* controller);
    AuxRulerViewController* GetAuxRulerViewController() const { return m_controller; }
    // Follows the document's scroll position along the controller's axis.
    virtual void SynchronizeBoundsToView(IView* documentView);
    // Shows a rectangle of a view of this area by scrolling the document
    // horizontally only; answers whether it scrolled.
    bool ScrollRectOfDescendentViewToVisible(const Vireo::CoordRect& rect, const IView* descendant);
    // A top or bottom area stays put vertically, a left one horizontally,
    // one over the whole content both ways.
    int32_t GetFloatingViewOption() const override;
    std::string DebugStr() const override { return "CVAuxRulerView"; }

protected:
    // Accessibility titles of the areas (list 129).
    enum : int16_t { kFooterTitle = 1310, kTopNavigationTitle = 1311, kBottomNavigationTitle = 1312, kHeaderTitle = 1315 };
    static std::string AccessibilityTitle(int16_t id);

private:
    AuxRulerViewController* m_controller = nullptr;
};
