#pragma once

#include "AppKit/NSTextField.h"

// A field of the inspector window: Return, Tab and the end of editing
// store its text through its value binding and send its action.
class TNInspectorTextField : public NSTextField {
    NS_DECLARE_CLASS(TNInspectorTextField)
public:
    TNInspectorTextField() = default;

    // Stores a text being typed; false when the value was refused.
    bool commitEditing();

    void keyDown(NSEvent& event) override;
    void textDidEndEditing() override;

private:
    bool m_committing = false;
};
