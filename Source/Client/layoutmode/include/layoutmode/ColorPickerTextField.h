#pragma once

#include "AppKit/NSTextField.h"
#include "AppKit/NSTextFieldDelegate.h"

// A delegate that also hears the field editor's commands.
class ColorPickerTextFieldDelegate : public NSTextFieldDelegate {
public:
    // True when the command was handled and the field should not.
    virtual bool controlTextViewDoCommandBySelector(NSTextField& field, SEL command) = 0;

protected:
    ~ColorPickerTextFieldDelegate() = default;
};

// The hex entry of the swatch palette: Return reaches the delegate as the
// "insertNewline:" command.
class ColorPickerTextField : public NSTextField {
    NS_DECLARE_CLASS(ColorPickerTextField)
public:
    explicit ColorPickerTextField(CGRect frame) : NSTextField(frame) {}

    ColorPickerTextFieldDelegate* commandDelegate() const { return m_commandDelegate; }
    void setCommandDelegate(ColorPickerTextFieldDelegate* delegate)
    {
        m_commandDelegate = delegate;
        setDelegate(delegate);
    }

    bool doCommandBySelector(SEL command) override;
    void keyDown(NSEvent& event) override;

private:
    ColorPickerTextFieldDelegate* m_commandDelegate = nullptr;
};
