#pragma once

#include "AppKit/NSControl.h"
#include "AppKit/NSMenuItemValidation.h"
#include "AppKit/NSFormatter.h"

#include <string>
#include <vector>

class NSTextFieldDelegate;

// The point size of small controls and of tooltips.
inline constexpr double NSSmallSystemFontSize = 11;

// A one-line text field. While it is the first responder it is its own
// field editor: typed text replaces the selection after the formatter has
// checked the proposed text, and the delegate hears of each step.
class NSTextField : public NSControl, public NSMenuItemValidation {
    NS_DECLARE_CLASS(NSTextField)
public:
    NSTextField() = default;
    explicit NSTextField(CGRect frame) : NSControl(frame) {}

    std::string stringValue() const override;
    void setStringValue(std::string value) override;
    const std::u16string& text() const { return m_text; }

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; setNeedsDisplay(true); }
    bool isBezeled() const { return m_editable; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size) { m_fontSize = size; }
    // The lines the field draws: a label whose frame has room for two lines
    // or more wraps a text too wide for one (and breaks at its line ends);
    // anything else is one line.
    std::vector<std::string> displayedLines() const;
    // The width a line may take: the frame less its margins.
    double textWidth() const;

    NSFormatter* formatter() const { return m_formatter.get(); }
    void setFormatter(NSRef<NSFormatter> formatter) { m_formatter = std::move(formatter); }
    NSTextFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(NSTextFieldDelegate* delegate) { m_delegate = delegate; }

    // The field editor.
    bool isEditing() const { return m_editing; }
    NSRange selectedRange() const { return m_selection; }
    void setSelectedRange(NSRange range);
    // Replaces the selection as typing would; false when the formatter
    // refused the edit.
    bool insertText(const std::u16string& text);
    bool deleteBackward();
    // Ends editing unless the delegate refuses; answers whether it ended.
    bool endEditing();
    // The selected text onto the general pasteboard; cut removes it too.
    void copySelection(bool cut);
    // Copy and cut want a selection, paste text on the pasteboard.
    bool validateMenuItem(NSMenuItem& item) const override;
    // Ends editing without asking anybody (the field was disabled).
    void abortEditing() { m_editing = false; }

    virtual bool becomeFirstResponder();
    // Makes the field its window's first responder, whether or not it takes
    // the focus by itself, and selects its whole text.
    void selectText();
    // A search field's way: a click only edits, and the action goes with the
    // whole text on Return.
    bool sendsWholeSearchString() const { return m_sendsWholeSearchString; }
    void setSendsWholeSearchString(bool whole) { m_sendsWholeSearchString = whole; }
    // Editing ended (the delegate agreed).
    virtual void textDidEndEditing() {}
    // Asked before an edit replaces the range with the text; false refuses it.
    virtual bool textShouldChangeInRange(NSRange range, const std::u16string& replacement)
    {
        (void)range, (void)replacement;
        return true;
    }
    // A command of the field editor (Escape "cancelOperation:", the up and
    // down arrows "moveUp:" and "moveDown:"); true when it was consumed.
    virtual bool doCommandBySelector(SEL command)
    {
        (void)command;
        return false;
    }

    void mouseDown(NSEvent& event) override;
    void keyDown(NSEvent& event) override;
    bool acceptsFirstResponder() const override { return isEnabled() && m_editable; }
    void drawRect(CGContext& context, CGRect dirtyRect) override;

protected:
    // Overwrites the text's characters before dropping them.
    void wipeText();

private:
    bool applyEdit(std::u16string proposed, NSRange selection);

    std::u16string m_text;
    bool m_editable = true;
    double m_fontSize = 12;
    NSRef<NSFormatter> m_formatter;
    NSTextFieldDelegate* m_delegate = nullptr;
    bool m_editing = false;
    bool m_sendsWholeSearchString = false;
    NSRange m_selection;
};

// A label: a text field that cannot be edited.
class NSStaticText : public NSTextField {
    NS_DECLARE_CLASS(NSStaticText)
public:
    NSStaticText() { setEditable(false); }
};

// A text field for secrets: it shows one bullet a character and wipes its
// text when it goes.
class NSSecureTextField : public NSTextField {
    NS_DECLARE_CLASS(NSSecureTextField)
public:
    NSSecureTextField() = default;
    ~NSSecureTextField() override { wipeText(); }
    bool respondsToSelector(SEL selector) const override;
    void drawRect(CGContext& context, CGRect dirtyRect) override;
};
