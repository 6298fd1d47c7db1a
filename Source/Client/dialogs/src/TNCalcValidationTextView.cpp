#include "dialogs/TNCalcValidationTextView.h"

#include "cocoa/TNDialogControllerMac.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSWindow.h"

NS_DEFINE_CLASS_FACTORY(TNCalcValidationTextView, NSTextView, nullptr)

TNCalcValidationTextView::TNCalcValidationTextView() { NSTextView::setDelegate(this); }

void TNCalcValidationTextView::notifyDelegateOfValidation(bool valid)
{
    if (m_delegate)
        m_delegate->textViewTextWasValidated(*this, valid);
}

bool TNCalcValidationTextView::shouldValidateChangingFirstResponderTo(NSResponder* current, NSResponder* proposed)
{
    return shouldValidate() && ShouldValidateChangingFirstResponder(*this, current, proposed);
}

bool TNCalcValidationTextView::becomeFirstResponder()
{
    if (!NSTextView::becomeFirstResponder())
        return false;
    setSelectedRange({ 0, text().size() });
    return true;
}

bool TNCalcValidationTextView::resignFirstResponder()
{
    if (!NSTextView::resignFirstResponder())
        return false;
    setSelectedRange({ 0, 0 });
    return true;
}

void TNCalcValidationTextView::keyDown(NSEvent& event)
{
    NSEvent* outer = m_keyDown;
    m_keyDown = &event;
    NSTextView::keyDown(event);
    m_keyDown = outer;
}

bool TNCalcValidationTextView::textViewShouldChangeTextInRangesReplacementStrings(NSTextView&,
    const std::vector<NSRange>& ranges, const std::vector<std::u16string>& replacements)
{
    int64_t length = int64_t(text().size());
    for (size_t i = 0; i < ranges.size() && i < replacements.size(); ++i)
        length += int64_t(replacements[i].size()) - int64_t(ranges[i].length);
    return acceptsLength(length);
}

bool TNCalcValidationTextView::textViewDoCommandBySelector(NSTextView&, SEL command)
{
    NSWindow* w = window();
    if (command == SEL("insertTab:") || command == SEL("insertBacktab:")) {
        NSView* next = command == SEL("insertTab:") ? nextKeyView() : previousKeyView();
        if (w && next)
            w->makeFirstResponder(next);
        return true;
    }
    if (command != SEL("insertNewline:"))
        return false;
    if (!m_keyDown)
        return true;
    if (m_keyDown->characters() == "\r") {
        insertText(u"\n");
        return true;
    }
    // Through the action table, so that the dialog's own OK runs.
    if (m_controller)
        m_controller->performSelector("OnOK:", this);
    return true;
}
