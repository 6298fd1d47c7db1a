#pragma once

#include "dialogs/CalcValidation.h"

#include "cocoa/TNXDeferredValidation.h"

#include "AppKit/NSTextField.h"

class TNCalcValidationTextField;

// The dialog told about each check of a formula field.
class TNCalcValidationTextFieldDelegate {
public:
    virtual void textFieldTextWasValidated(TNCalcValidationTextField& field, bool valid) = 0;

protected:
    ~TNCalcValidationTextFieldDelegate() = default;
};

// A one-line field holding a formula: checked when the focus leaves it or
// when the dialog asks; a failure keeps the focus and selects the fault.
class TNCalcValidationTextField : public NSTextField, public TNXDeferredValidation, public TNCalcValidationTextControl {
    NS_DECLARE_CLASS(TNCalcValidationTextField)
public:
    TNCalcValidationTextField() = default;

    TNCalcValidationTextFieldDelegate* calcDelegate() const { return m_delegate; }
    void setCalcDelegate(TNCalcValidationTextFieldDelegate* delegate) { m_delegate = delegate; }
    std::string getStringToBeValidated() const override { return stringValue(); }
    void updateValidatedString(const std::string& text) override { setStringValue(text); }
    NSView* getNSText() override { return this; }
    void notifyDelegateOfValidation(bool valid) override;

    bool performValidation() override { return validateUnlessValidating(); }
    bool shouldValidateChangingFirstResponderTo(NSResponder* current, NSResponder* proposed) override;
    void controlDidResignFirstResponder() override { endEditing(); }

    // Refuses an edit past maxTextLength with the over-long-text alert.
    bool textShouldChangeInRange(NSRange range, const std::u16string& replacement) override;

private:
    TNCalcValidationTextFieldDelegate* m_delegate = nullptr;
};
