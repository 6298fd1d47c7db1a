#include "app/TNDocPrintDialog.h"

#include "app/TNAppFileUser.h"
#include "DesignSurface/PrintSettings.h"

#include "AppKit/NSPrintPanel.h"
#include "CorePrinting/PMPrinter.h"
#include "AppKit/NSTextField.h"

#include <algorithm>
#include <string>

int32_t TNDocPrintDialog::mPrintDialogCount = 0;

namespace {

// A page number typed into the range; 0 when the field is empty or no number.
int32_t PageNumber(const std::string& text)
{
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return int32_t(std::stol(text));
}

}

TNDocPrintDialog::TNDocPrintDialog(TNAppFileUser& file) : m_file(file)
{
    m_custom.printType = file.GetDocPrintType();
    if (PrintSettings* settings = file.GetPrintSettings())
        m_custom.pageNumberingOffset = settings->GetPageNumberingOffset();
}

bool TNDocPrintDialog::DoModal()
{
    PrintSettings* settings = m_file.GetPrintSettings();
    if (!settings)
        return false;
    ++mPrintDialogCount;
    NSRef<NSPrintPanel> panel = NSMake<NSPrintPanel>();
    if (settings->GetFirstPage() != PrintSettings::kAllPages)
        panel->fromPageField().setStringValue(std::to_string(settings->GetFirstPage()));
    if (settings->GetLastPage() != PrintSettings::kAllPages)
        panel->toPageField().setStringValue(std::to_string(settings->GetLastPage()));
    std::vector<std::string> printers;
    for (const PMPrinter& printer : PMPrinter::List())
        printers.push_back(printer.GetName());
    panel->setPrinters(printers);
    TNDocPrintDialogAccessory1 accessory(m_custom);
    panel->addAccessoryView(accessory.view());
    const NSModalResponse response = panel->runModal();
    const bool accepted = response != NSModalResponseCancel;
    m_preview = response == NSPrintPanel::kResponsePreview;
    m_printer = m_preview ? std::string() : panel->selectedPrinter();
    --mPrintDialogCount;
    if (!accepted)
        return false;

    accessory.commitEditing();
    const int32_t from = PageNumber(panel->fromPageField().stringValue());
    const int32_t to = PageNumber(panel->toPageField().stringValue());
    settings->SetPageRange(from == 0 && to != 0 ? 1 : from, to);
    settings->SetPageNumberingOffset(m_custom.pageNumberingOffset);
    m_file.SetDocPrintType(m_custom.printType);
    return true;
}
