#include "AppKit/NSToolbarView.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPresenter.h"
#include "AppKit/NSToolbar.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSWindowController.h"
#include "CoreGraphics/CGContext.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS_FACTORY(NSToolbarView, NSView, nullptr)

namespace {

constexpr double kButtonHeight = 24;
constexpr double kLabelSize = 11;
constexpr double kOverflowButtonWidth = 20;

bool IsSpace(const NSToolbarItem& item)
{
    const std::string& id = item.itemIdentifier();
    return id == NSToolbar::kSpaceItemIdentifier || id == NSToolbar::kSeparatorItemIdentifier
        || id == NSToolbar::kFlexibleSpaceItemIdentifier;
}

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
    m_overflow.clear();
    m_overflowButton = {};
    setNeedsDisplay(true);
    if (!m_toolbar || !m_toolbar->isVisible())
        return;
    const bool labelsOnly = showsLabelsOnly();
    const double width = bounds().size.width;
    std::vector<NSRef<NSToolbarItem>> shown = m_toolbar->items();
    auto fixedWidth = [&] {
        double fixed = 0;
        for (const auto& item : shown)
            fixed += FixedWidth(*item, labelsOnly) + kGap;
        return fixed;
    };
    double room = width - 2 * kMargin;
    if (fixedWidth() > room + kGap) {
        room -= kOverflowButtonWidth + kGap;
        // Out go the items of the lowest priority, the rightmost first among equals.
        while (fixedWidth() > room + kGap) {
            auto out = shown.end();
            for (auto it = shown.begin(); it != shown.end(); ++it)
                if (!IsSpace(**it) && (out == shown.end() || (*it)->visibilityPriority() <= (*out)->visibilityPriority()))
                    out = it;
            if (out == shown.end()) {
                shown.pop_back();
                continue;
            }
            shown.erase(out);
        }
        for (const auto& item : m_toolbar->items())
            if (!IsSpace(*item) && std::find(shown.begin(), shown.end(), item) == shown.end())
                m_overflow.push_back(item);
    }
    int flexible = 0;
    for (const auto& item : shown)
        flexible += item->itemIdentifier() == NSToolbar::kFlexibleSpaceItemIdentifier;
    const double share = flexible ? std::max(0.0, room + kGap - fixedWidth()) / flexible : 0;
    const double height = bounds().size.height;
    double x = kMargin;
    for (const auto& item : shown) {
        const bool isFlexible = item->itemIdentifier() == NSToolbar::kFlexibleSpaceItemIdentifier;
        const double w = isFlexible ? share : FixedWidth(*item, labelsOnly);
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
    if (!m_overflow.empty())
        m_overflowButton = { { width - kMargin - kOverflowButtonWidth, std::floor((height - kButtonHeight) / 2) },
            { kOverflowButtonWidth, kButtonHeight } };
}

std::vector<NSToolbarItem*> NSToolbarView::overflowItems() const
{
    std::vector<NSToolbarItem*> items;
    for (const auto& item : m_overflow)
        items.push_back(item.get());
    return items;
}

NSRef<NSMenu> NSToolbarView::overflowMenu() const
{
    auto menu = NSMake<NSMenu>();
    for (size_t i = 0; i < m_overflow.size(); ++i) {
        NSToolbarItem& item = *m_overflow[i];
        item.validate();
        NSMenuItem* form = item.menuFormRepresentation();
        auto entry = NSMake<NSMenuItem>(item.menuFormTitle(), SEL(), std::string());
        entry->setTag(NSInteger(i));
        const auto [target, action] = TextAction(item, true);
        entry->setEnabled(item.isEnabled() && target && action && (!form || form->isEnabled()));
        menu->addItem(entry);
    }
    return menu;
}

void NSToolbarView::showOverflowMenu()
{
    NSRef<NSMenu> menu = overflowMenu();
    if (menu->numberOfItems() == 0)
        return;
    NSMenuItem* chosen = nullptr;
    std::optional<NSMenuItem*> shown;
    if (NSPresenter* presenter = NSPresenter::current())
        shown = presenter->popUpMenu(*menu, this, m_overflowButton);
    if (shown) {
        chosen = *shown;
    } else if (std::optional<NSModalAnswer> answer = NSModalAnswers::pop()) {
        chosen = menu->itemWithTag(NSInteger(answer->response));
    }
    if (!chosen || !chosen->isEnabled() || chosen->menu() != menu.get())
        return;
    // The items may have changed while the menu was up.
    const size_t index = size_t(chosen->tag());
    if (index >= m_overflow.size())
        return;
    NSRef<NSToolbarItem> item = m_overflow[index];
    const auto [target, action] = TextAction(*item, true);
    if (target && action)
        target->performSelector(action, item.get());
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
    if (!m_overflow.empty()) {
        NSDrawBezel(context, m_overflowButton, 0.97, 0.55);
        NSDrawText(context, ">>", m_overflowButton, kLabelSize, true, 0);
    }
}

void NSToolbarView::mouseDown(NSEvent& event)
{
    const CGPoint point = convertPointFromWindow(event.locationInWindow());
    if (!m_overflow.empty() && m_overflowButton.contains(point)) {
        showOverflowMenu();
        return;
    }
    NSToolbarItem* item = itemAtPoint(point);
    const bool labelsOnly = showsLabelsOnly();
    if (!item || (item->view() && !labelsOnly) || !item->isEnabled() || !TextAction(*item, labelsOnly).second)
        return;
    item->validate();
    const auto [target, action] = TextAction(*item, labelsOnly);
    if (!item->isEnabled() || !target)
        return;
    target->performSelector(action, item);
}

NSRef<NSMenu> NSToolbarView::contextMenu() const
{
    auto menu = NSMake<NSMenu>();
    const std::pair<NSUInteger, const char*> modes[] = { { NSToolbar::kDisplayModeIconAndLabel, "Icon and Text" },
        { NSToolbar::kDisplayModeIconOnly, "Icon Only" }, { NSToolbar::kDisplayModeLabelOnly, "Text Only" } };
    NSUInteger shown = m_toolbar ? m_toolbar->displayMode() : NSUInteger(NSToolbar::kDisplayModeDefault);
    if (shown == NSToolbar::kDisplayModeDefault)
        shown = NSToolbar::kDisplayModeIconAndLabel;
    for (const auto& mode : modes) {
        auto entry = NSMake<NSMenuItem>(mode.second, SEL(), std::string());
        entry->setTag(NSInteger(mode.first));
        entry->setState(mode.first == shown ? NSControlStateValueOn : NSControlStateValueOff);
        entry->setEnabled(m_toolbar != nullptr);
        menu->addItem(entry);
    }
    menu->addItem(NSMenuItem::separatorItem());
    auto customise = NSMake<NSMenuItem>("Customise Toolbar…", SEL(), std::string());
    customise->setTag(kCustomiseTag);
    customise->setEnabled(m_toolbar && m_toolbar->allowsUserCustomization() && !m_toolbar->customizationPaletteIsRunning());
    menu->addItem(customise);
    return menu;
}

void NSToolbarView::showContextMenu(CGPoint point)
{
    if (!m_toolbar)
        return;
    NSRef<NSMenu> menu = contextMenu();
    NSMenuItem* chosen = nullptr;
    std::optional<NSMenuItem*> shown;
    if (NSPresenter* presenter = NSPresenter::current())
        shown = presenter->popUpMenu(*menu, this, CGRect { point, { 1, 1 } });
    if (shown) {
        chosen = *shown;
    } else if (std::optional<NSModalAnswer> answer = NSModalAnswers::pop()) {
        chosen = menu->itemWithTag(NSInteger(answer->response));
    }
    if (!chosen || !chosen->isEnabled() || chosen->menu() != menu.get())
        return;
    NSRef<NSToolbar> toolbar = m_toolbar;
    if (chosen->tag() != kCustomiseTag) {
        toolbar->setDisplayMode(NSUInteger(chosen->tag()));
        tile();
        setNeedsDisplay(true);
        return;
    }
    NSWindowController* controller = window() ? window()->windowController() : nullptr;
    const SEL run("runToolbarCustomizationPalette:");
    if (controller && controller->respondsToSelector(run)) {
        controller->performSelector(run, this);
        return;
    }
    toolbar->runCustomizationPalette(this);
    if (m_toolbar == toolbar)
        setToolbar(toolbar);
    setNeedsDisplay(true);
}

void NSToolbarView::rightMouseDown(NSEvent& event) { showContextMenu(convertPointFromWindow(event.locationInWindow())); }
