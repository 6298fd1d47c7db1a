/*
 * Joins the modal dialog wrapper to the interface through which callers hold it.
 */
#pragma once

#include "files/NetworkResilienceUI.h"

#include "cocoa/ModalDialogUIWrapperMac.h"

class NetworkResilienceUIWrapperMac : public ModalDialogUIWrapperMac, public NetworkResilienceUI {
public:
    explicit NetworkResilienceUIWrapperMac(NetworkResilienceModel& model);
};
