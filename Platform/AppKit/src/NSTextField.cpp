/*
 * Holds a text in UTF-16 with a selection, and changes it from keys, the pasteboard or the
 * program. Typing, paste, delete and cut ask textShouldChangeInRange, build a proposed text and
 * hand it to applyEdit, which consults the formatter, stores the result and tells the delegate.
 * setStringValue skips those steps. The first edit sets m_editing, and endEditing clears it once
 * the delegate agrees. The selection is clamped to the text, because the edits use it directly as
 * string indices.
 */
#include "AppKit/NSTextField.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTextFieldDelegate.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"
#include "Plinth/unistring.h"

#include <algorithm>

namespace {

NSPasteboard& GeneralBoard() { return NSPasteboard::pasteboardWithName(NSGeneralPboard); }

// The edit commands of a field being typed into: they act on its own text
// rather than passing up to the window.
void AddFieldActions(NSClass& cls)
{
    cls.addAction("setTitle:", [](NSObject& self, NSObject* arg) {
        if (auto* text = NSDynamicCast<NSString>(arg))
            static_cast<NSTextField&>(self).setStringValue(text->UTF8String());
    });
    cls.addAction("copy:", [](NSObject& self, NSObject*) { static_cast<NSTextField&>(self).copySelection(false); });
    cls.addAction("cut:", [](NSObject& self, NSObject*) { static_cast<NSTextField&>(self).copySelection(true); });
    // A paste takes the same path as typing, so the editable check, textShouldChangeInRange and
    // the formatter all have their say. With no string on the board the selection stays as it is.
    cls.addAction("paste:", [](NSObject& self, NSObject*) {
        if (const std::string* text = GeneralBoard().dataForType(NSStringPboardType))
            static_cast<NSTextField&>(self).insertText(Vireo::unistring::FromUTF8(*text).str());
    });
    cls.addAction("selectAll:", [](NSObject& self, NSObject*) {
        auto& field = static_cast<NSTextField&>(self);
        field.setSelectedRange({ 0, field.text().size() });
    });
}

}

NS_DEFINE_CLASS_FACTORY(NSTextField, NSControl, AddFieldActions)
NS_DEFINE_CLASS_FACTORY(NSStaticText, NSTextField, nullptr)
NS_DEFINE_CLASS_FACTORY(NSSecureTextField, NSTextField, nullptr)

void NSTextField::wipeText()
{
    // The zeros are written through a volatile pointer so that the compiler can't drop them as
    // dead stores just before clear(), which by itself need not overwrite the characters.
    volatile char16_t* p = m_text.data();
    for (size_t i = 0; i < m_text.size(); ++i)
        p[i] = 0;
    m_text.clear();
    // The old range would point past the now empty text.
    m_selection = {};
}

void NSSecureTextField::drawRect(CGContext& context, CGRect)
{
    // Only the length goes to the drawing code, not the characters. It counts UTF-16 units, so a
    // character outside the basic plane counts as two.
    NSDrawConcealedText(context, bounds(), text().size(), isEnabled());
}

std::string NSTextField::stringValue() const
{
    return Vireo::unistring(m_text).ToUTF8();
}

// Sets the text without asking the formatter or telling the delegate, and without starting an
// edit. The old selection is cut to fit: with {4, 5} selected and a new text of 6 units, 4 + 5
// exceeds 6 and the length becomes 2.
void NSTextField::setStringValue(std::string value)
{
    setNeedsDisplay(true);
    m_text = Vireo::unistring::FromUTF8(value).str();
    if (m_selection.location > m_text.size())
        m_selection = { m_text.size(), 0 };
    else if (m_selection.location + m_selection.length > m_text.size())
        m_selection.length = m_text.size() - m_selection.location;
}

void NSTextField::setSelectedRange(NSRange range)
{
    setNeedsDisplay(true);
    // The location is clamped first, so that the subtraction for the length below can't go under
    // zero.
    if (range.location > m_text.size())
        range.location = m_text.size();
    if (range.location + range.length > m_text.size())
        range.length = m_text.size() - range.location;
    m_selection = range;
}

bool NSTextField::becomeFirstResponder()
{
    if (!acceptsFirstResponder())
        return false;
    m_selection = { 0, m_text.size() };
    return true;
}

void NSTextField::selectText()
{
    setNeedsDisplay(true);
    NSWindow* w = window();
    // A field in no window, or one the window won't make first responder, keeps its old selection.
    if (!w || !w->makeFirstResponder(this))
        return;
    m_selection = { 0, m_text.size() };
}

// Every edit by the user ends here. The begin notice goes out before the formatter is asked, so
// even a refused edit starts editing; the change notice goes out only for an accepted one.
bool NSTextField::applyEdit(std::u16string proposed, NSRange selection)
{
    if (!m_editing) {
        // Set before the delegate is called, so that an edit made from within that call doesn't
        // announce the beginning again.
        m_editing = true;
        if (m_delegate)
            m_delegate->controlTextDidBeginEditing(*this);
    }
    bool accepted = true;
    if (m_formatter)
        accepted = m_formatter->isPartialStringValid(proposed, selection, m_text, m_selection);
    // A refusing formatter leaves in the arguments what the field shows.
    m_text = std::move(proposed);
    // Must follow the assignment of m_text, since the range is clamped against the new text.
    setSelectedRange(selection);
    if (accepted && m_delegate)
        m_delegate->controlTextDidChange(*this);
    return accepted;
}

bool NSTextField::insertText(const std::u16string& text)
{
    if (!isEnabled() || !m_editable)
        return false;
    if (!textShouldChangeInRange(m_selection, text))
        return false;
    std::u16string proposed = m_text;
    proposed.replace(m_selection.location, m_selection.length, text);
    // The caret lands behind the inserted text: "xyz" over {1, 2} in "abcd" gives "axyzd" with the
    // caret at 1 + 3 = 4.
    return applyEdit(std::move(proposed), { m_selection.location + text.size(), 0 });
}

bool NSTextField::deleteBackward()
{
    if (!isEnabled() || !m_editable)
        return false;
    NSRange range = m_selection;
    // A bare caret takes the unit before it: at 3 the range becomes {2, 1} and the caret ends at
    // 2. At 0 there is nothing to delete.
    if (range.length == 0) {
        if (range.location == 0)
            return false;
        range = { range.location - 1, 1 };
    }
    if (!textShouldChangeInRange(range, {}))
        return false;
    std::u16string proposed = m_text;
    proposed.erase(range.location, range.length);
    return applyEdit(std::move(proposed), { range.location, 0 });
}

void NSTextField::copySelection(bool cut)
{
    // Without a selection the board keeps what it has.
    if (m_selection.length == 0)
        return;
    const std::u16string selected = m_text.substr(m_selection.location, m_selection.length);
    NSPasteboard& board = GeneralBoard();
    board.declareTypes({ NSStringPboardType });
    board.setDataForType(Vireo::unistring(selected).ToUTF8(), NSStringPboardType);
    // The copy is already on the board here, so a cut that isn't allowed still acts as a copy.
    if (cut && isEnabled() && m_editable && textShouldChangeInRange(m_selection, {})) {
        std::u16string proposed = m_text;
        proposed.erase(m_selection.location, m_selection.length);
        applyEdit(std::move(proposed), { m_selection.location, 0 });
    }
}

// These tests mirror the conditions of the actions themselves, so copy: stays enabled in a field
// that can't be edited. Other actions are always enabled.
bool NSTextField::validateMenuItem(NSMenuItem& item) const
{
    const SEL action = item.action();
    if (action == SEL("copy:"))
        return m_selection.length > 0;
    if (action == SEL("cut:"))
        return m_selection.length > 0 && isEnabled() && m_editable;
    if (action == SEL("paste:"))
        return isEnabled() && m_editable && GeneralBoard().dataForType(NSStringPboardType);
    return true;
}

bool NSSecureTextField::respondsToSelector(SEL selector) const
{
    // What is typed here never leaves the field.
    return selector != SEL("copy:") && selector != SEL("cut:") && NSTextField::respondsToSelector(selector);
}

// Returns true when the field is no longer being edited, also when it wasn't to begin with. If the
// delegate objects, m_editing stays set and a later call asks again.
bool NSTextField::endEditing()
{
    if (!m_editing)
        return true;
    if (m_delegate && !m_delegate->controlTextShouldEndEditing(*this))
        return false;
    // Cleared before the notice, so a nested call to endEditing returns at once.
    m_editing = false;
    textDidEndEditing();
    return true;
}

void NSTextField::mouseDown(NSEvent& event)
{
    // The caret goes after the text: a click has no place within it here,
    // and text the caret sits before could never be deleted.
    if (m_editable && isEnabled())
        setSelectedRange({ m_text.size(), 0 });
    if (!m_sendsWholeSearchString)
        NSControl::mouseDown(event);
}

void NSTextField::keyDown(NSEvent& event)
{
    // A command key that no menu took is no text.
    if (event.modifierFlags() & NSEventModifierFlagCommand) {
        NSControl::keyDown(event);
        return;
    }
    const std::string& chars = event.characters();
    // Escape and the up and down arrows are the field editor's commands.
    constexpr unsigned short kUpArrow = 126, kDownArrow = 125;
    // Commands are sorted out before the text path, or an Escape would be inserted as a character.
    // One that doCommandBySelector doesn't handle goes on to NSControl.
    SEL command = chars == "\x1b" ? SEL("cancelOperation:")
        : event.keyCode() == kUpArrow ? SEL("moveUp:")
        : event.keyCode() == kDownArrow ? SEL("moveDown:")
                                         : SEL();
    if (command != SEL()) {
        if (!doCommandBySelector(command))
            NSControl::keyDown(event);
        return;
    }
    if (chars == "\x7f" || chars == "\b") {
        deleteBackward();
        return;
    }
    // With this flag set, Return sends the action directly and never reaches the general Return
    // case below.
    if ((chars == "\r" || chars == "\x03") && m_sendsWholeSearchString && isEnabled()) {
        sendAction(action(), target());
        return;
    }
    // Empty characters must not reach insertText: replacing the selection with nothing would
    // delete it.
    if (chars == "\t" || chars == "\r" || chars.empty()) {
        NSControl::keyDown(event);
        return;
    }
    insertText(Vireo::unistring::FromUTF8(chars).str());
}

namespace {
// Left and right of a line (NSDrawText starts 3 points in).
constexpr double kTextMargin = 3;
}

double NSTextField::textWidth() const { return std::max(0.0, bounds().size.width - 2 * kTextMargin); }

std::vector<std::string> NSTextField::displayedLines() const
{
    const std::string text = stringValue();
    // Wrapping needs a field that isn't editable and has room for at least two lines; otherwise
    // the whole text is one line.
    if (m_editable || bounds().size.height < 2 * NSSizeOfText("X", m_fontSize).height)
        return { text };
    return NSWrapText(text, textWidth(), m_fontSize);
}

void NSTextField::drawRect(CGContext& context, CGRect)
{
    CGRect b = bounds();
    if (m_editable)
        NSDrawBezel(context, b, 1, 0.55);
    const double grey = isEnabled() ? 0 : 0.6;
    const std::vector<std::string> lines = displayedLines();
    if (lines.size() == 1) {
        NSDrawText(context, lines.front(), b, m_fontSize, false, grey);
        return;
    }
    // The lines as a block in the middle of the frame, from its top when
    // they take more room than it has.
    const double lineHeight = NSSizeOfText("X", m_fontSize).height;
    // With y running up, a block of two 15-point lines in a frame 60 high at y 0 leaves 15 above
    // it, so top starts at 45 and the lines sit at 30 and 15.
    double top = b.origin.y + b.size.height - std::max(0.0, (b.size.height - lines.size() * lineHeight) / 2);
    for (const std::string& line : lines) {
        top -= lineHeight;
        NSDrawText(context, line, { { b.origin.x, top }, { b.size.width, lineHeight } }, m_fontSize, false, grey);
    }
}
