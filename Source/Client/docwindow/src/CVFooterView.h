#pragma once

#include "docwindow/CVAuxRulerView.h"

// The list area below the rows, showing the footer part.
class CVFooterView : public CVAuxRulerView {
public:
    std::string DebugStr() const override { return "CVFooterView"; }
    std::string Automation_GetTitle() const { return AccessibilityTitle(kFooterTitle); }
    std::string Automation_GetAutomationIdentificationAsUTF8String() const { return "Footer View"; }
};
