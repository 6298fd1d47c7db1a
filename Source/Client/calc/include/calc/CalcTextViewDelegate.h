#pragma once

#include "calc/SETypeAheadWindowController.h"

#include "AppKit/NSTextView.h"

// What a CalcTextView asks of its delegate beyond a text view's questions.
class CalcTextViewDelegate : public NSTextViewDelegate {
public:
    // The entries of the completion list in display order; index enters as
    // -1 and receives the row to preselect.
    virtual SETypeAheadWindowController::Entries textViewCompletionsForPartialWordRangeIndexOfSelectedItem(
        NSTextView& textView, NSRange partialWordRange, NSInteger& index)
        = 0;
    // The completion list ended: the row chosen, or -1 for none.
    virtual void textDidEndEditingWithSelectedCompletionIndex(NSTextView& textView, NSInteger selectedIndex) = 0;

protected:
    ~CalcTextViewDelegate() = default;
};
