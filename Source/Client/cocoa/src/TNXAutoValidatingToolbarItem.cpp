/*
 * Enables a toolbar item according to its target's answer and carries the state over to each
 * segment when the item's view is a segmented control.
 */
#include "cocoa/TNXAutoValidatingToolbarItem.h"

#include "AppKit/NSSegmentedControl.h"

NS_DEFINE_CLASS_FACTORY(TNXAutoValidatingToolbarItem, NSToolbarItem, nullptr)

void TNXAutoValidatingToolbarItem::validate()
{
    NSObject* t = target();
    if (!t) {
        setEnabled(false);
        return;
    }
    // The toolbar protocol takes precedence over the general one. A target with neither leaves the
    // item enabled, while no target at all disables it.
    if (auto* items = dynamic_cast<NSToolbarItemValidation*>(t))
        setEnabled(items->validateToolbarItem(*this));
    else if (auto* interface = dynamic_cast<NSUserInterfaceValidations*>(t))
        setEnabled(interface->validateUserInterfaceItem(*this));
    else
        setEnabled(true);
}

void TNXAutoValidatingToolbarItem::setEnabled(bool enabled)
{
    NSToolbarItem::setEnabled(enabled);
    auto* segments = NSDynamicCast<NSSegmentedControl>(view());
    if (!segments || segments->segmentCount() < 1)
        return;
    for (NSInteger i = 0; i < segments->segmentCount(); ++i)
        segments->setEnabledForSegment(enabled, i);
}
