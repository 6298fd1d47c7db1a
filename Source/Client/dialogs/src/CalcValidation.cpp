/*
 * Checks the formula typed in a text control against an ICalcValidatorModel, shows the error with
 * the faulty range selected, and writes the model's version of the text back. The control's
 * validateCalcTextWithErrorHandling drives ValidateCalcText, which calls back into the control for
 * the text, the selection and the delegate. ShouldValidateChangingFirstResponder answers
 * separately whether a move of focus calls for a check. Two flags of the control mark a check in
 * progress and hold checks off while the selection is set.
 */
#include "dialogs/CalcValidation.h"

#include "dialogs/ICalcValidatorModel.h"
#include "dialogs/TNError.h"

#include "Plinth/Text.h"
#include "Plinth/unistring.h"
#include "Stratum/DBError.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSWindow.h"

#include <algorithm>

const NSNotificationName TNCalcValidationWillShowErrorNotification = "TNCalcValidationWillShowErrorNotification";
const NSNotificationName TNCalcValidationDidShowErrorNotification = "TNCalcValidationDidShowErrorNotification";

namespace {

// The walk starts at the view itself, so a view is inside itself; a null view is inside nothing.
bool IsInside(NSView* view, NSView* container)
{
    for (; view; view = view->superview())
        if (view == container)
            return true;
    return false;
}

void ShowError(TNCalcValidationTextControl& control, NSView& view, const Vireo::Error& error)
{
    control.selectTextIncludingScanErrorInTextView(error, control.getNSText());
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    center.postNotificationName(TNCalcValidationWillShowErrorNotification, &view);
    TNError shown(error);
    TNError::HandleFieldDefinitionError(shown, {}, {}, false);
    center.postNotificationName(TNCalcValidationDidShowErrorNotification, &view);
}

}

bool ValidateCalcText(TNCalcValidationTextControl& control, NSView& view, ICalcValidatorModel* model,
    bool displayErrors, bool updateText)
{
    // With no model or no valid file user the text cannot be checked: it passes, and the delegate
    // is not told.
    if (!model || !model->IsFileUserValid())
        return true;
    Vireo::unistring formula = Vireo::unistring::FromUTF8(control.getStringToBeValidated());
    std::replace(formula.str().begin(), formula.str().end(), u'\n', u'\r');
    Vireo::Text text;
    text.Set(formula);
    // The formula may be a password's.
    formula.SecureClear();
    const Vireo::Error error = model->SetCalcText(text);
    const bool valid = !error;
    if (!valid && displayErrors) {
        // A text field is its own field editor here: it is being edited
        // while it is the first responder.
        NSWindow* window = view.window();
        const bool editing = window && window->firstResponder() == &view;
        // The window may refuse the focus. The error is then not shown, but the result is still
        // false.
        if (editing || (window && window->makeFirstResponder(&view)))
            ShowError(control, view, error);
    }
    // Read back after a failed check too, as the model may have rewritten the text in either case.
    const std::string validated = Vireo::unistring(model->GetValidatedCalcText().GetString()).ToUTF8();
    if (updateText && validated != control.getStringToBeValidated()) {
        control.updateValidatedString(validated);
        NSNotificationCenter::defaultCenter().postNotificationName(NSTextDidChangeNotification, &view);
    }
    control.notifyDelegateOfValidation(valid);
    return valid;
}

bool ShouldValidateChangingFirstResponder(NSView& view, NSResponder* from, NSResponder* to)
{
    auto* toText = NSDynamicCast<NSTextView>(to);
    // A text view whose delegate is this control is editing on its behalf, so focus has not really
    // left.
    if (toText && toText->delegate() && dynamic_cast<NSView*>(toText->delegate()) == &view)
        return false;
    auto* control = dynamic_cast<TNCalcValidationTextControl*>(&view);
    // A button that comes right after the control in the key loop counts as part of it, and so
    // does a view inside that button.
    if (auto* button = control ? NSDynamicCast<NSButton>(control->nextKeyView()) : nullptr)
        if (IsInside(NSDynamicCast<NSView>(to), button))
            return false;
    if (to == &view)
        return false;
    if (from == &view && toText)
        return false;
    // Focus falling back to the window itself is no move to another control. A null target still
    // asks for validation.
    return !(to && to == view.window());
}

void SelectTextIncludingScanError(const Vireo::Error& error, NSView* text)
{
    if (!text || error.TextIndex() == 0)
        return;
    Vireo::DBScanError range;
    if (!Vireo::DBScanError::Retrieve(error, range) || range.start == range.end)
        return;
    // NSUInteger is unsigned, so negative values are raised to 0. A start of 4 and an end of 9
    // select location 4, length 5.
    const NSRange selection { NSUInteger(std::max(range.start, 0)), NSUInteger(std::max(range.end - range.start, 0)) };
    if (auto* field = NSDynamicCast<NSTextField>(text))
        field->setSelectedRange(selection);
    else if (auto* view = NSDynamicCast<NSTextView>(text))
        view->setSelectedRange(selection);
}

bool IsPasteboardExport(SEL selector) { return selector == SEL("copy:") || selector == SEL("cut:"); }

bool TNCalcValidationTextControl::validateCalcTextWithErrorHandling(bool displayErrors)
{
    m_isValidating = true;
    auto& view = dynamic_cast<NSView&>(*this);
    const bool valid = !m_shouldValidate || ValidateCalcText(*this, view, m_model, displayErrors, m_updateText);
    m_isValidating = false;
    return valid;
}

void TNCalcValidationTextControl::selectTextIncludingScanErrorInTextView(const Vireo::Error& error, NSView* text)
{
    // While this is off, a validation set off by the selection change answers true at once instead
    // of running inside the current one.
    m_shouldValidate = false;
    SelectTextIncludingScanError(error, text);
    m_shouldValidate = true;
}

bool TNCalcValidationTextControl::acceptsLength(int64_t length) const
{
    if (length <= m_maxTextLength)
        return true;
    TNError::HandleTextLengthError(TNError(int16_t(3951)), m_maxTextLength);
    return false;
}
