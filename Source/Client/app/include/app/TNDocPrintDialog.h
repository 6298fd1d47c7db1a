#pragma once

#include "app/TNDocPrintDialogAccessory1.h"

#include <cstdint>

class TNAppFileUser;

// The print dialog of a file: the page range, and on the accessory the
// number of the first page and the print type. Accepting stores them in
// the file's print settings and print type; cancelling changes nothing.
class TNDocPrintDialog {
public:
    explicit TNDocPrintDialog(TNAppFileUser& file);

    bool DoModal();

    // Print dialogs being shown.
    static int32_t GetOpenCount() { return mPrintDialogCount; }

private:
    TNAppFileUser& m_file;
    TNDocPrintDialogAccessory1::CustomSettings m_custom;
    static int32_t mPrintDialogCount;
};
