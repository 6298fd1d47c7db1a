#include "AppKit/NSPopUpButton.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSPresenter.h"
#include "CoreGraphics/CGContext.h"

NS_DEFINE_CLASS_FACTORY(NSPopUpButton, NSButton, nullptr)

const NSPopUpButton::Item* NSPopUpButton::itemAtIndex(NSInteger index) const
{
    if (index < 0 || index >= numberOfItems())
        return nullptr;
    return &m_items[size_t(index)];
}

void NSPopUpButton::addItemWithTitle(std::string title)
{
    setNeedsDisplay(true);
    Item item;
    item.title = std::move(title);
    m_items.push_back(std::move(item));
    if (m_selected < 0)
        m_selected = 0;
}

void NSPopUpButton::addSeparator()
{
    Item item;
    item.enabled = false;
    item.separator = true;
    m_items.push_back(std::move(item));
}

void NSPopUpButton::setItems(std::vector<Item> items)
{
    setNeedsDisplay(true);
    m_items = std::move(items);
    m_selected = m_items.empty() ? -1 : 0;
}

bool NSPopUpButton::setItemTitle(NSInteger index, std::string title)
{
    if (!itemAtIndex(index))
        return false;
    m_items[size_t(index)].title = std::move(title);
    return true;
}

bool NSPopUpButton::setItemEnabled(NSInteger index, bool enabled)
{
    if (!itemAtIndex(index))
        return false;
    m_items[size_t(index)].enabled = enabled;
    return true;
}

void NSPopUpButton::removeAllItems()
{
    setNeedsDisplay(true);
    m_items.clear();
    m_selected = -1;
}

void NSPopUpButton::removeItemAtIndex(NSInteger index)
{
    setNeedsDisplay(true);
    if (!itemAtIndex(index))
        return;
    m_items.erase(m_items.begin() + index);
    if (m_selected >= numberOfItems())
        m_selected = numberOfItems() - 1;
}

void NSPopUpButton::selectItemAtIndex(NSInteger index)
{
    setNeedsDisplay(true);
    m_selected = itemAtIndex(index) ? index : -1;
}

std::string NSPopUpButton::stringValue() const
{
    const Item* item = itemAtIndex(m_selected);
    return item ? item->title : std::string();
}

void NSPopUpButton::performClick(NSObject* sender)
{
    if (isEnabled())
        NSControl::performClick(sender);
}

void NSPopUpButton::mouseDown(NSEvent& event)
{
    NSPresenter* presenter = NSPresenter::current();
    if (!presenter || !isEnabled()) {
        NSButton::mouseDown(event);
        return;
    }
    auto menu = NSMake<NSMenu>();
    for (NSInteger i = 0; i < numberOfItems(); ++i) {
        const Item& item = m_items[size_t(i)];
        if (item.hidden)
            continue;
        if (item.separator) {
            menu->addItem(NSMenuItem::separatorItem());
            continue;
        }
        auto shown = NSMake<NSMenuItem>(item.title, SEL(), std::string());
        shown->setTag(i);
        shown->setEnabled(item.enabled);
        shown->setState(i == m_selected ? 1 : 0);
        menu->addItem(shown);
    }
    std::optional<NSMenuItem*> chosen = presenter->popUpMenu(*menu, this, bounds());
    if (!chosen) {
        NSButton::mouseDown(event);
        return;
    }
    if (!*chosen || !(*chosen)->isEnabled() || (*chosen)->menu() != menu.get())
        return;
    selectItemAtIndex((*chosen)->tag());
    NSControl::performClick(this);
}

void NSPopUpButton::drawRect(CGContext& context, CGRect)
{
    CGRect b = bounds();
    NSDrawBezel(context, b, 0.93, 0.4);
    const CGRect interior = CGRectMake(4, 0, b.size.width - 20, b.size.height);
    if (m_cell)
        m_cell->drawInteriorWithFrameInView(context, interior, *this);
    else
        NSDrawText(context, stringValue(), interior, 12, false, isEnabled() ? 0 : 0.6);
    context.SetRGBFillColor(0.3, 0.3, 0.3);
    context.BeginPath();
    double x = b.size.width - 14, y = b.size.height / 2;
    context.MoveToPoint(x, y + 3);
    context.AddLineToPoint(x + 8, y + 3);
    context.AddLineToPoint(x + 4, y - 3);
    context.ClosePath();
    context.FillPath();
}
