/*
 * Shows one of several item views at a time, with a strip of equally wide tabs along the top to
 * choose from. The items are those subviews that are tab view items, in subview order, and the
 * list is gathered anew for each use, so an index holds only while the subviews stay the same. A
 * choice by press or identifier becomes an index and then an item, which the delegate may refuse.
 * Selecting works by hiding the other items.
 */
#include "AppKit/NSTabView.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSString.h"
#include "CoreGraphics/CGContext.h"

namespace {

void AddItemActions(NSClass& cls)
{
    // An argument that is no string leaves the label as it is.
    cls.addAction("setTitle:", [](NSObject& self, NSObject* arg) {
        if (auto* text = NSDynamicCast<NSString>(arg))
            static_cast<NSTabViewItem&>(self).setLabel(text->UTF8String());
    });
}

}

NS_DEFINE_CLASS_FACTORY(NSTabViewItem, NSView, AddItemActions)
NS_DEFINE_CLASS_FACTORY(NSTabView, NSView, nullptr)

NSTabView* NSTabViewItem::tabView() const
{
    return NSDynamicCast<NSTabView>(superview());
}

std::vector<NSTabViewItem*> NSTabView::tabViewItems() const
{
    std::vector<NSTabViewItem*> items;
    for (const NSRef<NSView>& v : subviews()) {
        if (auto* item = NSDynamicCast<NSTabViewItem>(v.get()))
            items.push_back(item);
    }
    return items;
}

NSTabViewItem* NSTabView::tabViewItemAtIndex(NSInteger index) const
{
    std::vector<NSTabViewItem*> items = tabViewItems();
    if (index < 0 || index >= NSInteger(items.size()))
        return nullptr;
    return items[size_t(index)];
}

NSInteger NSTabView::indexOfTabViewItemWithIdentifier(const std::string& identifier) const
{
    std::vector<NSTabViewItem*> items = tabViewItems();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->identifier() == identifier)
            return NSInteger(i);
    }
    return -1;
}

NSTabViewItem* NSTabView::selectedTabViewItem() const
{
    // An item that has moved to another view no longer counts as the selected one.
    if (m_selected && m_selected->superview() == this)
        return m_selected;
    // Until something is chosen the first tab is the selected one.
    NSTabViewItem* first = tabViewItemAtIndex(0);
    // The getter also stores its default and hides the other items, so that what it reports is
    // what is shown. With no items it stores null.
    const_cast<NSTabView*>(this)->showOnly(first);
    return first;
}

void NSTabView::showOnly(NSTabViewItem* item)
{
    m_selected = item;
    for (NSTabViewItem* i : tabViewItems())
        i->setHidden(i != item);
}

void NSTabView::selectTabViewItem(NSTabViewItem* item)
{
    setNeedsDisplay(true);
    // Asking for the current item settles the default first, so choosing the first tab at the
    // start changes nothing and doesn't reach the delegate.
    if (!item || item->superview() != this || item == selectedTabViewItem())
        return;
    if (m_delegate && !m_delegate->tabViewShouldSelectTabViewItem(*this, item))
        return;
    // The delegate may release this view in a callback, and members are still used after it.
    NSRef<NSTabView> keepAlive(this);
    if (m_delegate)
        m_delegate->tabViewWillSelectTabViewItem(*this, item);
    showOnly(item);
    if (m_delegate)
        m_delegate->tabViewDidSelectTabViewItem(*this, item);
}

void NSTabView::selectTabViewItemWithIdentifier(const std::string& identifier)
{
    selectTabViewItemAtIndex(indexOfTabViewItemWithIdentifier(identifier));
}

void NSTabView::mouseDown(NSEvent& event)
{
    if (m_type == NSNoTabsBezelBorder)
        return;
    CGPoint p = convertPointFromWindow(event.locationInWindow());
    // y grows upwards, so the strip is the top kTabHeight points; a press lower down is no choice
    // of tab.
    if (p.y < frame().size.height - kTabHeight)
        return;
    std::vector<NSTabViewItem*> items = tabViewItems();
    if (items.empty())
        return;
    double width = frame().size.width / double(items.size());
    // Three tabs in 300 points are 100 wide each, so x 150 gives tab 1.
    auto index = NSInteger(p.x / width);
    selectTabViewItemAtIndex(index);
}

void NSTabView::drawRect(CGContext& context, CGRect)
{
    CGRect b = bounds();
    // The body reaches halfway up the strip, and the tabs are drawn over its upper edge.
    NSDrawBezel(context, CGRectMake(0, 0, b.size.width, b.size.height - kTabHeight / 2), 0.94, 0.5);
    if (m_type == NSNoTabsBezelBorder)
        return;
    std::vector<NSTabViewItem*> items = tabViewItems();
    if (items.empty())
        return;
    NSTabViewItem* selected = selectedTabViewItem();
    double width = b.size.width / double(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        CGRect tab = CGRectMake(double(i) * width, b.size.height - kTabHeight, width, kTabHeight);
        NSDrawBezel(context, tab, items[i] == selected ? 0.75 : 0.9, 0.4);
        NSDrawText(context, items[i]->label(), tab, 12, true);
    }
}
