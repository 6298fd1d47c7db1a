#pragma once

#include "DesignSurface/BrowseLayoutObjectBehavior.h"

class ButtonLayoutObjectView;
class FocusRingView;

// A button in browse and find mode: pressed while the mouse is down, and
// on a release over it performs its script or opens its popover. In the
// classic theme a focused button shows a focus ring.
class BrowseButtonLayoutObjectBehavior : public BrowseLayoutObjectBehavior {
public:
    BrowseButtonLayoutObjectBehavior(LayoutObjectView& view, Vireo::TNWindowModel& window,
        const Vireo::LayoutObject& object);

    ButtonLayoutObjectView* GetButtonView() const;
    void SetState(State state, bool on, LayoutObjectView* view = nullptr) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    // After a click: acted says whether the button did something.
    virtual void UpdateDisplayState(bool acted) { (void)acted; }

    bool IsClickArmed() const { return m_armed; }
    FocusRingView* GetFocusRing() const { return m_focusRing; }

private:
    bool m_armed = false;
    FocusRingView* m_focusRing = nullptr;
};
