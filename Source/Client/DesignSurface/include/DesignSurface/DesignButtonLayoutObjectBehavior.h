#pragma once

#include "DesignSurface/DesignLayoutObjectBehavior.h"

#include <functional>

class ButtonLayoutObjectView;

// A button in layout mode: selected and moved like any object; with the
// text tool a press edits its label; a press on another segment of a bar
// closes the popover of its sibling.
class DesignButtonLayoutObjectBehavior : public DesignLayoutObjectBehavior {
public:
    using DesignLayoutObjectBehavior::DesignLayoutObjectBehavior;

    ButtonLayoutObjectView* GetButtonView() const;
    // The label can be edited unless the button shows only its icon.
    bool CanMakeTextActive() const;
    // Enters the label for editing; whether it is edited now.
    bool MakeTextActive(const IEvent* event);
    bool BecomeActive(const IEvent* event) override;
    bool IgnoreMouseClick(const Vireo::CoordPoint& point) const override;
    bool CanAcceptEvent(const IEvent* event) const override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;

    // Starts editing the label of the object (the layout-mode text layer installs it).
    using LabelEntryHandler = std::function<Vireo::Error(Vireo::TNWindowModel&, uint32_t key)>;
    static void SetLabelEntryHandler(LabelEntryHandler handler);
};
