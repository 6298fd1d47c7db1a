/*
 * Checks each edit of a text field before it lands and passes editing events on to the command
 * target. Every check leaves its resulting range in m_savedRange, which answers for the selection
 * while the field is not being edited. A successful validation is remembered until editing begins
 * anew.
 */
#include "cocoa/MFFormatter.h"

#include "framework/CMacEdit.h"
#include "framework/CocoaCallbacks.h"

#include "AppKit/NSTextField.h"
#include "Plinth/unistring.h"

NS_DEFINE_CLASS(MFFormatter, NSFormatter, nullptr)

namespace {

int gBeeps = 0;

}

int MFFormatter::beepCount() { return gBeeps; }

void MFFormatter::notify(unsigned code)
{
    if (m_field && m_cmdTarget)
        CocoaControlEvent(m_cmdTarget, unsigned(m_field->tag()), 273, int(code), nullptr);
}

bool MFFormatter::isPartialStringValid(std::u16string& partial, NSRange& proposed, const std::u16string& original,
    NSRange originalSelection)
{
    ++m_insideKeyboardHandler;
    // These are the values a refused edit falls back to. A handler that calls setText during the
    // check replaces them, and the refusal then shows its text.
    m_newRange = originalSelection;
    m_newString = original;
    const size_t o = original.size();
    const size_t p = partial.size();
    // Shortened means that nothing was inserted. With 5 characters and 2 selected, a result of 3
    // is a pure deletion (3 + 2 <= 5), while 4 means that one was typed over the selection.
    bool shortened = originalSelection.length == 0 ? p < o : p + originalSelection.length <= o;
    bool accept = true;
    if (proposed.length == 0 && !shortened) {
        long limit = CocoaEditCtlGetLimitText(m_editControl);
        bool tooLong = (m_maxTextSize > 0 && p > size_t(m_maxTextSize)) || (limit >= 0 && p > size_t(limit));
        if (tooLong) {
            ++gBeeps;
            // Selects all the old text; set before the event goes out, so that a handler's setText
            // can still override it.
            m_newRange = { 0, o };
            if (m_editControl)
                CocoaControlEvent(m_editControl, 0, 48401, 1281, nullptr);
            accept = false;
        } else if (proposed.location > 0 && !CocoaEditCtlFilterChar(m_editControl, partial[proposed.location - 1])) {
            accept = false;
        }
    }
    if (!accept) {
        partial = m_newString;
        proposed = m_newRange;
    }
    m_savedRange = proposed;
    --m_insideKeyboardHandler;
    return accept;
}

bool MFFormatter::controlTextShouldEndEditing(NSTextField& field)
{
    m_savedRange = field.selectedRange();
    if (!m_wasValidated)
        m_wasValidated = CocoaEditCtlValidate(m_editControl);
    return m_wasValidated;
}

void MFFormatter::controlTextDidBeginEditing(NSTextField&)
{
    notify(256);
    m_wasValidated = false;
}

void MFFormatter::controlTextDidChange(NSTextField&)
{
    notify(768);
}

void MFFormatter::setText(const std::u16string& text)
{
    if (m_insideKeyboardHandler > 0) {
        m_newString = text;
        m_newRange = { 0, text.size() };
        return;
    }
    if (m_field)
        m_field->setStringValue(Vireo::unistring(text).ToUTF8());
}

NSRange MFFormatter::gettextselection()
{
    if (!m_field)
        return m_savedRange;
    if (m_field->isEditing()) {
        m_savedRange = m_field->selectedRange();
        return m_savedRange;
    }
    // The text may have shrunk since: a saved range at 4 of length 3 against 5 characters becomes
    // an empty one at 5.
    if (m_savedRange.location + m_savedRange.length > m_field->text().size())
        m_savedRange = { m_field->text().size(), 0 };
    return m_savedRange;
}

void MFFormatter::settextselection(NSRange range)
{
    if (!m_field)
        return;
    m_field->setSelectedRange(range);
    m_savedRange = m_field->selectedRange();
}
