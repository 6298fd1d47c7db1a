#pragma once

#include "Lattice/IView.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TriggerAction.h"

// A popover opening from the keyboard that a trigger's script deferred:
// once the script allows it, the popover opens, provided the window still
// shows the layout it was asked on.
class OpenPopoverByKeyDownAction : public Vireo::TriggerAction {
public:
    OpenPopoverByKeyDownAction(uint32_t layoutKey, Vireo::LayoutObject::Key popover, int64_t row,
        IView::ViewID popoverView)
        : m_layoutKey(layoutKey), m_popover(popover), m_row(row), m_popoverView(popoverView) {}

    void PerformAction(Vireo::TNWindowModel& window) override;

    Vireo::LayoutObject::Key GetPopoverKey() const { return m_popover; }

private:
    uint32_t m_layoutKey;
    Vireo::LayoutObject::Key m_popover;
    int64_t m_row;
    IView::ViewID m_popoverView;
};
