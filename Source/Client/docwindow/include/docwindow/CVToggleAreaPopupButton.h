#pragma once

#include "docwindow/CVToggleAreaPushButton.h"

// The toggle area's mode pop-up: it acts on mouse down.
class CVToggleAreaPopupButton : public CVToggleAreaPushButton {
public:
    CVToggleAreaPopupButton() { SetActOnMouseDown(true); }
    std::string DebugStr() const override { return "CVToggleAreaPopupButton"; }

protected:
    ~CVToggleAreaPopupButton() override = default;
};
