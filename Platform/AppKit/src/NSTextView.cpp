/*
 * Keeps an editable text in UTF-16 with a selection, and draws it one line per paragraph. Keys and
 * menu actions become commands, which doCommandBySelector offers to the delegate before acting on
 * them, or direct edits. Edits made by typing, deleting or a command meet in replace, which asks
 * the delegate, changes the text and then reports the change and the new selection. Editing starts
 * with the first permitted replacement and ends when the view resigns first responder.
 */
#include "AppKit/NSTextView.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSString.h"
#include "CoreGraphics/CGContext.h"
#include "Plinth/unistring.h"

#include <cairo.h>

namespace {

// One line in the font's family and face, placed as NSDrawText places its
// lines.
// The font's family, face and size made cairo's current font.
void SelectFont(cairo_t* cr, const NSFont& font)
{
    const std::string& face = font.faceName();
    // Weight and slant are read from words in the face name, so "Bold Oblique" sets both. Italic
    // and oblique faces both ask cairo for an oblique slant, and a name with none of these words
    // gives the normal face.
    const bool bold = face.find("Bold") != std::string::npos;
    const bool slanted = face.find("Oblique") != std::string::npos || face.find("Italic") != std::string::npos;
    cairo_select_font_face(cr, font.familyName().c_str(), slanted ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
        bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.pointSize());
}

void DrawLineInFont(CGContext& context, const std::string& text, CGRect rect, const NSFont& font, double grey)
{
    if (text.empty())
        return;
    const double size = font.pointSize();
    cairo_t* cr = context.cairo();
    // The clip, the moved origin and the flip below last only until cairo_restore; without the
    // pair they would affect whatever is drawn next.
    cairo_save(cr);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cr);
    SelectFont(cr, font);
    // User space runs up: glyphs are flipped around the baseline.
    const double baseline = rect.origin.y + (rect.size.height - size) / 2 + size * 0.2;
    cairo_translate(cr, rect.origin.x + 3, baseline);
    cairo_scale(cr, 1, -1);
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

void AddTextViewActions(NSClass& cls)
{
    cls.addAction("setTitle:", [](NSObject& self, NSObject* arg) {
        if (auto* text = NSDynamicCast<NSString>(arg))
            static_cast<NSTextView&>(self).setString(text->UTF8String());
    });
    // The Edit menu's items, sent to the first responder.
    cls.addAction("undo:", [](NSObject& self, NSObject*) { static_cast<NSTextView&>(self).doCommandBySelector("undo:"); });
    // Undo and redo go through doCommandBySelector, so the delegate can take them before the
    // view's own undo manager does.
    cls.addAction("redo:", [](NSObject& self, NSObject*) { static_cast<NSTextView&>(self).doCommandBySelector("redo:"); });
}

}

NS_DEFINE_CLASS_FACTORY(NSTextView, NSView, AddTextViewActions)

std::string NSTextView::string() const
{
    return Vireo::unistring(m_text).ToUTF8();
}

void NSTextView::setString(const std::string& text)
{
    setNeedsDisplay(true);
    m_text = Vireo::unistring::FromUTF8(text).str();
    // Fits the old selection to the new text, so m_text must be set first. The delegate hears of
    // it only if the range had to change; the text change itself isn't reported.
    setSelectedRange(m_selection);
}

void NSTextView::setSelectedRange(NSRange range)
{
    setNeedsDisplay(true);
    if (range.location > m_text.size())
        range.location = m_text.size();
    // For a text of 10 units, {8, 5} becomes {8, 2}.
    if (range.location + range.length > m_text.size())
        range.length = m_text.size() - range.location;
    NSRange old = m_selection;
    m_selection = range;
    noteSelectionChange(old);
}

void NSTextView::noteSelectionChange(NSRange old)
{
    if (m_delegate && !(old == m_selection))
        m_delegate->textViewDidChangeSelection(*this, old);
}

// The range must lie within the text, as it is used unclamped. Returns false, with nothing changed
// here, when the view isn't editable or the delegate refuses.
bool NSTextView::replace(NSRange range, const std::u16string& with)
{
    if (!m_editable)
        return false;
    if (m_delegate && !m_delegate->textViewShouldChangeTextInRangesReplacementStrings(*this, { range }, { with }))
        return false;
    if (!m_editing) {
        m_editing = true;
        if (m_delegate)
            m_delegate->textDidBeginEditing(*this);
    }
    m_text.replace(range.location, range.length, with);
    NSRange old = m_selection;
    // Four units put over {2, 3} leave the caret at 2 + 4 = 6. It is set before textDidChange, so
    // the delegate finds text and selection in step.
    m_selection = { range.location + with.size(), 0 };
    if (m_delegate)
        m_delegate->textDidChange(*this);
    // Comes after textDidChange, so the delegate learns of the new text before the moved caret.
    noteSelectionChange(old);
    return true;
}

bool NSTextView::insertText(const std::u16string& text)
{
    return replace(m_selection, text);
}

bool NSTextView::deleteBackward()
{
    NSRange range = m_selection;
    // With a bare caret at 3 the range becomes {2, 1}; at 0 there is nothing to delete. A
    // selection is removed whole.
    if (range.length == 0) {
        if (range.location == 0)
            return false;
        range = { range.location - 1, 1 };
    }
    return replace(range, {});
}

// The manager is made on first request and kept by the view. Callers must expect null, which is
// returned while undo isn't allowed.
NSUndoManager* NSTextView::undoManager()
{
    if (!m_allowsUndo)
        return nullptr;
    if (!m_undoManager)
        m_undoManager = std::make_unique<NSUndoManager>();
    return m_undoManager.get();
}

void NSTextView::doCommandBySelector(SEL command)
{
    // The delegate comes first and can replace any command, including the built-in ones. A command
    // that neither it nor the code below knows does nothing.
    if (m_delegate && m_delegate->textViewDoCommandBySelector(*this, command))
        return;
    if (command == SEL("undo:") || command == SEL("redo:")) {
        if (NSUndoManager* undo = undoManager())
            command == SEL("undo:") ? undo->undo() : undo->redo();
    } else if (command == SEL("insertNewline:"))
        insertText(u"\n");
    else if (command == SEL("insertTab:"))
        insertText(u"\t");
}

// Never refuses. The end notice goes out only if an edit had begun, and m_editing is cleared
// before it.
bool NSTextView::resignFirstResponder()
{
    if (m_editing) {
        m_editing = false;
        if (m_delegate)
            m_delegate->textDidEndEditing(*this);
    }
    return true;
}

void NSTextView::keyDown(NSEvent& event)
{
    const std::string& chars = event.characters();
    const NSUInteger modifiers = event.modifierFlags() & NSEventModifierFlagDeviceIndependentFlagsMask;
    // Shift and Caps Lock are left out of the comparison, so Command-Z matches with either held,
    // and Shift then picks redo. Both letter cases are tested because Shift still affects
    // charactersIgnoringModifiers.
    if ((modifiers & ~NSEventModifierFlagShift & ~NSEventModifierFlagCapsLock) == NSEventModifierFlagCommand
        && (event.charactersIgnoringModifiers() == "z" || event.charactersIgnoringModifiers() == "Z"))
        doCommandBySelector(modifiers & NSEventModifierFlagShift ? "redo:" : "undo:");
    else if (modifiers == NSEventModifierFlagCommand
        && (event.charactersIgnoringModifiers() == "t" || event.charactersIgnoringModifiers() == "T"))
        doCommandBySelector("orderFrontFontPanel:");
    else if (chars == "\r" || chars == "\x03")
        doCommandBySelector("insertNewline:");
    else if (chars == "\t")
        doCommandBySelector("insertTab:");
    else if (chars == "\x19")
        doCommandBySelector("insertBacktab:");
    else if (chars == "\x7f")
        deleteBackward();
    else if (!chars.empty())
        insertText(Vireo::unistring::FromUTF8(chars).str());
}

void NSTextView::drawRect(CGContext& context, CGRect)
{
    CGRect b = bounds();
    NSDrawBezel(context, b, 1, 0.55);
    // One line per paragraph, from the top; a paragraph ends at a line
    // feed, a return (as formulas end their lines) or both.
    std::string all = string();
    const double size = m_font ? m_font->pointSize() : 12;
    const double line = size + 4;
    double y = b.size.height - line;
    size_t start = 0;
    // The start may equal the length, which gives an empty text, or one ending in a line break, a
    // last empty line. Drawing stops once a line would lie wholly below the view.
    while (start <= all.size() && y > -line) {
        size_t end = all.find_first_of("\r\n", start);
        std::string text = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const CGRect lineRect = CGRectMake(0, y, b.size.width, line);
        // Drawn in the font's own family, not the controls' one.
        if (m_font && !m_font->familyName().empty())
            DrawLineInFont(context, text, lineRect, *m_font, m_selectable ? 0 : 0.6);
        else
            NSDrawText(context, text, lineRect, size, false, m_selectable ? 0 : 0.6);
        if (end == std::string::npos)
            break;
        // A return and line feed together count as one break: in "a\r\nb" the break is at 1 and
        // the next line starts at 3.
        start = end + (all.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        y -= line;
    }
}

double NSTextView::advanceOfText(const std::string& text) const
{
    // The same test as in drawRect, so that text is measured in the font it is drawn in.
    if (!m_font || m_font->familyName().empty())
        return NSSizeOfText(text, m_font ? m_font->pointSize() : 12).width;
    // Cairo needs a context to measure text, so a one-pixel surface serves; nothing is drawn on
    // it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    SelectFont(cr, *m_font);
    cairo_text_extents_t extents {};
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // The advance, unlike the width of the ink, includes trailing spaces.
    return extents.x_advance;
}

void NSTextView::setFont(NSRef<NSFont> font)
{
    m_font = std::move(font);
    setNeedsDisplay(true);
}
