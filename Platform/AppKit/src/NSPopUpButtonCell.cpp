#include "AppKit/NSPopUpButtonCell.h"

#include "AppKit/NSControl.h"
#include "AppKit/NSDrawing.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSPresenter.h"

#include <algorithm>

const NSNotificationName NSMenuDidEndTrackingNotification = "NSMenuDidEndTrackingNotification";

NS_DEFINE_CLASS(NSPopUpButtonCell, NSObject, nullptr)

void NSPopUpButtonCell::performClickWithFrameInView(CGRect frame, NSView* view)
{
    NSRef<NSMenu> menu = m_menu; // kept while the menu is open
    if (!menu)
        return;
    std::optional<NSMenuItem*> shown;
    if (NSPresenter* presenter = NSPresenter::current())
        shown = presenter->popUpMenu(*menu, view, frame);
    NSMenuItem* chosen = nullptr;
    NSInteger index = -1;
    if (shown) {
        chosen = *shown;
        const auto& items = menu->itemArray();
        auto it = std::find_if(items.begin(), items.end(), [&](const NSRef<NSMenuItem>& i) { return i.get() == chosen; });
        index = it == items.end() ? -1 : NSInteger(it - items.begin());
        if (index < 0 || !chosen->isEnabled() || chosen->isSeparatorItem())
            chosen = nullptr;
    } else {
        std::optional<NSModalAnswer> answer = NSModalAnswers::pop();
        if (answer && answer->action)
            answer->action(nullptr);
        if (answer && answer->response >= 0 && answer->response < menu->numberOfItems()) {
            NSMenuItem* item = menu->itemAtIndex(answer->response);
            if (item->isEnabled() && !item->isSeparatorItem()) {
                chosen = item;
                index = answer->response;
            }
        }
    }
    if (chosen) {
        m_selected = index;
        if (chosen->target() && chosen->action())
            chosen->target()->performSelector(chosen->action(), chosen);
    }
    NSNotificationCenter::defaultCenter().postNotificationName(NSMenuDidEndTrackingNotification, menu.get());
}

void NSPopUpButtonCell::drawInteriorWithFrameInView(CGContext& context, CGRect frame, NSView& controlView)
{
    auto* control = dynamic_cast<NSControl*>(&controlView);
    NSDrawText(context, control ? control->stringValue() : m_title, frame, 12, false,
        !control || control->isEnabled() ? 0 : 0.6);
}
