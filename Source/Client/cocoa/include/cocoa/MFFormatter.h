#pragma once

#include "AppKit/NSFormatter.h"
#include "AppKit/NSTextFieldDelegate.h"

class CMacCmdTarget;
class CMacEdit;
class NSTextField;

// The formatter and delegate of a dialog's edit field: enforces the
// maximum length, passes typed characters to the control's filter, sends
// focus and change notifications and validates when editing ends.
class MFFormatter : public NSFormatter, public NSTextFieldDelegate {
    NS_DECLARE_CLASS(MFFormatter)
public:
    MFFormatter(NSTextField* field, CMacCmdTarget* target, CMacEdit* editControl)
        : m_field(field), m_cmdTarget(target), m_editControl(editControl)
    {
    }

    void setlimittext(int limit) { m_maxTextSize = limit; }
    CMacCmdTarget* commandTarget() const { return m_cmdTarget; }
    CMacEdit* editControl() const { return m_editControl; }
    bool validated() const { return m_wasValidated; }
    void setValidated(bool on) { m_wasValidated = on; }
    void forget() { m_field = nullptr; m_cmdTarget = nullptr; m_editControl = nullptr; }

    bool isPartialStringValid(std::u16string& partial, NSRange& proposedSelection, const std::u16string& original,
        NSRange originalSelection) override;
    bool controlTextShouldEndEditing(NSTextField& field) override;
    void controlTextDidBeginEditing(NSTextField& field) override;
    void controlTextDidChange(NSTextField& field) override;

    void setText(const std::u16string& text);
    NSRange gettextselection();
    void settextselection(NSRange range);

    // How many times a refused edit beeped (headless, the beep is counted).
    static int beepCount();

private:
    void notify(unsigned code);

    NSTextField* m_field;
    CMacCmdTarget* m_cmdTarget;
    CMacEdit* m_editControl;
    int m_maxTextSize = 0;
    NSRange m_savedRange;
    bool m_wasValidated = false;
    int m_insideKeyboardHandler = 0;
    NSRange m_newRange;
    std::u16string m_newString;
};
