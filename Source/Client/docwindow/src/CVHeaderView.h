#pragma once

#include "docwindow/CVAuxRulerView.h"

// The list area above the rows, showing the header part.
class CVHeaderView : public CVAuxRulerView {
public:
    std::string DebugStr() const override { return "CVHeaderView"; }
    std::string Automation_GetTitle() const { return AccessibilityTitle(kHeaderTitle); }
    std::string Automation_GetAutomationIdentificationAsUTF8String() const { return "Header View"; }
};
