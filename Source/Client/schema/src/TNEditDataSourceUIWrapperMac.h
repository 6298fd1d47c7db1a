#pragma once

#include "schema/CEditDataSourceUI.h"

#include "cocoa/ModalDialogUIWrapperMac.h"

class CEditDataSourceModel;

// Hands the model to the edit-data-source controller; a reference that
// cannot be opened ends the dialog as cancelled before it shows.
class TNEditDataSourceUIWrapperMac : public CEditDataSourceUI {
public:
    explicit TNEditDataSourceUIWrapperMac(CEditDataSourceModel& model);
    ~TNEditDataSourceUIWrapperMac() override;

    long DoModal() override;

private:
    ModalDialogUIWrapperMac m_dialog;
};
