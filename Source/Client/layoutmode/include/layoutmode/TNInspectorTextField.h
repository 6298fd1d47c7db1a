#pragma once

#include "AppKit/NSTextField.h"

// A field of the inspector window: Return, Tab and the end of editing
// store its text through its value binding and send its action. A
// selection of several values shows empty.
class TNInspectorTextField : public NSTextField {
    NS_DECLARE_CLASS(TNInspectorTextField)
public:
    TNInspectorTextField() = default;

    // Stores a text being typed; false when the value was refused.
    bool commitEditing();

    void keyDown(NSEvent& event) override;
    // Works on the click that brings its window forward.
    bool acceptsFirstMouse(NSEvent*) override { return true; }
    void textDidEndEditing() override;

protected:
    // Several values show as an empty field.
    bool setValueForBinding(const std::string& binding, NSObject* value) override;

private:
    bool m_committing = false;
};
