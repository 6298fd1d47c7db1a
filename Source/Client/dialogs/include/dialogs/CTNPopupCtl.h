#pragma once

#include "framework/CMacComboBox.h"

class CMacMenu;

// A pop-up of a dialog counted from 1; 0 is no selection.
class CTNPopupCtl : public XDropListCtl {
    MAC_DECLARE_DYNCREATE(CTNPopupCtl)
public:
    CTNPopupCtl() = default;

    short GetMenuSelection() const { return short(GetCurSel() + 1); }
    void SetMenuSelection(short item) { SetCurSel(item - 1); }
    // Shows the menu's items (the menu stays its owner's) and selects the
    // initial item when it is 1 or more. The control id, menu id and the
    // flags other than keep are not used.
    void SetPopup(short controlID, short menuID, short initialItem, CMacMenu* menu, signed char f1, signed char f2,
        signed char keep, signed char f4, signed char f5);
    CMacMenu* GetPopupMenu() const { return m_menu; }
    bool GetKeep() const { return m_keep; }

private:
    CMacMenu* m_menu = nullptr;
    bool m_keep = false;
};
