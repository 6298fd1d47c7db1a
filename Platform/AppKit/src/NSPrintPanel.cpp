#include "AppKit/NSPrintPanel.h"

#include "AppKit/NSTextField.h"

NS_DEFINE_CLASS_FACTORY(NSPrintPanel, NSModalPanel, nullptr)

NSPrintPanel::NSPrintPanel() : NSModalPanel(CGRectMake(0, 0, 420, 260), "Print", "Print")
{
    m_from = addControl<NSTextField>(CGRectMake(120, 20, 60, 22), kFromPageTag);
    m_to = addControl<NSTextField>(CGRectMake(220, 20, 60, 22), kToPageTag);
}

void NSPrintPanel::addAccessoryView(NSRef<NSView> view)
{
    CGRect frame = view->frame();
    frame.origin = CGPointMake(20, 56);
    view->setFrame(frame);
    contentView()->addSubview(std::move(view));
}
