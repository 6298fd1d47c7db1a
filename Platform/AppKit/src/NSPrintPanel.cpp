#include "AppKit/NSPrintPanel.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSPresenter.h"
#include "AppKit/NSTextField.h"

namespace {

void AddActions(NSClass& cls)
{
    cls.addAction("preview:", [](NSObject&, NSObject*) {
        NSApplication::sharedApplication().stopModalWithCode(NSPrintPanel::kResponsePreview);
    });
}

}

NS_DEFINE_CLASS_FACTORY(NSPrintPanel, NSModalPanel, AddActions)

NSPrintPanel::NSPrintPanel() : NSModalPanel(CGRectMake(0, 0, 420, 260), "Print", "Print")
{
    addControl<NSStaticText>(CGRectMake(20, 20, 98, 22), 0)->setStringValue("Pages from:");
    m_from = addControl<NSTextField>(CGRectMake(120, 20, 60, 22), kFromPageTag);
    addControl<NSStaticText>(CGRectMake(190, 20, 28, 22), 0)->setStringValue("to:");
    m_to = addControl<NSTextField>(CGRectMake(220, 20, 60, 22), kToPageTag);
    m_printer = addControl<NSPopUpButton>(CGRectMake(300, 20, 110, 22), kPrinterTag);
    m_printer->setAutoresizingMask(NSViewMinXMargin | NSViewMinYMargin);
    setPrinters({});
    NSButton* preview = addControl<NSButton>(CGRectMake(20, 260 - 36, 90, 24), kPreviewTag);
    preview->setTitle("Preview");
    preview->setTarget(this);
    preview->setAction(NSSelectorFromString("preview:"));
}

NSModalResponse NSPrintPanel::runModal()
{
    NSRef<NSPrintPanel> keepAlive(this);
    if (!NSPresenter::current() && NSModalAnswers::count() == 0)
        return NSModalResponseCancel;
    centerOnScreen();
    const NSModalResponse response = NSApplication::sharedApplication().runModalForWindow(this);
    orderOut(nullptr);
    return response == NSModalResponseOK || response == kResponsePreview ? response : NSModalResponseCancel;
}

void NSPrintPanel::addAccessoryView(NSRef<NSView> view)
{
    CGRect frame = view->frame();
    frame.origin = CGPointMake(20, 56);
    view->setFrame(frame);
    view->setAutoresizingMask(NSViewMinYMargin);
    contentView()->addSubview(std::move(view));
}

void NSPrintPanel::setPrinters(const std::vector<std::string>& names)
{
    m_printers = names;
    m_printer->removeAllItems();
    m_printer->addItemWithTitle("PDF File");
    for (const auto& name : names)
        m_printer->addItemWithTitle(name);
    m_printer->selectItemAtIndex(0);
}

std::string NSPrintPanel::selectedPrinter() const
{
    const NSInteger index = m_printer->indexOfSelectedItem();
    return index > 0 && size_t(index) <= m_printers.size() ? m_printers[size_t(index - 1)] : std::string();
}
