#pragma once

#include "cocoa/TNFieldPopupMenu.h"

#include "AppKit/NSMenu.h"

// The field pop-up menu over a menu whose items carry their numbers as tags.
class TNFieldPopupMenu_Mac : public TNFieldPopupMenu {
public:
    TNFieldPopupMenu_Mac(const Vireo::CoordRect& frame, double scale);

    bool AddItem(int number, const Vireo::unistring& text) override;
    void AddSeparator() override;
    int GetMenuItemCount() const override { return int(m_menu->numberOfItems()); }
    void UncheckAllItems() override;
    void CheckItemByPosition(int position) override;
    bool IsItemMarked(int item) const override;
    int PopupMenuSelect(const Vireo::CoordPoint& topLeft, int currentItem, const Vireo::CoordRect& rect) override;

    NSMenu& GetMenu() const { return *m_menu; }
    const Vireo::CoordPoint& GetLastTopLeft() const { return m_lastTopLeft; }

private:
    NSRef<NSMenu> m_menu;
    Vireo::CoordRect m_frame;
    double m_scale;
    Vireo::CoordPoint m_lastTopLeft;
};
