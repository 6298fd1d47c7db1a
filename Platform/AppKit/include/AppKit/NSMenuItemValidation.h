#pragma once

class NSMenuItem;

// A target that decides, each time it is asked, whether a menu item it
// answers is usable: before a key equivalent performs the item, as before
// a menu opens.
class NSMenuItemValidation {
public:
    virtual ~NSMenuItemValidation() = default;
    virtual bool validateMenuItem(NSMenuItem& item) const = 0;
};
