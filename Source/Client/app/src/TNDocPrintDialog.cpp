#include "app/TNDocPrintDialog.h"

#include "app/TNAppFileUser.h"
#include "DesignSurface/PrintJob.h"
#include "DesignSurface/PrintSettings.h"
#include "DesignSurface/TNMacPrinting.h"

#include "AppKit/NSPopUpButton.h"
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
    if (!settings || !settings->GetPMPrintSettings())
        return false;
    PMPrintSession* session = PrintJob::GetPMPrintSession().get();
    settings->InstallPrinterIntoSession(session);
    ++mPrintDialogCount;
    NSRef<NSPrintPanel> panel = NSMake<NSPrintPanel>();
    if (!settings->IsPrintAllPages()) {
        panel->fromPageField().setStringValue(std::to_string(settings->GetFirstPage()));
        if (settings->GetLastPage() != PrintSettings::kLastPageOfAll)
            panel->toPageField().setStringValue(std::to_string(settings->GetLastPage()));
    }
    std::vector<std::string> printers;
    for (const PMPrinter& printer : PMPrinter::List())
        printers.push_back(printer.GetName());
    panel->setPrinters(printers);
    // The printer last printed to, when it is still there (after the PDF file item).
    if (settings->HasDestination() && settings->GetStoredDestinationType() == kPMDestinationPrinter)
        if (std::optional<Vireo::unistring> current = TNMacGetPrinter(session)) {
            auto it = std::find(printers.begin(), printers.end(), current->ToUTF8());
            if (it != printers.end())
                panel->printerPopUp().selectItemAtIndex(NSInteger(it - printers.begin()) + 1);
        }
    TNDocPrintDialogAccessory1 accessory(m_custom);
    panel->addAccessoryView(accessory.view());
    const NSModalResponse response = panel->runModal();
    const bool accepted = response != NSModalResponseCancel;
    m_preview = response == NSPrintPanel::kResponsePreview;
    m_printer = m_preview ? std::string() : panel->selectedPrinter();
    --mPrintDialogCount;
    if (!accepted) {
        accessory.discardEditing();
        PrintJob::ReleasePMPrintSession();
        return false;
    }

    accessory.commitEditing();
    const int32_t from = PageNumber(panel->fromPageField().stringValue());
    const int32_t to = PageNumber(panel->toPageField().stringValue());
    PMPrintSettings& platform = *settings->GetPMPrintSettings();
    PMSetFirstPage(platform, uint32_t(std::max(1, from)), false);
    PMSetLastPage(platform, to == 0 ? kPMPrintAllPages : uint32_t(std::max(to, std::max(1, from))), false);
    // Where the job goes; a file is asked for when it prints, never kept.
    if (!m_printer.empty())
        PMSessionSetCurrentPMPrinter(*session, PMPrinter(m_printer));
    const PMDestinationType destination = m_preview ? kPMDestinationPreview
        : m_printer.empty()                         ? kPMDestinationFile
                                                    : kPMDestinationPrinter;
    PMSessionSetDestination(*session, platform, destination, std::nullopt, std::nullopt);
    settings->SavePrinterFromSession(session);
    settings->UpdateSettingsAsNeeded();
    settings->SetPageNumberingOffset(m_custom.pageNumberingOffset);
    m_file.SetDocPrintType(m_custom.printType);
    return true;
}
