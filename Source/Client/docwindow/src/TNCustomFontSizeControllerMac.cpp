/*
 * Runs the dialog that asks for a font size: it shows the caller's size, checks the typed text
 * with a number formatter on OK, and writes the new size back through m_size or explains why the
 * text was refused.
 */
#include "docwindow/TNCustomFontSizeControllerMac.h"

#include "framework/CocoaBridge.h"
#include "framework/XResString.h"
#include "Plinth/unistring.h"

#include "AppKit/NSWindow.h"

namespace {

void AddActions(NSClass& cls)
{
    cls.addMethod(SEL("OnOK:"), &TNCustomFontSizeControllerMac::OnOK);
}

}

NS_DEFINE_CLASS_FACTORY(TNCustomFontSizeControllerMac, TNDialogControllerMac, AddActions)

NSTextField* TNCustomFontSizeControllerMac::sizeField() const
{
    NSWindow* w = const_cast<TNCustomFontSizeControllerMac*>(this)->window();
    NSView* content = w ? w->contentView() : nullptr;
    // Null when there is no window, no content view, or no text field under the tag; the callers
    // test for it.
    return content ? NSDynamicCast<NSTextField>(content->viewWithTag(kSizeFieldTag)) : nullptr;
}

void TNCustomFontSizeControllerMac::windowDidLoad()
{
    // Made before the field is filled, as OnOK depends on it for both the check and the error
    // text.
    m_formatter = NSMake<TNXNumberWithUnitsFormatter>();
    m_formatter->setMinimum(1.0);
    m_formatter->setMaximum(double(kMaximumSize));
    m_formatter->setAllowsFloats(false);
    // A size out of range is refused with the range message, not clamped.
    m_formatter->setShouldCorrectInvalidRange(false);
    TNDialogControllerMac::windowDidLoad();
    // m_size points to a value owned elsewhere and may be null; the field then keeps its text from
    // the nib.
    if (NSTextField* field = sizeField(); field && m_size)
        field->setStringValue(std::to_string(*m_size));
}

void TNCustomFontSizeControllerMac::OnOK(NSObject* sender)
{
    NSTextField* field = sizeField();
    if (!field || !m_size)
        return;
    NSRef<NSNumber> number;
    std::u16string error;
    const std::u16string text = Vireo::unistring::FromUTF8(field->stringValue()).str();
    // A refused text returns before the base class's OnOK, so m_size keeps its old value and the
    // user can correct the entry.
    if (!m_formatter->getObjectValue(number, text, &error) || !number) {
        // Keeps the last refusal; a later valid entry clears it.
        m_message = error;
        const Vireo::unistring ok = XGetResString(329, 93);
        const Vireo::unistring* buttons[] = { &ok };
        CocoaStandardAlert(0, Vireo::unistring(error), Vireo::unistring(), nullptr, buttons, nullptr, 1);
        return;
    }
    m_message.clear();
    // Whole points: a fraction is dropped.
    *m_size = int(number->doubleValue());
    TNDialogControllerMac::OnOK(sender);
}
