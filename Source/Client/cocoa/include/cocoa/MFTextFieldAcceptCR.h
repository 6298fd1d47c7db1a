#pragma once

#include "cocoa/MFTextField.h"

// A dialog text field in which Return may start a new line: the key goes
// to the field before the buttons, and a line break goes in only when the
// edit control's character filter takes Return; either way the key is used.
class MFTextFieldAcceptCR : public MFTextField {
    NS_DECLARE_CLASS(MFTextFieldAcceptCR)
public:
    void keyDown(NSEvent& event) override;
};
