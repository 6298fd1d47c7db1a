/*
 * Lets a button answer to several key characters. The early checks return false without reaching
 * NSButton's own handling, which is consulted only when no listed key led to a sent action.
 */
#include "cocoa/TNXKeyEquivalentButton.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSWindow.h"
#include "Plinth/unistring.h"

#include <algorithm>

NS_DEFINE_CLASS_FACTORY(TNXKeyEquivalentButton, NSButton, nullptr)

namespace {

// The device-independent modifier bits without the function-key bit.
constexpr NSUInteger kComparedModifiers = 0xFF7F0000;

char32_t FirstCharacter(const std::string& utf8)
{
    std::u16string units = Vireo::unistring::FromUTF8(utf8).str();
    if (units.empty())
        return 0;
    char32_t c = units[0];
    // Characters beyond U+FFFF take two UTF-16 units, joined here: D83D and DE00 give 0x10000 +
    // 0xF400 + 0x200 = 0x1F600.
    if (c >= 0xD800 && c < 0xDC00 && units.size() > 1)
        c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(units[1]) - 0xDC00);
    return c;
}

bool IsEditingText(NSEvent& event, NSView* button)
{
    NSWindow* window = button->window();
    (void)event;
    // While a text view has the focus, keys belong to the text and must not press the button.
    return window && NSDynamicCast<NSTextView>(window->firstResponder());
}

} // namespace

bool TNXKeyEquivalentButton::performKeyEquivalent(NSEvent& event)
{
    if (event.characters().empty())
        return false;
    if (IsEditingText(event, this))
        return false;
    if (!m_ignoreKeyModifiers && (event.modifierFlags() & kComparedModifiers) != (m_modifierMask & kComparedModifiers))
        return false;
    if (!isEnabled())
        return false;
    char32_t c = FirstCharacter(event.characters());
    // A matching key counts as handled only if the action was really sent.
    if (std::find(m_keyEquivalents.begin(), m_keyEquivalents.end(), c) != m_keyEquivalents.end()
        && sendAction(action(), target()))
        return true;
    return NSButton::performKeyEquivalent(event);
}
