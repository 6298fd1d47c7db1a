/*
 * Creates the Mac dialog for a custom font size and hands its controller the address of the
 * caller's integer.
 */
#include "CustomFontSizeUIWrapperMac.h"

std::unique_ptr<CustomFontSizeUI> CustomFontSizeUI::Create(int& size)
{
    return std::make_unique<CustomFontSizeUIWrapperMac>(size);
}

CustomFontSizeUIWrapperMac::CustomFontSizeUIWrapperMac(int& size)
    : ModalDialogUIWrapperMac("TNCustomFontSizeControllerMac", "CustomFontSize", true)
{
    // The controller gets a pointer, not a copy, so size must outlive its use.
    if (GetController())
        GetController()->setModel(&size);
}
