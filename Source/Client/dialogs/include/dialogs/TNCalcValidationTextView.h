/*
 * Joins a plain text view to deferred formula checking. An edit does no checking itself: it marks
 * the text as due, and performValidation runs the check later. The checker reads and replaces the
 * text through string() and setString(), so the view holds no second copy of the formula.
 */
#pragma once

#include "dialogs/CalcValidation.h"

#include "cocoa/TNXDeferredValidation.h"

#include "AppKit/NSTextView.h"

class ICalcValidatorModel;
class NSEvent;
class TNCalcValidationTextView;
class TNDialogControllerMac;

// The dialog told about each check of a formula view.
class TNCalcValidationTextViewDelegate {
public:
    virtual void textViewTextWasValidated(TNCalcValidationTextView& view, bool valid) = 0;

protected:
    // Protected and non-virtual, so nobody can delete the dialog through this interface; the view
    // just refers to it.
    ~TNCalcValidationTextViewDelegate() = default;
};

// A multi-line formula: checked like TNCalcValidationTextField. Return
// breaks the line, Enter presses the dialog's OK, Tab and Back-Tab move
// through the key loop.
class TNCalcValidationTextView : public NSTextView,
                                 public TNXDeferredValidation,
                                 public TNCalcValidationTextControl,
                                 private NSTextViewDelegate {
    NS_DECLARE_CLASS(TNCalcValidationTextView)
public:
    TNCalcValidationTextView();

    TNCalcValidationTextViewDelegate* calcDelegate() const { return m_delegate; }
    void setCalcDelegate(TNCalcValidationTextViewDelegate* delegate) { m_delegate = delegate; }
    TNDialogControllerMac* controller() const { return m_controller; }
    // Hides the base's one-argument setter, so model and controller are set together here. The
    // base call must stay qualified, since the plain name finds this overload.
    void setCalcValidatorModel(ICalcValidatorModel* model, TNDialogControllerMac* controller)
    {
        TNCalcValidationTextControl::setCalcValidatorModel(model);
        m_controller = controller;
    }

    std::string getStringToBeValidated() const override { return string(); }
    void updateValidatedString(const std::string& text) override { setString(text); }
    NSView* getNSText() override { return this; }
    void notifyDelegateOfValidation(bool valid) override;

    bool performValidation() override { return validateUnlessValidating(); }
    bool shouldValidateChangingFirstResponderTo(NSResponder* current, NSResponder* proposed) override;
    void controlDidBecomeFirstResponder() override { becomeFirstResponder(); }
    void controlDidResignFirstResponder() override { resignFirstResponder(); }

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void keyDown(NSEvent& event) override;

private:
    // Private, like the NSTextViewDelegate base: outside code cannot use this view as a text
    // delegate. That role is separate from calcDelegate.
    bool textViewShouldChangeTextInRangesReplacementStrings(NSTextView&, const std::vector<NSRange>& ranges,
        const std::vector<std::u16string>& replacements) override;
    void textDidChange(NSTextView&) override { setShouldValidate(true); }
    // Receives a selector without the event that caused it.
    bool textViewDoCommandBySelector(NSTextView&, SEL command) override;

    // Null until setCalcDelegate is called.
    TNCalcValidationTextViewDelegate* m_delegate = nullptr;
    TNDialogControllerMac* m_controller = nullptr;
    // The key-down being handled, while it is.
    NSEvent* m_keyDown = nullptr;
};
