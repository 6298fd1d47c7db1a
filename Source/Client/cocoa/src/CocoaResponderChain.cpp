/*
 * Turns command ids into selectors and finds the object that should receive them, then either
 * sends the action or enables the command's UI. Both public entry points go through
 * TNXTargetAndActionForCommand, which searches the modal window alone or else the key window, the
 * main window and the application in that order. For each candidate, TNXActionForCommandID
 * consults a registry keyed by class before it falls back to the built-in defaults. A candidate is
 * accepted only if it responds to the selector found for it.
 */
#include "cocoa/CocoaResponderChain.h"

#include "framework/CMacCmdUI.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSResponder.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "Plinth/CommandIds.h"

#include <unordered_map>

namespace {

constexpr char kPlaceholder[] = "CocoaResponderChainUnchangedString";

// Being a function-local static, the map is constructed on first use, so a registration made
// during static initialisation elsewhere still finds it ready.
std::unordered_map<const NSClass*, TNXActionForCommandFn>& Overrides()
{
    static std::unordered_map<const NSClass*, TNXActionForCommandFn> map;
    return map;
}

SEL ResponderDefault(unsigned int id)
{
    switch (id) {
    case cmd::kDuplicate:
        return SEL("duplicate:");
    case cmd::kClear:
        return SEL("delete:");
    case cmd::kCopy:
        return SEL("copy:");
    case cmd::kCut:
        return SEL("cut:");
    case cmd::kPaste:
        return SEL("paste:");
    case cmd::kSelectAll:
        return SEL("selectAll:");
    default: return SEL();
    }
}

// Goes by the class name, so a first responder whose class name contains "Text" counts as editing
// text.
bool FirstResponderEditsText(NSWindow& window)
{
    NSResponder* first = window.firstResponder();
    return first && first->className().find("Text") != std::string::npos;
}

SEL WindowDefault(NSWindow& window, unsigned int id)
{
    switch (id) {
    case cmd::kUndo:
    case cmd::kUndoOrRedo:
        return FirstResponderEditsText(window) ? SEL("undo:") : SEL();
    case cmd::kRedo:
        return FirstResponderEditsText(window) ? SEL("redo:") : SEL();
    case cmd::kCloseWindow:
        return window.className() == "NSToolbarFullScreenWindow" ? SEL() : SEL("performClose:");
    default: return ResponderDefault(id);
    }
}

// With fromFirstResponder set, the walk begins at the window's first responder and the window
// itself is not tried separately; without it, the walk begins at the object. *action is written
// only when a responder is returned.
NSObject* FindResponder(NSObject* object, unsigned int id, SEL* action, bool fromFirstResponder)
{
    if (!object)
        return nullptr;
    NSResponder* start = nullptr;
    if (fromFirstResponder) {
        if (auto* window = NSDynamicCast<NSWindow>(object))
            start = window->firstResponder();
    } else {
        start = NSDynamicCast<NSResponder>(object);
    }
    for (NSResponder* r = start; r; r = r->nextResponder()) {
        SEL sel = TNXActionForCommandID(r, id);
        if (sel && r->respondsToSelector(sel)) {
            *action = sel;
            return r;
        }
    }
    if (!start && !fromFirstResponder) {
        SEL sel = TNXActionForCommandID(object, id);
        if (sel && object->respondsToSelector(sel)) {
            *action = sel;
            return object;
        }
    }
    NSObject* delegate = nullptr;
    if (auto* app = NSDynamicCast<NSApplication>(object))
        delegate = app->delegate();
    if (delegate) {
        SEL sel = TNXActionForCommandID(delegate, id);
        if (sel && delegate->respondsToSelector(sel)) {
            *action = sel;
            return delegate;
        }
    }
    return nullptr;
}

NSRef<NSMenuItem> Placeholder(SEL action, unsigned int id)
{
    auto item = NSMake<NSMenuItem>(kPlaceholder, action, std::string());
    item->setTag(NSInteger(int32_t(id)));
    return item;
}

}

void TNXSetActionForCommandID(const NSClass& cls, TNXActionForCommandFn fn) { Overrides()[&cls] = fn; }

SEL TNXActionForCommandID(NSObject* responder, unsigned int id)
{
    if (!responder)
        return SEL();
    // The registration nearest to the object's own class wins, and its answer is final: an empty
    // selector from it does not lead on to the defaults below.
    for (const NSClass* c = &responder->objcClass(); c; c = c->superclass()) {
        auto it = Overrides().find(c);
        if (it != Overrides().end())
            return it->second(*responder, id);
    }
    if (auto* window = NSDynamicCast<NSWindow>(responder))
        return WindowDefault(*window, id);
    if (NSDynamicCast<NSResponder>(responder))
        return ResponderDefault(id);
    return SEL();
}

NSObject* TNXTargetAndActionForCommand(SEL* action, unsigned int id)
{
    if (!action || !NSApp)
        return nullptr;
    // The result is returned even when null, so a command never gets past a modal window to the
    // windows behind it or to the application.
    if (NSWindow* modal = NSApp->modalWindow())
        return FindResponder(modal, id, action, true);
    NSWindow* key = NSApp->keyWindow();
    if (NSObject* t = FindResponder(key, id, action, true))
        return t;
    NSWindow* main = NSApp->mainWindow();
    if (main != key)
        if (NSObject* t = FindResponder(main, id, action, true))
            return t;
    return FindResponder(NSApp, id, action, false);
}

namespace CocoaResponderChain {

bool TryToPerformCommand(unsigned int id)
{
    SEL action;
    NSObject* target = TNXTargetAndActionForCommand(&action, id);
    // The target has to be tested first, because action is filled in only when a target was found.
    if (!target || !target->respondsToSelector(action))
        return false;
    // The sender is a temporary menu item whose tag carries the command id, so one action method
    // can tell several commands apart. Ids from 0x80000000 up become negative tags; 0xFFFFFFFF
    // becomes -1.
    NSRef<NSMenuItem> item = Placeholder(action, id);
    target->performSelector(action, item.get());
    return true;
}

bool TryToUpdateCommand(CMacCmdUI* ui)
{
    SEL action;
    NSObject* target = TNXTargetAndActionForCommand(&action, ui->m_nID);
    if (!target || !target->respondsToSelector(action))
        return false;
    // Responders of this build validate nothing of their own: the command
    // is enabled.
    ui->Enable(1);
    return true;
}

}
