#pragma once

#include "docwindow/CVAuxRulerView.h"

// The area of a top or bottom navigation part: it stays in place whatever
// the document's scroll position.
class CVNavPartView : public CVAuxRulerView {
public:
    explicit CVNavPartView(bool top) : m_top(top) {}
    bool IsTop() const { return m_top; }
    void SynchronizeBoundsToView(IView*) override {}
    CursorType GetDefaultCursor() const override { return kCursorDefault; }
    std::string DebugStr() const override { return "CVNavPartView"; }
    std::string Automation_GetTitle() const { return AccessibilityTitle(m_top ? kTopNavigationTitle : kBottomNavigationTitle); }
    std::string Automation_GetAutomationIdentificationAsUTF8String() const
    {
        return m_top ? "Top Navigation Part View" : "Bottom Navigation Part View";
    }

private:
    bool m_top;
};
