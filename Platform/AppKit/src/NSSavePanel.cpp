#include "AppKit/NSSavePanel.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSPresenter.h"

NS_DEFINE_CLASS_FACTORY(NSSavePanel, NSWindow, nullptr)
NS_DEFINE_CLASS_FACTORY(NSOpenPanel, NSSavePanel, nullptr)

NSModalResponse NSSavePanel::runModal()
{
    NSRef<NSSavePanel> keepAlive(this);
    std::optional<NSModalResponse> answer;
    if (NSPresenter* presenter = NSPresenter::current())
        answer = presenter->runPanel(*this);
    // Headless without a scripted answer nobody could ever answer.
    if (!answer && NSModalAnswers::count() > 0)
        answer = NSApplication::sharedApplication().runModalForWindow(this);
    NSModalResponse response = answer.value_or(NSModalResponseCancel);
    orderOut(nullptr);
    if (response != NSModalResponseOK || m_urls.empty())
        return NSModalResponseCancel;
    return NSModalResponseOK;
}
