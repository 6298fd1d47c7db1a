#pragma once

#include "AppKit/NSMenu.h"
#include "AppKit/NSNotification.h"
#include "AppKit/NSView.h"

#include <string>

// Posted with the menu as object when a menu shown by a pop-up cell closes.
extern const NSNotificationName NSMenuDidEndTrackingNotification;

// The cell that shows a menu over a frame of a view, as pop-up and
// pull-down buttons do.
class NSPopUpButtonCell : public NSObject {
    NS_DECLARE_CLASS(NSPopUpButtonCell)
public:
    NSPopUpButtonCell() = default;
    NSPopUpButtonCell(std::string title, bool pullsDown) : m_title(std::move(title)), m_pullsDown(pullsDown) {}

    const std::string& title() const { return m_title; }
    bool pullsDown() const { return m_pullsDown; }
    NSMenu* menu() const { return m_menu.get(); }
    void setMenu(NSRef<NSMenu> menu) { m_menu = std::move(menu); }
    NSInteger indexOfSelectedItem() const { return m_selected; }
    void selectItemAtIndex(NSInteger index) { m_selected = index; }

    // Shows the menu over the frame and returns when it closes. The
    // presenter's user chooses; headless, the choice is the next scripted
    // modal answer: its action runs while the menu is open (with no
    // window), its response is the index of the item chosen; a response
    // outside the items, a disabled item or no answer dismisses the menu.
    // A chosen item becomes the selected one and its action goes to its
    // target. The menu's end of tracking is posted in every case.
    void performClickWithFrameInView(CGRect frame, NSView* view);

    // Draws the title inside the frame: a control view's own text, else the
    // cell's title.
    virtual void drawInteriorWithFrameInView(CGContext& context, CGRect frame, NSView& controlView);

private:
    std::string m_title;
    bool m_pullsDown = false;
    NSRef<NSMenu> m_menu;
    NSInteger m_selected = -1;
};
