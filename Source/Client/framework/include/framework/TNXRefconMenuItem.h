#pragma once

#include "AppKit/NSMenu.h"

#include <cstdint>
#include <string>

// A menu item with a reference value. Items in nibs carry the value in
// their tool-tip field: "setToolTip:" stores the text's integer value.
class TNXRefconMenuItem : public NSMenuItem {
    NS_DECLARE_CLASS(TNXRefconMenuItem)
public:
    using NSMenuItem::NSMenuItem;
    int32_t refconData() const { return m_refcon; }
    void setRefconData(int32_t value) { m_refcon = value; }
    void setToolTip(const std::string& text);
    NSRef<TNXRefconMenuItem> copy() const;

private:
    int32_t m_refcon = 0;
};

// The reference value of the item at a position, 0 for other items.
int32_t CocoaMenuGetRefconData(NSMenu* menu, int position);
// The same at a 1-based position; always true.
bool GetMenuItemRefCon2(NSMenu* menu, unsigned short position, unsigned long* refCon);
