/*
 * Joins the modal dialog wrapper for Mac to the platform-neutral ReauthenticateUI interface.
 */
#pragma once

#include "files/ReauthenticateUI.h"

#include "cocoa/ModalDialogUIWrapperMac.h"

class ReauthenticateUIWrapperMac : public ModalDialogUIWrapperMac, public ReauthenticateUI {
public:
    explicit ReauthenticateUIWrapperMac(ReauthenticateModel& model);
};
