#pragma once

#include "AppKit/NSModalPanel.h"

#include <string>
#include <vector>

class NSPopUpButton;
class NSTextField;
class NSView;

// The print panel: "From" and "To" page fields (both empty for all pages),
// the caller's accessory views below them, and beside Cancel and Print a
// Preview button that ends the panel with kResponsePreview. The printer
// pop-up offers a PDF file first, then the printers the caller lists.
class NSPrintPanel : public NSModalPanel {
    NS_DECLARE_CLASS(NSPrintPanel)
public:
    enum Tag : NSInteger { kFromPageTag = 1, kToPageTag = 2, kPreviewTag = 3, kPrinterTag = 4 };
    static constexpr NSModalResponse kResponsePreview = 2;

    NSPrintPanel();

    // NSModalResponseOK, kResponsePreview or NSModalResponseCancel.
    NSModalResponse runModal();

    NSTextField& fromPageField() const { return *m_from; }
    NSTextField& toPageField() const { return *m_to; }
    NSPopUpButton& printerPopUp() const { return *m_printer; }
    void setPrinters(const std::vector<std::string>& names);
    // The printer chosen; empty for a PDF file.
    std::string selectedPrinter() const;
    // Places the view under the page fields.
    void addAccessoryView(NSRef<NSView> view);

private:
    NSTextField* m_from = nullptr;
    NSTextField* m_to = nullptr;
    NSPopUpButton* m_printer = nullptr;
    std::vector<std::string> m_printers;
};
