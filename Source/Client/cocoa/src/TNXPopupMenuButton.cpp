/*
 * Button that opens a pop-up menu on a press, the space key or the accessibility press action. All
 * three end in showMenu, which highlights the button and hands the click to a pop-up cell made in
 * awakeFromNib. The highlight goes off when the menu reports that tracking has ended.
 */
#include "cocoa/TNXPopupMenuButton.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSNotificationCenter.h"

namespace {

void Actions(NSClass& cls)
{
    // The name must match the one given to addObserver in awakeFromNib, or the closing notice
    // would not reach menuClosed.
    cls.addMethod<TNXPopupMenuButton>("menuClosed:", &TNXPopupMenuButton::menuClosed);
}

bool Inside(CGPoint p, CGRect r)
{
    // The lower edges belong to the rectangle and the upper ones do not: with x from 0 and width
    // 20, 0 is inside and 20 is outside.
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width && p.y < r.origin.y + r.size.height;
}

} // namespace

NS_DEFINE_CLASS(TNXButtonCell, NSObject, nullptr)
NS_DEFINE_CLASS_FACTORY(TNXPopupMenuButton, NSButton, Actions)

std::vector<std::string> TNXButtonCell::accessibilityActionNames() const
{
    return { NSAccessibilityPressAction };
}

void TNXButtonCell::accessibilityPerformAction(const std::string& action)
{
    if (action == NSAccessibilityPressAction && m_button)
        m_button->showMenu();
}

TNXPopupMenuButton::TNXPopupMenuButton() : m_cell(this) {}

TNXPopupMenuButton::TNXPopupMenuButton(CGRect frame) : NSButton(frame), m_cell(this) {}

TNXPopupMenuButton::~TNXPopupMenuButton()
{
    // The notification center must not go on holding a destroyed button as observer.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void TNXPopupMenuButton::awakeFromNib()
{
    m_popUpCell = NSMake<NSPopUpButtonCell>("", true);
    m_popUpCell->setMenu(m_popUpMenu);
    // Listens to this button's own menu, so another menu closing does not clear the highlight.
    NSNotificationCenter::defaultCenter().addObserver(this, "menuClosed:", NSMenuDidEndTrackingNotification,
        m_popUpMenu.get());
}

void TNXPopupMenuButton::showMenu()
{
    // The cell does not exist before awakeFromNib, and until then a press does nothing.
    if (!isEnabled() || !m_popUpCell)
        return;
    highlight(true);
    m_popUpCell->performClickWithFrameInView(bounds(), this);
}

void TNXPopupMenuButton::mouseDown(NSEvent& event)
{
    if (isEnabled() && Inside(convertPointFromWindow(event.locationInWindow()), bounds()))
        showMenu();
}

void TNXPopupMenuButton::keyDown(NSEvent& event)
{
    if (event.characters() == " ")
        showMenu();
    else
        NSButton::keyDown(event);
}

void TNXPopupMenuButton::menuClosed(NSObject*)
{
    highlight(false);
}
