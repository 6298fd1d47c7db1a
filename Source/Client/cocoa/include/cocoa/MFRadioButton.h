#pragma once

#include "AppKit/NSButton.h"

#include <string>

class CMacCmdTarget;

// A radio button grouped by consecutive tags among its siblings (or by a
// command range of its dialog) instead of by a matrix.
class MFRadioButton : public NSButton {
    NS_DECLARE_CLASS(MFRadioButton)
public:
    MFRadioButton() { setButtonType(NSButtonTypeRadio); }

    void calcradiobuttonrange(CMacCmdTarget* target);
    // The group's first and last tag; false when the button has no group.
    bool radiobuttonrangeBeginrangeEndrange(CMacCmdTarget* target, int* begin, int* end);
    // Turns the other buttons of the group off and this one on.
    void radiobuttonclicked(CMacCmdTarget* target);

    // Accessibility of the button's cell: a check box that says which of
    // its group it is ("2 of 3").
    std::string accessibilityRole() const { return "AXCheckBox"; }
    std::string accessibilityRoleDescription() const;
    std::string accessibilityTitle();

private:
    int m_begin = 0;
    int m_end = 0;
};
