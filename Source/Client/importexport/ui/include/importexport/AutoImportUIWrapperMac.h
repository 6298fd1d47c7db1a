#pragma once

#include "importexport/AutoImportUI.h"

#include "cocoa/ModalDialogUIWrapperMac.h"

class AutoImportUIWrapperMac : public ModalDialogUIWrapperMac, public AutoImportUI {
public:
    explicit AutoImportUIWrapperMac(AutoImportModel& model);
    ~AutoImportUIWrapperMac() override;
};
