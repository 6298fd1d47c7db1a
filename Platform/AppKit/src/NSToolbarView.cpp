#include "AppKit/NSToolbarView.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSToolbar.h"
#include "CoreGraphics/CGContext.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS_FACTORY(NSToolbarView, NSView, nullptr)

namespace {

constexpr double kButtonHeight = 24;
constexpr double kLabelSize = 11;

double FixedWidth(const NSToolbarItem& item, bool labelsOnly)
{
    const std::string& id = item.itemIdentifier();
    if (id == NSToolbar::kSpaceItemIdentifier)
        return 8;
    if (id == NSToolbar::kSeparatorItemIdentifier)
        return 12;
    if (id == NSToolbar::kFlexibleSpaceItemIdentifier)
        return 0;
    if (item.view() && !labelsOnly)
        return item.view()->frame().size.width;
    const std::string& text = labelsOnly ? item.menuFormTitle() : item.label();
    return std::max(32.0, NSSizeOfText(text, kLabelSize).width + 14);
}

// What a click on an item drawn as text sends, and to whom.
std::pair<NSObject*, SEL> TextAction(const NSToolbarItem& item, bool labelsOnly)
{
    if (NSMenuItem* form = labelsOnly ? item.menuFormRepresentation() : nullptr)
        return { form->target(), form->action() };
    return { item.target(), item.action() };
}

}

bool NSToolbarView::showsLabelsOnly() const
{
    return m_toolbar && m_toolbar->displayMode() == NSToolbar::kDisplayModeLabelOnly;
}

void NSToolbarView::setToolbar(NSRef<NSToolbar> toolbar)
{
    m_toolbar = std::move(toolbar);
    tile();
}

void NSToolbarView::tile()
{
    for (const Placed& placed : m_placed)
        if (NSView* view = placed.item->view(); view && view->superview() == this)
            view->removeFromSuperview();
    m_placed.clear();
    setNeedsDisplay(true);
    if (!m_toolbar || !m_toolbar->isVisible())
        return;
    const auto& items = m_toolbar->items();
    const bool labelsOnly = showsLabelsOnly();
    const double width = bounds().size.width;
    double fixed = 0;
    int flexible = 0;
    for (const auto& item : items) {
        fixed += FixedWidth(*item, labelsOnly) + kGap;
        flexible += item->itemIdentifier() == NSToolbar::kFlexibleSpaceItemIdentifier;
    }
    const double share = flexible ? std::max(0.0, width - 2 * kMargin - fixed) / flexible : 0;
    const double height = bounds().size.height;
    double x = kMargin;
    for (const auto& item : items) {
        const bool isFlexible = item->itemIdentifier() == NSToolbar::kFlexibleSpaceItemIdentifier;
        const double w = isFlexible ? share : FixedWidth(*item, labelsOnly);
        if (x + w > width - kMargin)
            break;
        NSView* view = labelsOnly ? nullptr : item->view();
        // A view sized only across takes the height of a button.
        const double viewHeight = view ? view->frame().size.height : 0;
        const double h = viewHeight > 0 ? std::min(viewHeight, height) : kButtonHeight;
        const CGRect rect { { x, std::floor((height - h) / 2) }, { w, h } };
        m_placed.push_back({ item, rect });
        if (view) {
            view->setFrame(rect);
            addSubview(NSRef<NSView>(view));
        }
        x += w + kGap;
    }
}

CGRect NSToolbarView::rectOfItem(const NSToolbarItem& item) const
{
    for (const Placed& placed : m_placed)
        if (placed.item.get() == &item)
            return placed.rect;
    return {};
}

NSToolbarItem* NSToolbarView::itemAtPoint(CGPoint point) const
{
    for (const Placed& placed : m_placed)
        if (placed.rect.contains(point))
            return placed.item.get();
    return nullptr;
}

void NSToolbarView::drawRect(CGContext& context, CGRect)
{
    const CGRect b = bounds();
    context.SetRGBFillColor(0.9, 0.9, 0.9, 1);
    context.FillRect(b);
    context.SetRGBFillColor(0.7, 0.7, 0.7, 1);
    context.FillRect({ { 0, 0 }, { b.size.width, 1 } });
    const bool labelsOnly = showsLabelsOnly();
    for (const Placed& placed : m_placed) {
        const NSToolbarItem& item = *placed.item;
        const std::string& id = item.itemIdentifier();
        if (id == NSToolbar::kSeparatorItemIdentifier) {
            context.FillRect({ { placed.rect.origin.x + placed.rect.size.width / 2, placed.rect.origin.y }, { 1, placed.rect.size.height } });
            continue;
        }
        if ((item.view() && !labelsOnly) || id == NSToolbar::kSpaceItemIdentifier
            || id == NSToolbar::kFlexibleSpaceItemIdentifier)
            continue;
        const bool usable = item.isEnabled() && TextAction(item, labelsOnly).second;
        NSDrawBezel(context, placed.rect, 0.97, 0.55);
        NSDrawText(context, labelsOnly ? item.menuFormTitle() : item.label(), placed.rect, kLabelSize, true,
            usable ? 0 : 0.6);
    }
}

void NSToolbarView::mouseDown(NSEvent& event)
{
    NSToolbarItem* item = itemAtPoint(convertPointFromWindow(event.locationInWindow()));
    const bool labelsOnly = showsLabelsOnly();
    if (!item || (item->view() && !labelsOnly) || !item->isEnabled() || !TextAction(*item, labelsOnly).second)
        return;
    item->validate();
    const auto [target, action] = TextAction(*item, labelsOnly);
    if (!item->isEnabled() || !target)
        return;
    target->performSelector(action, item);
}
