#pragma once

#include "DesignSurface/DesignLayoutObjectBehavior.h"

class ButtonLayoutObjectView;

// A button in layout mode: selected and moved like any object; a press on
// another segment of a bar closes the popover of its sibling.
class DesignButtonLayoutObjectBehavior : public DesignLayoutObjectBehavior {
public:
    using DesignLayoutObjectBehavior::DesignLayoutObjectBehavior;

    ButtonLayoutObjectView* GetButtonView() const;
    // The label can be edited unless the button shows only its icon.
    bool CanMakeTextActive() const;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
};
