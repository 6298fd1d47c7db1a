#pragma once

#include "AppKit/NSButton.h"
#include "AppKit/NSPopUpButtonCell.h"

#include <string>
#include <vector>

class TNXPopupMenuButton;

inline const std::string NSAccessibilityPressAction = "AXPress";

// The cell of a pop-up menu button: pressing it through accessibility
// shows the button's menu, as a click does.
class TNXButtonCell : public NSObject {
    NS_DECLARE_CLASS(TNXButtonCell)
public:
    explicit TNXButtonCell(TNXPopupMenuButton* button = nullptr) : m_button(button) {}
    void setControlView(TNXPopupMenuButton* button) { m_button = button; }

    std::vector<std::string> accessibilityActionNames() const;
    void accessibilityPerformAction(const std::string& action);

private:
    TNXPopupMenuButton* m_button;
};

// A button that drops down its menu (an outlet of the nib) when clicked or
// when the space bar is pressed; it stays highlighted while the menu is
// open.
class TNXPopupMenuButton : public NSButton {
    NS_DECLARE_CLASS(TNXPopupMenuButton)
public:
    TNXPopupMenuButton();
    explicit TNXPopupMenuButton(CGRect frame);
    ~TNXPopupMenuButton() override;

    NSMenu* popUpMenu() const { return m_popUpMenu.get(); }
    void setPopUpMenu(NSRef<NSMenu> menu) { m_popUpMenu = std::move(menu); }
    NSPopUpButtonCell* popUpCell() const { return m_popUpCell.get(); }
    TNXButtonCell& cell() { return m_cell; }
    bool isHighlighted() const { return m_highlighted; }
    void highlight(bool on) { m_highlighted = on; }

    // Makes the pull-down cell over popUpMenu and watches for its close.
    void awakeFromNib();
    void mouseDown(NSEvent& event) override;
    void keyDown(NSEvent& event) override;
    void menuClosed(NSObject* notification);
    // Shows the menu over the button's bounds (a click inside it).
    void showMenu();

private:
    NSRef<NSMenu> m_popUpMenu;
    NSRef<NSPopUpButtonCell> m_popUpCell;
    TNXButtonCell m_cell;
    bool m_highlighted = false;
};
