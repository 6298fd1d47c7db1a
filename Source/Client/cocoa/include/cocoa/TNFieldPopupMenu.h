#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <memory>

// The pop-up menu of a field shown as a pop-up menu: numbered items with
// check marks, shown at the field in its text style.
class TNFieldPopupMenu {
public:
    virtual ~TNFieldPopupMenu() = default;

    // A new menu for a field frame drawn at the scale in the field's system
    // font, size and face (bits 0x100 bold, 0x200 italic, 0x400 underline, 0x001
    // strikethrough), or null.
    static std::unique_ptr<TNFieldPopupMenu> CreateFieldPopupMenu(const Vireo::CoordRect& frame, double scale,
        uint32_t font, double size, uint16_t face, uint32_t backgroundColor);

    // False when the menu refuses the item.
    virtual bool AddItem(int number, const Vireo::unistring& text) = 0;
    virtual void AddSeparator() = 0;
    virtual int GetMenuItemCount() const = 0;
    virtual void UncheckAllItems() = 0;
    virtual void CheckItemByPosition(int position) = 0;
    virtual bool IsItemMarked(int item) const = 0;
    // Shows the menu under the field (the rectangle on the screen, from its
    // top); the chosen item's number, 0 for none.
    virtual int PopupMenuSelect(const Vireo::CoordPoint& topLeft, int currentItem, const Vireo::CoordRect& rect) = 0;
};
