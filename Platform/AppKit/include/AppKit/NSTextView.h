#pragma once

#include "AppKit/NSFont.h"
#include "AppKit/NSFormatter.h"
#include "AppKit/NSNotification.h"
#include "AppKit/NSUndoManager.h"
#include "AppKit/NSView.h"

#include <memory>
#include <string>
#include <vector>

class NSTextView;

// Posted with a text object when its text changed.
inline const NSNotificationName NSTextDidChangeNotification = "NSTextDidChangeNotification";

class NSTextViewDelegate {
public:
    // False refuses the change of the ranges to the replacement texts.
    virtual bool textViewShouldChangeTextInRangesReplacementStrings(NSTextView&, const std::vector<NSRange>&,
        const std::vector<std::u16string>&)
    {
        return true;
    }
    virtual void textDidBeginEditing(NSTextView&) {}
    virtual void textDidChange(NSTextView&) {}
    virtual void textDidEndEditing(NSTextView&) {}
    // The selection moved from the old range (after an edit, too).
    virtual void textViewDidChangeSelection(NSTextView&, NSRange oldRange) { (void)oldRange; }
    // True when the delegate handled the command ("insertNewline:", ...).
    virtual bool textViewDoCommandBySelector(NSTextView&, SEL) { return false; }

protected:
    ~NSTextViewDelegate() = default;
};

// Multi-line text. Return inserts a line break (through the command
// "insertNewline:"), Tab a tab (through "insertTab:") unless the delegate
// handles the command. Command-Z and Shift-Command-Z send "undo:" and
// "redo:" to the view's undo manager, which a view that allows undo has;
// the view itself registers nothing in it. Command-T sends
// "orderFrontFontPanel:". The text is drawn at its font's size.
class NSTextView : public NSView {
    NS_DECLARE_CLASS(NSTextView)
public:
    const std::u16string& text() const { return m_text; }
    std::string string() const;
    virtual void setString(const std::string& text);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }
    NSRange selectedRange() const { return m_selection; }
    virtual void setSelectedRange(NSRange range);
    NSTextViewDelegate* delegate() const { return m_delegate; }
    bool allowsUndo() const { return m_allowsUndo; }
    void setAllowsUndo(bool allows) { m_allowsUndo = allows; }
    // None unless the view allows undo.
    virtual NSUndoManager* undoManager();
    void setDelegate(NSTextViewDelegate* delegate) { m_delegate = delegate; }
    // None until one is given: 12 points.
    NSFont* font() const { return m_font.get(); }
    void setFont(NSRef<NSFont> font);
    // How far the text runs on a line drawn in the view's font.
    double advanceOfText(const std::string& text) const;

    virtual bool insertText(const std::u16string& text);
    bool deleteBackward();
    // Runs a command: the delegate first, then the view's own.
    virtual void doCommandBySelector(SEL command);
    virtual bool becomeFirstResponder() { return m_selectable; }
    virtual bool resignFirstResponder();

    void keyDown(NSEvent& event) override;
    bool acceptsFirstResponder() const override { return m_selectable; }
    void drawRect(CGContext& context, CGRect dirtyRect) override;

protected:
    bool replace(NSRange range, const std::u16string& with);

private:
    std::u16string m_text;
    bool m_editable = true;
    bool m_selectable = true;
    bool m_editing = false;
    NSRange m_selection;
    NSTextViewDelegate* m_delegate = nullptr;
    bool m_allowsUndo = false;
    std::unique_ptr<NSUndoManager> m_undoManager;
    NSRef<NSFont> m_font;

    void noteSelectionChange(NSRange old);
};
