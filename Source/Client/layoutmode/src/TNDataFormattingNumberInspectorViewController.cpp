/*
 * Moves the keyboard focus into the decimal or thousands field when its check box is turned on;
 * both actions go through FocusWhenOn, which does nothing for an off box, a missing field or a
 * field outside a window.
 */
#include "layoutmode/TNDataFormattingNumberInspectorViewController.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

namespace {

void Actions(NSClass& cls)
{
    using C = TNDataFormattingNumberInspectorViewController;
    cls.addMethod<C>("decimalSelected:", &C::decimalSelected);
    cls.addMethod<C>("thousandSelected:", &C::thousandSelected);
}

// Only a box that was turned on moves the focus.
void FocusWhenOn(NSObject* sender, NSTextField* field)
{
    auto* box = NSDynamicCast<NSButton>(sender);
    NSWindow* window = field ? field->window() : nullptr;
    if (!box || box->state() != NSControlStateValueOn || !window)
        return;
    // The window is made key first, since keystrokes go to the first responder of the key window.
    window->makeKeyWindow();
    window->makeFirstResponder(field);
}

}

NS_DEFINE_CLASS_FACTORY(TNDataFormattingNumberInspectorViewController, NSObject, Actions)

void TNDataFormattingNumberInspectorViewController::decimalSelected(NSObject* sender) { FocusWhenOn(sender, m_decimals); }

void TNDataFormattingNumberInspectorViewController::thousandSelected(NSObject* sender)
{
    FocusWhenOn(sender, m_thousands);
}
