/*
 * Puts the keyboard focus in the text field that belongs to the chosen time format: the actions
 * hand their field to Focus, which ignores a null field or one without a window.
 */
#include "layoutmode/TNDataFormattingTimeInspectorViewController.h"

#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

namespace {

void Actions(NSClass& cls)
{
    using C = TNDataFormattingTimeInspectorViewController;
    cls.addMethod<C>("twentyFourRadioSelected:", &C::twentyFourRadioSelected);
    cls.addMethod<C>("twelveRadioSelected:", &C::twelveRadioSelected);
    cls.addMethod<C>("symbolSelected:", &C::symbolSelected);
}

void Focus(NSTextField* field)
{
    NSWindow* window = field ? field->window() : nullptr;
    if (!window)
        return;
    window->makeKeyWindow();
    window->makeFirstResponder(field);
}

}

NS_DEFINE_CLASS_FACTORY(TNDataFormattingTimeInspectorViewController, NSObject, Actions)

void TNDataFormattingTimeInspectorViewController::twentyFourRadioSelected(NSObject*) { Focus(m_twentyFour); }

void TNDataFormattingTimeInspectorViewController::twelveRadioSelected(NSObject*) { Focus(m_twelve); }

void TNDataFormattingTimeInspectorViewController::symbolSelected(NSObject* sender)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(sender);
    // Only the first item leads to the separator field; another choice, or no selection at all,
    // leaves the focus alone.
    if (popup && popup->indexOfSelectedItem() == 0)
        Focus(m_separator);
}
