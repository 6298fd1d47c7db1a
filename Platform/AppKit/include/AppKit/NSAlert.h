#pragma once

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSObject.h"

#include <string>
#include <vector>

enum NSAlertStyle {
    NSAlertStyleWarning = 0,
    NSAlertStyleInformational = 1,
    NSAlertStyleCritical = 2,
};

// A message with up to a few buttons; runModal answers NSAlertFirstButtonReturn
// for the first button added, the next for the second, and so on. The
// presenter's user answers it; headless it takes the next scripted answer's
// response, and without one the first button.
class NSAlert : public NSObject {
    NS_DECLARE_CLASS(NSAlert)
public:
    struct Button {
        std::string title;
        // "\r", "\x1b" or empty.
        std::string keyEquivalent;
    };

    NSAlert() = default;

    const std::string& messageText() const { return m_messageText; }
    void setMessageText(std::string text) { m_messageText = std::move(text); }
    const std::string& informativeText() const { return m_informativeText; }
    void setInformativeText(std::string text) { m_informativeText = std::move(text); }
    NSAlertStyle alertStyle() const { return m_style; }
    void setAlertStyle(NSAlertStyle style) { m_style = style; }

    // The first button answers Return unless another one is given it; one
    // titled "Cancel" answers Escape unless another one is given it.
    void addButtonWithTitle(std::string title, std::string keyEquivalent = {});
    const std::vector<Button>& buttons() const { return m_buttons; }
    // The response of the button with the key equivalent, or
    // NSModalResponseCancel when none has it.
    NSModalResponse responseForKeyEquivalent(const std::string& key) const;

    // A check box under the message ("do not ask again"); headless its
    // state after runModal is the scripted answer's suppression.
    void setShowsSuppressionButton(bool shows) { m_showsSuppression = shows; }
    bool showsSuppressionButton() const { return m_showsSuppression; }
    void setSuppressionTitle(std::string title) { m_suppressionTitle = std::move(title); }
    const std::string& suppressionTitle() const { return m_suppressionTitle; }
    bool suppressionState() const { return m_suppressed; }
    void setSuppressionState(bool on) { m_suppressed = on; }

    NSModalResponse runModal();

private:
    std::string m_messageText;
    std::string m_informativeText;
    NSAlertStyle m_style = NSAlertStyleWarning;
    std::vector<Button> m_buttons;
    bool m_showsSuppression = false;
    std::string m_suppressionTitle;
    bool m_suppressed = false;
};
