/*
 * Joins the Mac modal wrapper and the ServerLoginDialogUI interface in one class.
 */
#pragma once

#include "files/ServerLoginDialogUI.h"

#include "cocoa/ModalDialogUIWrapperMac.h"

class ServerLoginDialogUIWrapperMac : public ModalDialogUIWrapperMac, public ServerLoginDialogUI {
public:
    explicit ServerLoginDialogUIWrapperMac(ServerLoginDialogModel& model);
};
