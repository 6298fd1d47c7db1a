/*
 * Gives key presses to the window's controller first, then to text being edited, then to the
 * buttons of the content view, before the default NSWindow handling. The window also tells the
 * controller that it is about to close, while it is still open.
 */
#include "cocoa/MFWindow.h"
#include "cocoa/MFTextFieldAcceptCR.h"

#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"

#include "cocoa/CocoaDialog.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSView.h"

NS_DEFINE_CLASS_FACTORY(MFWindow, NSWindow, nullptr)
NS_DEFINE_CLASS_FACTORY(MFPanel, MFWindow, nullptr)

namespace {

// Searches depth first and stops at the first button that takes the event. A hidden view rules out
// its whole subtree, while a disabled button is only skipped itself.
bool PerformKeyEquivalent(NSView* view, NSEvent& event)
{
    if (!view || view->isHidden())
        return false;
    if (auto* button = NSDynamicCast<NSButton>(view); button && button->isEnabled() && button->performKeyEquivalent(event))
        return true;
    for (const NSRef<NSView>& v : view->subviews()) {
        if (PerformKeyEquivalent(v.get(), event))
            return true;
    }
    return false;
}

}

bool isOurWindow(const NSWindow* window)
{
    return window && window->isKindOfClass(MFWindow::Class());
}

void MFWindow::sendEvent(NSEvent& event)
{
    // A handler may release the last reference to the window, so this one keeps the object valid
    // until the method returns.
    NSRef<MFWindow> keepAlive(this);
    if (event.type() == NSEventTypeLeftMouseDown) {
        m_lastMouseInBreakpoint = false;
        m_mouseDownProcessed = false;
    }
    if (event.type() == NSEventTypeKeyDown) {
        if (m_controller && m_controller->keyDown(event))
            return;
        // Text being edited (in a text view, or a field that takes Return)
        // takes every key but Escape before the buttons do; a name edited
        // in a list takes Escape too.
        auto* textView = NSDynamicCast<NSTextView>(firstResponder());
        auto* field = NSDynamicCast<NSTextField>(firstResponder());
        auto* list = field ? NSDynamicCast<NSTableView>(field->superview()) : nullptr;
        const bool inList = list && list->currentEditor() == field;
        const bool takesReturn = NSDynamicCast<MFTextFieldAcceptCR>(field) && field->isEditable();
        const bool editable = takesReturn || (textView && textView->isEditable());
        // In an editable MFTextFieldAcceptCR, Return goes to the field; in a plain NSTextField
        // outside a list, the buttons get it first.
        if (inList || (editable && event.characters() != "\x1b")) {
            NSWindow::sendEvent(event);
            return;
        }
        if (PerformKeyEquivalent(contentView(), event))
            return;
    }
    NSWindow::sendEvent(event);
}

void MFWindow::close()
{
    NSRef<MFWindow> keepAlive(this);
    if (m_controller)
        m_controller->windowWillClose();
    NSWindow::close();
}
