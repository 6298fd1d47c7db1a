#pragma once

#include "browse/InsertFromIndexUI.h"

#include "cocoa/ModalDialogUIWrapperMac.h"

// The dialog's window controller behind the dialog interface: hands it
// the model, and takes the model back before the controller goes.
class InsertFromIndexUIWrapperMac : public ModalDialogUIWrapperMac, public InsertFromIndexUI {
public:
    explicit InsertFromIndexUIWrapperMac(InsertFromIndexModel& model, const char* nibName = "IDD_VIEW_INDEX");
    ~InsertFromIndexUIWrapperMac() override;
};
