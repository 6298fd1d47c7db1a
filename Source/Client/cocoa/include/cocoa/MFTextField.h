#pragma once

#include "AppKit/NSTextField.h"

class MFFormatter;

// The text field of the dialogs: taking focus and ending editing reach the
// dialog through its formatter, and a value the control refuses keeps the
// field editing.
class MFTextField : public NSTextField {
    NS_DECLARE_CLASS(MFTextField)
public:
    bool becomeFirstResponder() override;
    void textDidEndEditing() override;
    MFFormatter* dialogFormatter() const;
};
