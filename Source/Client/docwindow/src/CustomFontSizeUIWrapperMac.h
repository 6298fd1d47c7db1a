/*
 * Joins the Mac modal dialog wrapper to the platform-neutral font size interface.
 */
#pragma once

#include "docwindow/CustomFontSizeUI.h"

#include "cocoa/ModalDialogUIWrapperMac.h"

class CustomFontSizeUIWrapperMac : public ModalDialogUIWrapperMac, public CustomFontSizeUI {
public:
    explicit CustomFontSizeUIWrapperMac(int& size);
};
