#pragma once

#include "Plinth/Error.h"

#include "AppKit/NSNotification.h"

#include <cstdint>
#include <string>

class ICalcValidatorModel;
class NSResponder;
class NSView;

// Posted with the control as object around the alert of a failed check.
extern const NSNotificationName TNCalcValidationWillShowErrorNotification;
extern const NSNotificationName TNCalcValidationDidShowErrorNotification;

// A text control whose contents are a formula checked by the engine, with
// the state the field and the view share.
class TNCalcValidationTextControl {
public:
    static constexpr int32_t kDefaultMaxTextLength = 30000;

    virtual ~TNCalcValidationTextControl() = default;

    // Checks now; true when the formula is valid.
    virtual bool validateCalcTextWithErrorHandling(bool displayErrors);
    virtual std::string getStringToBeValidated() const = 0;
    // Shows the engine's version of the formula.
    virtual void updateValidatedString(const std::string& text) = 0;
    // Where the faulty part of a formula is selected.
    virtual NSView* getNSText() = 0;
    virtual void selectTextIncludingScanErrorInTextView(const Vireo::Error& error, NSView* text);
    virtual void notifyDelegateOfValidation(bool valid) = 0;

    // Not owned; none passes every formula.
    ICalcValidatorModel* calcValidatorModel() const { return m_model; }
    void setCalcValidatorModel(ICalcValidatorModel* model) { m_model = model; }
    bool isValidating() const { return m_isValidating; }
    bool shouldValidate() const { return m_shouldValidate; }
    void setShouldValidate(bool on) { m_shouldValidate = on; }
    bool displayErrors() const { return m_displayErrors; }
    void setDisplayErrors(bool on) { m_displayErrors = on; }
    bool updateText() const { return m_updateText; }
    void setUpdateText(bool on) { m_updateText = on; }
    int32_t maxTextLength() const { return m_maxTextLength; }
    void setMaxTextLength(int32_t length) { m_maxTextLength = length; }

    // The controls before and after this one in the dialog's key loop (not
    // owned; the button beside a formula opens the calculation dialog).
    NSView* nextKeyView() const { return m_nextKeyView; }
    void setNextKeyView(NSView* view) { m_nextKeyView = view; }
    NSView* previousKeyView() const { return m_previousKeyView; }
    void setPreviousKeyView(NSView* view) { m_previousKeyView = view; }

protected:
    // The deferred check: passes at once while a check runs.
    bool validateUnlessValidating() { return m_isValidating || validateCalcTextWithErrorHandling(m_displayErrors); }
    // False, with the over-long-text alert, for a text past maxTextLength.
    bool acceptsLength(int64_t length) const;

private:
    ICalcValidatorModel* m_model = nullptr;
    NSView* m_nextKeyView = nullptr;
    NSView* m_previousKeyView = nullptr;
    bool m_isValidating = false;
    bool m_shouldValidate = true;
    bool m_displayErrors = true;
    bool m_updateText = true;
    int32_t m_maxTextLength = kDefaultMaxTextLength;
};

// Checks the control's formula through the model; a failure selects the
// faulty part and shows the engine's error when displayErrors is set. A
// missing model or a closed file passes.
bool ValidateCalcText(TNCalcValidationTextControl& control, NSView& view, ICalcValidatorModel* model,
    bool displayErrors, bool updateText);
// Whether moving the focus from one responder to another checks the view.
bool ShouldValidateChangingFirstResponder(NSView& view, NSResponder* from, NSResponder* to);
// Selects the range a formula error names in a text field or text view.
void SelectTextIncludingScanError(const Vireo::Error& error, NSView* text);

// A secret formula's field does not offer copy and cut.
bool IsPasteboardExport(SEL selector);
