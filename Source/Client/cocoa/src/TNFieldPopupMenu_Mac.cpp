#include "cocoa/TNFieldPopupMenu_Mac.h"

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPresenter.h"

#include <optional>

std::unique_ptr<TNFieldPopupMenu> TNFieldPopupMenu::CreateFieldPopupMenu(const Vireo::CoordRect& frame, double scale,
    uint16_t, double, uint32_t)
{
    return std::make_unique<TNFieldPopupMenu_Mac>(frame, scale);
}

TNFieldPopupMenu_Mac::TNFieldPopupMenu_Mac(const Vireo::CoordRect& frame, double scale)
    : m_menu(NSMake<NSMenu>()), m_frame(frame), m_scale(scale)
{
}

bool TNFieldPopupMenu_Mac::AddItem(int number, const Vireo::unistring& text)
{
    auto item = NSMake<NSMenuItem>(text.ToUTF8(), SEL(), std::string());
    item->setTag(number);
    m_menu->addItem(item);
    return true;
}

void TNFieldPopupMenu_Mac::AddSeparator() { m_menu->addItem(NSMenuItem::separatorItem()); }

void TNFieldPopupMenu_Mac::UncheckAllItems()
{
    for (const auto& item : m_menu->itemArray())
        item->setState(0);
}

void TNFieldPopupMenu_Mac::CheckItemByPosition(int position)
{
    if (NSMenuItem* item = m_menu->itemAtIndex(position))
        item->setState(1);
}

bool TNFieldPopupMenu_Mac::IsItemMarked(int item) const
{
    NSMenuItem* found = m_menu->itemWithTag(item);
    return found && found->state() != 0;
}

int TNFieldPopupMenu_Mac::PopupMenuSelect(const Vireo::CoordPoint& topLeft, int, const Vireo::CoordRect&)
{
    m_lastTopLeft = topLeft;
    NSMenuItem* item = nullptr;
    std::optional<NSMenuItem*> shown;
    // On a desktop the user picks at the pointer; headless, the menu takes
    // the next scripted answer as the chosen item's number.
    if (NSPresenter* presenter = NSPresenter::current())
        shown = presenter->popUpMenu(*m_menu, nullptr, {});
    if (shown) {
        item = *shown;
    } else {
        std::optional<NSModalAnswer> answer = NSModalAnswers::pop();
        if (!answer)
            return 0;
        item = m_menu->itemWithTag(NSInteger(answer->response));
    }
    return item && !item->isSeparatorItem() && item->isEnabled() ? int(item->tag()) : 0;
}
