/*
 * Lets the user pick a worksheet in a modal dialog, with -1 as the answer when it is dismissed.
 */
#include "importexport/TNImportExcelUI.h"

#include "importexport/TNExcelChooseWorksheetDlg.h"

int16_t TNImportExcelUI::SpecifyWorksheet(int16_t storedIndex, bool storedIndexValid)
{
    TNExcelChooseWorksheetDlg dialog(GetProfile(), *this, storedIndex, storedIndexValid, false);
    if (dialog.DoModal() != 1)
        return -1;
    return dialog.GetResult();
}
