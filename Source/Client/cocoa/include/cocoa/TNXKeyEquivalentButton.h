#pragma once

#include "AppKit/NSButton.h"

#include <vector>

// A push button pressed by any of several key equivalents (character
// codes), with or without regard to the modifier keys.
class TNXKeyEquivalentButton : public NSButton {
    NS_DECLARE_CLASS(TNXKeyEquivalentButton)
public:
    TNXKeyEquivalentButton() = default;
    explicit TNXKeyEquivalentButton(CGRect frame) : NSButton(frame) {}

    const std::vector<char32_t>& keyEquivalents() const { return m_keyEquivalents; }
    void setKeyEquivalents(std::vector<char32_t> keys) { m_keyEquivalents = std::move(keys); }
    bool ignoreKeyModifiers() const { return m_ignoreKeyModifiers; }
    void setIgnoreKeyModifiers(bool ignore) { m_ignoreKeyModifiers = ignore; }
    NSUInteger keyEquivalentModifierMask() const { return m_modifierMask; }
    void setKeyEquivalentModifierMask(NSUInteger mask) { m_modifierMask = mask; }

    bool performKeyEquivalent(NSEvent& event) override;

private:
    std::vector<char32_t> m_keyEquivalents;
    bool m_ignoreKeyModifiers = false;
    NSUInteger m_modifierMask = 0;
};
