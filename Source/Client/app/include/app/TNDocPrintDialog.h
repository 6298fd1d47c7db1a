#pragma once

#include "app/TNDocPrintDialogAccessory1.h"

#include <cstdint>
#include <string>

class TNAppFileUser;

// The print dialog of a file: the page range, and on the accessory the
// number of the first page and the print type. Accepting stores them in
// the file's print settings and print type; cancelling changes nothing.
class TNDocPrintDialog {
public:
    explicit TNDocPrintDialog(TNAppFileUser& file);

    // True when the user printed or asked for a preview.
    bool DoModal();
    // The user asked for the pages to be shown rather than printed.
    bool WantsPreview() const { return m_preview; }
    // The printer queue chosen; empty for a PDF file.
    const std::string& GetPrinter() const { return m_printer; }

    // Print dialogs being shown.
    static int32_t GetOpenCount() { return mPrintDialogCount; }

private:
    TNAppFileUser& m_file;
    TNDocPrintDialogAccessory1::CustomSettings m_custom;
    bool m_preview = false;
    std::string m_printer;
    static int32_t mPrintDialogCount;
};
