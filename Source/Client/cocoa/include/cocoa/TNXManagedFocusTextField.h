#pragma once

#include "AppKit/NSTextField.h"

#include <cstdint>

class TNXManagedFocusTextField;

// Grants the number field the keyboard focus, or not.
class TNXManagedFocusTextFieldDelegate {
public:
    virtual void fieldDoesWantFocus(TNXManagedFocusTextField& field) = 0;

protected:
    ~TNXManagedFocusTextFieldDelegate() = default;
};

// A number field that takes the keyboard focus only when its delegate
// grants it (once per grant), and puts its number back when an edit ends
// without Return.
class TNXManagedFocusTextField : public NSTextField {
    NS_DECLARE_CLASS(TNXManagedFocusTextField)
public:
    TNXManagedFocusTextField() = default;
    explicit TNXManagedFocusTextField(CGRect frame) : NSTextField(frame) {}

    TNXManagedFocusTextFieldDelegate* focusDelegate() const { return m_delegate; }
    void setFocusDelegate(TNXManagedFocusTextFieldDelegate* delegate) { m_delegate = delegate; }
    bool allowFocus() const { return m_allowFocus; }
    void setAllowFocus(bool allow) { m_allowFocus = allow; }
    // Shows the number and takes it as the value to go back to (64 bits, so
    // that no record number is cut short).
    void resetCachedValue(int64_t value);
    void onEnterField();
    // Selects the text only when the focus was granted, using the grant up.
    void selectText();

    bool acceptsFirstResponder() const override { return NSTextField::acceptsFirstResponder() && m_allowFocus; }
    void mouseDown(NSEvent& event) override;
    void keyDown(NSEvent& event) override;
    bool textShouldChangeInRange(NSRange range, const std::u16string& replacement) override;
    bool doCommandBySelector(SEL command) override;
    void textDidEndEditing() override;

private:
    int64_t shownNumber() const;

    TNXManagedFocusTextFieldDelegate* m_delegate = nullptr;
    bool m_allowFocus = false;
    int64_t m_oldValue = 0;
    bool m_valueChanged = false;
    bool m_commitOnExit = false;
};
