#include "AppKit/NSPopUpButtonCell.h"

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSNotificationCenter.h"

const NSNotificationName NSMenuDidEndTrackingNotification = "NSMenuDidEndTrackingNotification";

NS_DEFINE_CLASS(NSPopUpButtonCell, NSObject, nullptr)

void NSPopUpButtonCell::performClickWithFrameInView(CGRect, NSView*)
{
    NSRef<NSMenu> menu = m_menu; // kept while the menu is open
    if (!menu)
        return;
    std::optional<NSModalAnswer> answer = NSModalAnswers::pop();
    if (answer && answer->action)
        answer->action(nullptr);
    NSMenuItem* chosen = nullptr;
    if (answer && answer->response >= 0 && answer->response < menu->numberOfItems()) {
        NSMenuItem* item = menu->itemAtIndex(answer->response);
        if (item->isEnabled() && !item->isSeparatorItem())
            chosen = item;
    }
    if (chosen) {
        m_selected = answer->response;
        if (chosen->target() && chosen->action())
            chosen->target()->performSelector(chosen->action(), chosen);
    }
    NSNotificationCenter::defaultCenter().postNotificationName(NSMenuDidEndTrackingNotification, menu.get());
}
