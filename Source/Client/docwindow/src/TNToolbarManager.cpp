/*
 * Items are registered first and built later. The add methods store each item's description under
 * its identifier and note its place in the allowed list and, if asked, the default list. A toolbar
 * made here has the manager as its delegate, so it comes back through
 * toolbarItemForItemIdentifier, which builds a fresh item from the stored description on each
 * call.
 */
#include "docwindow/TNToolbarManager.h"

#include "docwindow/TNToolbar.h"
#include "cocoa/TNXAutoValidatingToolbarItem.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSImage.h"
#include "AppKit/NSSegmentedControl.h"

#include <algorithm>

namespace {

constexpr CGFloat kImageSegmentWidth = 45.0;

}

// The lists keep the order of registration. Registering an identifier twice replaces the stored
// item but lists the identifier again, so each should be registered once.
void TNToolbarManager::add(Item item, bool isDefault)
{
    // Copied first, because the move on the next line may leave the item's own identifier empty.
    const std::string identifier = item.identifier;
    m_items[identifier] = std::move(item);
    m_allowed.push_back(identifier);
    if (isDefault)
        m_defaults.push_back(identifier);
}

void TNToolbarManager::addToolbarItemWithImage(const std::string& image, const std::string& identifier,
    const std::string& label, const std::string& paletteLabel, const std::string& toolTip, NSObject* target,
    SEL action, bool isDefault, NSInteger priority)
{
    add({ identifier, true, image, label, paletteLabel, toolTip, priority, target, action, nullptr, {} }, isDefault);
}

void TNToolbarManager::addToolbarItemWithIdentifier(const std::string& identifier, const std::string& label,
    const std::string& paletteLabel, const std::string& toolTip, NSObject* target, SEL action, bool isDefault,
    NSInteger priority, const std::string& menuText, ViewCreationBlock block)
{
    add({ identifier, false, {}, label, paletteLabel, toolTip, priority, target, action, std::move(block), menuText },
        isDefault);
}

void TNToolbarManager::addAutoValidatingToolbarItemWithIdentifier(const std::string& identifier,
    const std::string& label, const std::string& paletteLabel, const std::string& toolTip, NSObject* target,
    SEL action, bool isDefault, NSInteger priority, ViewCreationBlock block)
{
    add({ identifier, true, {}, label, paletteLabel, toolTip, priority, target, action, std::move(block), {} },
        isDefault);
}

NSRef<TNToolbar> TNToolbarManager::createToolbarWithIdentifier(const std::string& identifier, bool customizable)
{
    auto toolbar = NSMake<TNToolbar>(identifier);
    // One flag decides both: a toolbar the user cannot change also saves no configuration.
    toolbar->setAllowsUserCustomization(customizable);
    toolbar->setAutosavesConfiguration(customizable);
    toolbar->setSizeMode(NSToolbar::kSizeModeSmall);
    toolbar->setDelegate(this);
    return toolbar;
}

// An image takes precedence over a creation block, and a menu text replaces any menu form set
// before it.
NSRef<NSToolbarItem> TNToolbarManager::toolbarItemFromInfo(const Item& info) const
{
    NSRef<NSToolbarItem> item = info.autoValidates ? NSRef<NSToolbarItem>(NSMake<TNXAutoValidatingToolbarItem>(info.identifier))
                                                   : NSMake<NSToolbarItem>(info.identifier);
    item->setLabel(info.label);
    item->setPaletteLabel(info.paletteLabel);
    item->setToolTip(info.toolTip);
    item->setVisibilityPriority(info.priority);
    item->setTarget(info.target);
    item->setAction(info.action);
    if (!info.image.empty()) {
        auto button = NSMake<NSSegmentedControl>(CGRect {});
        button->setSegmentCount(1);
        button->setTrackingMode(NSSegmentSwitchTrackingMomentary);
        // The button needs its own target and action, since a click on an item's custom view goes
        // to that view and not to the item.
        button->setTarget(info.target);
        button->setAction(info.action);
        button->setImageForSegment(info.image, 0);
        button->setWidthForSegment(kImageSegmentWidth, 0);
        // Until the image is there the button shows the item's label.
        if (!NSImage::imageNamed(info.image)) {
            button->setLabelForSegment(info.label, 0);
            // The label gets 14 points of room but never less than the image width: a text 40 wide
            // gives 54, one 20 wide stays at 45.
            button->setWidthForSegment(std::max<CGFloat>(kImageSegmentWidth, NSSizeOfText(info.label, 11).width + 14), 0);
        }
        button->sizeToFit();
        item->setView(button);
        auto form = NSMake<NSMenuItem>(info.label, info.action, "");
        form->setTarget(info.target);
        item->setMenuFormRepresentation(form);
    } else if (info.creationBlock) {
        // The block runs for each item built, so the palette and the toolbar need not share one
        // view.
        item->setView(info.creationBlock());
    }
    if (!info.menuText.empty())
        item->setMenuFormRepresentation(NSMake<NSMenuItem>(info.menuText, SEL(), ""));
    return item;
}

// An unknown identifier gives null.
NSRef<NSToolbarItem> TNToolbarManager::toolbarItemForItemIdentifier(NSToolbar&, const std::string& identifier, bool)
{
    auto it = m_items.find(identifier);
    return it == m_items.end() ? nullptr : toolbarItemFromInfo(it->second);
}
