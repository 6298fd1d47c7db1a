#pragma once

#include "calc/CalcTextView.h"

#include <string>

// The field editor of the script editor's one-line calculation fields. Its
// list stays open while the user types, even without candidates, and the
// rest of the selected candidate shows in grey after the user's text (the
// phantom string). The text is always the user's text followed by the
// phantom string; the caret and the selection never enter the phantom
// string, and typing, deleting or moving right past the user's text
// replace or remove it. Undo records nothing here.
class SEScriptEditorFieldEditor : public CalcTextView {
    NS_DECLARE_CLASS(SEScriptEditorFieldEditor)
public:
    static constexpr double kPhantomGrey = 2.0 / 3.0;

    SEScriptEditorFieldEditor();

    const std::u16string& phantomString() const { return m_phantomString; }
    void setPhantomString(const std::u16string& phantom);
    const std::u16string& userString() const { return m_userString; }
    void setUserString(const std::u16string& text) { m_userString = text; }
    // The selection ends before the end of the user's text.
    bool isSelectionMoveable() const;

    // Setting the whole text gives it to the user: no phantom string.
    void setString(const std::string& text) override;
    bool insertText(const std::u16string& text) override;
    void doCommandBySelector(SEL command) override;
    void setSelectedRange(NSRange range) override;
    void keyDown(NSEvent& event) override;
    void drawRect(CGContext& context, CGRect dirtyRect) override;

    void typeAheadCompletionControllerSelectedIndexIsFinal(SETypeAheadWindowController& controller, int64_t index,
        bool isFinal) override;

private:
    // The view's text without going through the user's setString.
    void setWholeText(const std::u16string& text);
    void removePhantomStringIfNeeded();
    void moveCaretTo(NSUInteger location) { setSelectedRange({ location, 0 }); }

    std::u16string m_phantomString;
    std::u16string m_userString;
};
