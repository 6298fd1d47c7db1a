/*
 * Turns raw key-down events into menu accelerators, editing commands, marked text or inserted
 * text. Callers reach the current host through a shared pointer that falls back to a built-in
 * instance, so there is a host even when none is installed. Interpretation tries a finished
 * composition first, then a command for the key, and inserts the characters as text last.
 */
#include "docwindow/TNTopLevelViewHost.h"

#include "docwindow/TopLevelViewMacIMESupport.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSString.h"
#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/CMacMenuBar.h"

namespace {

TNTopLevelViewHost g_plainHost;
TNTopLevelViewHost* g_host = &g_plainHost;

// The command a key binding gives a non-text key, or null for text.
SEL CommandForKey(const std::string& characters)
{
    // An event without characters becomes a no-op command, so it never reaches insertText.
    if (characters.empty())
        return SEL("noop:");
    unsigned char c = static_cast<unsigned char>(characters[0]);
    switch (c) {
    case '\r':
    case '\n':
    case 3:
        return SEL("insertNewline:");
    case '\t':
        return SEL("insertTab:");
    case 25:
        return SEL("insertBacktab:");
    case 27:
        return SEL("cancelOperation:");
    case 8:
    case 127:
        return SEL("deleteBackward:");
    default:
        break;
    }
    // The remaining control characters are swallowed here rather than typed into the text.
    if (c < 0x20)
        return SEL("noop:");
    // The function keys (arrows and the rest) sit at U+F700 to U+F8FF.
    if (c == 0xEF && characters.size() >= 3) {
        // Decodes three UTF-8 bytes: EF 9C 82 gives F000 + 700 + 2 = F702, which is moveLeft.
        unsigned cp = ((c & 0x0F) << 12) | ((characters[1] & 0x3F) << 6) | (characters[2] & 0x3F);
        if (cp >= 0xF700 && cp <= 0xF8FF) {
            switch (cp) {
            case 0xF700: return SEL("moveUp:");
            case 0xF701: return SEL("moveDown:");
            case 0xF702: return SEL("moveLeft:");
            case 0xF703: return SEL("moveRight:");
            case 0xF728: return SEL("deleteForward:");
            default: return SEL("noop:");
            }
        }
    }
    // An empty selector tests false, which sends the caller on to insertText.
    return SEL();
}

}

TNTopLevelViewHost& TNTopLevelViewHost::Get()
{
    return *g_host;
}

void TNTopLevelViewHost::Install(TNTopLevelViewHost* host)
{
    // Null restores the built-in host, so Get never dereferences a null pointer.
    g_host = host ? host : &g_plainHost;
}

bool TNTopLevelViewHost::DispatchAcceleratorMenu(NSEvent& event)
{
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    if (!bar)
        return false;
    CMacCocoaKeyDownEvent key(&event);
    return bar->DispatchAcceleratorMenu(key);
}

void TNTopLevelViewHost::InterpretKeyEvent(TopLevelViewMacIMESupport& client, NSEvent& event)
{
    // The desktop's input method composed: its text is the marked text.
    if (const std::optional<NSEvent::Composition>& composition = event.composition()) {
        NSRef<NSString> marked = NSString::stringWithUTF8String(composition->text);
        // The selection has length zero: it is just the caret within the composed text.
        client.setMarkedTextSelectedRange(marked.get(), { composition->caret, 0 });
        return;
    }
    if (SEL command = CommandForKey(event.characters())) {
        client.doCommandBySelector(command);
        return;
    }
    NSRef<NSString> text = NSString::stringWithUTF8String(event.characters());
    client.insertText(text.get());
}
