#pragma once

#include "AppKit/NSTextView.h"

class CMacCmdTarget;
class CMacEdit;

// The multi-line edit field of the dialogs: its own delegate, it limits the
// length, filters typed characters, reports focus, changes and the end of
// editing, keeps the focus while its value is refused, moves the focus on
// Tab, and clicks the default button on Enter.
class MFTextView : public NSTextView, public NSTextViewDelegate {
    NS_DECLARE_CLASS(MFTextView)
public:
    void setupdialogEditctl(CMacCmdTarget* target, CMacEdit* editControl);
    void detachdialog();
    void setlimittext(int limit) { m_maxTextSize = limit; }
    CMacCmdTarget* commandTarget() const { return m_cmdTarget; }

    bool insertText(const std::u16string& text) override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void keyDown(NSEvent& event) override;

    bool textViewShouldChangeTextInRangesReplacementStrings(NSTextView&, const std::vector<NSRange>& ranges,
        const std::vector<std::u16string>& replacements) override;
    void textDidBeginEditing(NSTextView&) override { notify(256); }
    void textDidChange(NSTextView&) override { notify(768); }
    void textDidEndEditing(NSTextView&) override { notify(512); }
    bool textViewDoCommandBySelector(NSTextView&, SEL command) override;

private:
    void notify(unsigned code);
    bool clickDefaultButton();
    void moveFocus(bool forward);

    CMacCmdTarget* m_cmdTarget = nullptr;
    CMacEdit* m_editControl = nullptr;
    int m_maxTextSize = 0;
};
