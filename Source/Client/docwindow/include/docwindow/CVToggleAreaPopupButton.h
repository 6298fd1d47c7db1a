/*
 * Reuses the push button's drawing, tracking and invoking unchanged; only the mouse-down flag, set
 * at construction, and the names it reports differ.
 */
#pragma once

#include "docwindow/CVToggleAreaPushButton.h"

// The toggle area's mode pop-up: it acts on mouse down.
class CVToggleAreaPopupButton : public CVToggleAreaPushButton {
public:
    CVToggleAreaPopupButton() { SetActOnMouseDown(true); }
    std::string DebugStr() const override { return "CVToggleAreaPopupButton"; }
    std::string Automation_GetTitle() const override;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const override { return "Toggle Area Popup Button"; }

protected:
    ~CVToggleAreaPopupButton() override = default;
};
