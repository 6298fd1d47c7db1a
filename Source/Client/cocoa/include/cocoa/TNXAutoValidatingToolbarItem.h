#pragma once

#include "AppKit/NSToolbar.h"

// A toolbar item that asks its target whether it is enabled, and enables
// or disables every segment of a segmented control it shows.
class TNXAutoValidatingToolbarItem : public NSToolbarItem {
    NS_DECLARE_CLASS(TNXAutoValidatingToolbarItem)
public:
    using NSToolbarItem::NSToolbarItem;

    // Without a target the item is off; a target that validates toolbar
    // items decides, else one that validates interface items, else on.
    void validate() override;
    void setEnabled(bool enabled) override;
};
