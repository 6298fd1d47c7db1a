/*
 * Edits a single line in which a grey suggestion can follow the user's own text. m_userString
 * holds what was typed and m_phantomString the suggestion, and the view's text is the two joined
 * while the suggestion is shown. Edits take the suggestion out first, change the text and then
 * copy it back to m_userString; selections are clamped to the user's part. The type-ahead list
 * feeds the suggestion through its selection callback, and drawing works from the two strings
 * separately.
 */
#include "calc/SEScriptEditorFieldEditor.h"

#include "calc/SETypeAheadEntry.h"
#include "calc/SETypeAheadWindowController.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "CoreGraphics/CGContext.h"
#include "Plinth/unistring.h"

#include <unicode/uchar.h>

namespace {

constexpr unsigned short kRightArrowKey = 124, kEndKey = 119, kForwardDeleteKey = 117;

// Folds one UTF-16 unit at a time, so an index means the same place in both strings.
bool SameCaseless(char16_t a, char16_t b)
{
    return u_foldCase(a, U_FOLD_CASE_DEFAULT) == u_foldCase(b, U_FOLD_CASE_DEFAULT);
}

size_t CommonCaselessPrefix(const std::u16string& a, const std::u16string& b)
{
    size_t n = 0;
    while (n < a.size() && n < b.size() && SameCaseless(a[n], b[n]))
        ++n;
    return n;
}

std::string UTF8(const std::u16string& text)
{
    return Vireo::unistring(text).ToUTF8();
}

}

NS_DEFINE_CLASS_FACTORY(SEScriptEditorFieldEditor, CalcTextView, nullptr)

SEScriptEditorFieldEditor::SEScriptEditorFieldEditor()
{
    setShowEmptyCompletionWindow(true);
    setAllowsUndo(false);
}

void SEScriptEditorFieldEditor::setWholeText(const std::u16string& text)
{
    // Goes to the base class, because the override here would clear the suggestion and take the
    // whole text as the user's.
    CalcTextView::setString(UTF8(text));
}

void SEScriptEditorFieldEditor::setString(const std::string& text)
{
    m_phantomString.clear();
    m_userString = Vireo::unistring::FromUTF8(text).str();
    CalcTextView::setString(text);
}

void SEScriptEditorFieldEditor::setPhantomString(const std::u16string& phantom)
{
    // The length test matters after removePhantomStringIfNeeded, which takes the suggestion out of
    // the view but keeps m_phantomString: the same suggestion must then be put back.
    if (phantom == m_phantomString && text().size() == m_userString.size() + m_phantomString.size())
        return;
    const NSRange selection = selectedRange();
    m_phantomString = phantom;
    setWholeText(m_userString + m_phantomString);
    setSelectedRange(selection);
}

void SEScriptEditorFieldEditor::removePhantomStringIfNeeded()
{
    if (m_phantomString.empty() || text().size() <= m_userString.size())
        return;
    const NSRange selection = selectedRange();
    setWholeText(m_userString);
    setSelectedRange(selection);
}

bool SEScriptEditorFieldEditor::isSelectionMoveable() const
{
    const NSRange selection = selectedRange();
    return selection.location + selection.length < m_userString.size();
}

bool SEScriptEditorFieldEditor::insertText(const std::u16string& inserted)
{
    // With the suggestion out of the view, the base class inserts into the user's text alone, and
    // text() can then be taken as the new m_userString. m_phantomString survives for the
    // comparison below: after "get", typing "a" turns "AsText" into "sText".
    removePhantomStringIfNeeded();
    if (!CalcTextView::insertText(inserted))
        return false;
    m_userString = text();
    // The next suggested character typed keeps the rest suggested; any
    // other drops the suggestion until the list offers one again.
    const char16_t typed = inserted.empty() ? 0 : inserted[0];
    if (m_phantomString.empty() || !SameCaseless(typed, m_phantomString[0]))
        setPhantomString({});
    else if (m_phantomString.size() >= 2)
        setPhantomString(m_phantomString.substr(1));
    return true;
}

void SEScriptEditorFieldEditor::setSelectedRange(NSRange range)
{
    // For a user text of 4 characters, a range at 3 of length 5 becomes length 1, and one starting
    // at 6 becomes an empty range at 4.
    const NSUInteger end = m_userString.size();
    if (range.location > end)
        range = { end, 0 };
    if (range.location + range.length > end)
        range.length = end - range.location;
    CalcTextView::setSelectedRange(range);
}

void SEScriptEditorFieldEditor::doCommandBySelector(SEL command)
{
    const NSRange selection = selectedRange();
    const NSUInteger end = m_userString.size();
    if (command == SEL("deleteBackward:")) {
        // The suggestion goes first, or text() would carry it into m_userString below.
        setPhantomString({});
        CalcTextView::doCommandBySelector(command);
        m_userString = text();
        complete(this);
    } else if (command == SEL("deleteForward:") || command == SEL("deleteWordForward:")) {
        setPhantomString({});
        NSRange range = selection;
        if (range.length == 0 && range.location < end) {
            // For a word, the first character goes even if it is a space, then the rest up to the
            // next space: in "get as", a caret at 0 removes "get" and a caret at 3 removes " as".
            range.length = 1;
            if (command == SEL("deleteWordForward:"))
                while (range.location + range.length < end && text()[range.location + range.length] != u' ')
                    ++range.length;
        }
        if (range.length > 0 && replace(range, {}))
            m_userString = text();
    } else if (command == SEL("moveRight:")) {
        // At the end of the user's text the right arrow drops the suggestion; moveForward: and
        // moveToEndOfParagraph: do nothing there and keep it.
        if (selection.location + selection.length >= end)
            setPhantomString({});
        moveCaretTo(selection.length > 0 ? selection.location + selection.length : selection.location + 1);
    } else if (command == SEL("moveForward:")) {
        if (isSelectionMoveable())
            moveCaretTo(selection.location + selection.length + (selection.length > 0 ? 0 : 1));
    } else if (command == SEL("moveToEndOfParagraph:")) {
        if (isSelectionMoveable())
            moveCaretTo(end);
    } else if (command == SEL("moveToRightEndOfLine:")) {
        moveCaretTo(end);
    } else if (command == SEL("moveToEndOfLineAndModifySelection:")) {
        // Stops at the user's last character, so a shown suggestion is not selected.
        setSelectedRange({ selection.location, end - selection.location });
    } else if (command == SEL("selectAll:")) {
        setSelectedRange({ 0, end });
    } else if (command == SEL("yank:") || command == SEL("insertNewlineIgnoringFieldEditor:")
        || command == SEL("pageDown:")) {
        // Nothing: one line, and no kill ring.
    } else {
        CalcTextView::doCommandBySelector(command);
        // Escape also ends the editing without a choice (once).
        if (command == SEL("cancelOperation:"))
            cancelOperation(this);
    }
}

void SEScriptEditorFieldEditor::keyDown(NSEvent& event)
{
    const NSUInteger modifiers = event.modifierFlags() & NSEventModifierFlagDeviceIndependentFlagsMask;
    const bool shift = modifiers & NSEventModifierFlagShift;
    // With shift held, the right arrow falls through to the base class.
    if (event.keyCode() == kRightArrowKey && !shift)
        doCommandBySelector("moveRight:");
    else if (event.keyCode() == kEndKey)
        doCommandBySelector(shift ? "moveToEndOfLineAndModifySelection:" : "moveToRightEndOfLine:");
    else if (event.keyCode() == kForwardDeleteKey)
        doCommandBySelector("deleteForward:");
    else if ((modifiers & NSEventModifierFlagCommand) && event.charactersIgnoringModifiers() == "a")
        doCommandBySelector("selectAll:");
    else
        CalcTextView::keyDown(event);
}

void SEScriptEditorFieldEditor::drawRect(CGContext& context, CGRect)
{
    const CGRect b = bounds();
    NSDrawBezel(context, b, 1, 0.55);
    const NSRange selection = selectedRange();
    const double line = b.size.height - kLineHeight;
    auto xOf = [&](size_t characters) { return NSSizeOfText(UTF8(m_userString.substr(0, characters))).width; };
    if (selection.length > 0) {
        const double from = xOf(selection.location), to = xOf(selection.location + selection.length);
        context.SetRGBFillColor(0.71, 0.84, 1.0);
        context.FillRect(CGRectMake(from, line, to - from, kLineHeight));
    }
    NSDrawText(context, UTF8(m_userString), CGRectMake(0, line, b.size.width, kLineHeight));
    // Counts the characters the view holds beyond the user's text: 9 in the view and 4 typed show
    // up to 5, and none after the suggestion is taken out. The inner min keeps the unsigned
    // difference from wrapping.
    const size_t shown = std::min(m_phantomString.size(), text().size() - std::min(text().size(), m_userString.size()));
    if (shown > 0) {
        const double x = xOf(m_userString.size());
        NSDrawText(context, UTF8(m_phantomString.substr(0, shown)),
            CGRectMake(x, line, b.size.width - x, kLineHeight), 12, false, kPhantomGrey);
    }
}

void SEScriptEditorFieldEditor::typeAheadCompletionControllerSelectedIndexIsFinal(
    SETypeAheadWindowController& controller, int64_t index, bool isFinal)
{
    const auto& entries = controller.content();
    // Browsing the list previews a name: with "geta" typed, GetAsText suggests "sText", and a name
    // that does not start that way clears the suggestion.
    if (!isFinal && index >= 0 && size_t(index) < entries.size()) {
        // The rest of a name the user's text begins; a whole name while
        // nothing is typed.
        const std::u16string name = entries[size_t(index)]->attributedName.str();
        const size_t common = CommonCaselessPrefix(name, m_userString);
        if (common == m_userString.size())
            setPhantomString(name.substr(common));
        else
            setPhantomString(m_userString.empty() ? name : std::u16string());
    }
    // -1 means no row, so the base class is not told of it.
    if (index == -1)
        return;
    CalcTextView::typeAheadCompletionControllerSelectedIndexIsFinal(controller, index, isFinal);
}
