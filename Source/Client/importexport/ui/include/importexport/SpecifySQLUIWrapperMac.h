/*
 * Implements the Specify SQL dialog interface on top of the Mac modal wrapper, for one given
 * model.
 */
#pragma once

#include "importexport/SpecifySQLUI.h"

#include "cocoa/ModalDialogUIWrapperMac.h"

class SpecifySQLUIWrapperMac : public ModalDialogUIWrapperMac, public SpecifySQLUI {
public:
    explicit SpecifySQLUIWrapperMac(NovaSpecifySQLModel& model);
    ~SpecifySQLUIWrapperMac() override;
};
