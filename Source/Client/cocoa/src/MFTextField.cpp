/*
 * Reports gaining focus and the end of editing to the command target held by its formatter;
 * without an MFFormatter nothing is sent. Both also clear the validated mark, so the next attempt
 * to end editing validates afresh.
 */
#include "cocoa/MFTextField.h"

#include "cocoa/MFFormatter.h"

#include "framework/CocoaCallbacks.h"

NS_DEFINE_CLASS_FACTORY(MFTextField, NSTextField, nullptr)

MFFormatter* MFTextField::dialogFormatter() const
{
    return NSDynamicCast<MFFormatter>(formatter());
}

bool MFTextField::becomeFirstResponder()
{
    if (!NSTextField::becomeFirstResponder())
        return false;
    if (MFFormatter* f = dialogFormatter()) {
        CocoaControlEvent(f->commandTarget(), unsigned(tag()), 273, 256, nullptr);
        f->setValidated(false);
    }
    return true;
}

void MFTextField::textDidEndEditing()
{
    MFFormatter* f = dialogFormatter();
    if (!f)
        return;
    f->setValidated(false);
    CocoaControlEvent(f->commandTarget(), unsigned(tag()), 273, 512, nullptr);
}
