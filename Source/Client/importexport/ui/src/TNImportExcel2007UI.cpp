/*
 * Shows a modal worksheet chooser and returns the index it yields, or -1 when it is not confirmed.
 */
#include "importexport/TNImportExcel2007UI.h"

#include "importexport/TNExcelChooseWorksheetDlg.h"

int16_t TNImportExcel2007UI::SpecifyWorksheet(int16_t storedIndex, bool storedIndexValid)
{
    TNExcelChooseWorksheetDlg dialog(GetProfile(), *this, storedIndex, storedIndexValid, false);
    if (dialog.DoModal() != 1)
        return -1;
    return dialog.GetResult();
}
