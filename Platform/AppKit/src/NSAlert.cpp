/*
 * Builds an alert's buttons with their keys and obtains an answer. runModal asks the presenter
 * first, then takes a queued answer, and otherwise acts as if the first button was pressed.
 */
#include "AppKit/NSAlert.h"

#include "AppKit/NSPresenter.h"

#include <algorithm>

NS_DEFINE_CLASS_FACTORY(NSAlert, NSObject, nullptr)

void NSAlert::addButtonWithTitle(std::string title, std::string keyEquivalent)
{
    // Without given keys, "OK" and then "Cancel" get Return and Escape; a Cancel added first gets
    // Return.
    auto owns = [this](const std::string& key) {
        return std::any_of(m_buttons.begin(), m_buttons.end(), [&](const Button& b) { return b.keyEquivalent == key; });
    };
    if (!keyEquivalent.empty()) {
        // A key given to this button is taken from the one that had it by default.
        for (Button& b : m_buttons) {
            if (b.keyEquivalent == keyEquivalent)
                b.keyEquivalent.clear();
        }
    } else if (m_buttons.empty()) {
        keyEquivalent = "\r";
    } else if (title == "Cancel" && !owns("\x1b")) {
        keyEquivalent = "\x1b";
    }
    m_buttons.push_back({ std::move(title), std::move(keyEquivalent) });
}

NSModalResponse NSAlert::responseForKeyEquivalent(const std::string& key) const
{
    // Responses follow button order: a key on the third button gives NSAlertFirstButtonReturn + 2.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].keyEquivalent == key)
            return NSAlertFirstButtonReturn + NSModalResponse(i);
    }
    return NSModalResponseCancel;
}

NSModalResponse NSAlert::runModal()
{
    // Keeps the alert alive should its last other reference go while it runs.
    NSRef<NSAlert> keepAlive(this);
    if (m_buttons.empty())
        addButtonWithTitle("OK");
    if (NSPresenter* presenter = NSPresenter::current()) {
        if (std::optional<NSModalResponse> answer = presenter->runAlert(*this))
            return *answer;
    }
    std::optional<NSModalAnswer> answer = NSModalAnswers::pop();
    if (answer && m_showsSuppression)
        m_suppressed = answer->suppression;
    return answer ? answer->response : NSAlertFirstButtonReturn;
}
