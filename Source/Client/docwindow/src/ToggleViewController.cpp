/*
 * Connects the toggle area at the foot of a document window with the window itself. Questions and
 * commands from the area are passed on to the window, while changes of mode, kiosk state and view
 * travel the other way. The area may be missing, in which case the notifications do nothing. The
 * mode pop-up is tracked here too, and its choice is carried out as an ordinary application
 * command.
 */
#include "docwindow/ToggleViewController.h"

#include "docwindow/ControlMgr.h"
#include "docwindow/CVToggleArea.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/PART.h"

#include "app/AppCommand.h"
#include "framework/CocoaMenu.h"

#include "AppKit/NSMenu.h"

#include <cmath>

namespace {

constexpr short kModeMenuFontSize = 11;

}

ToggleViewController::ToggleViewController(TNDocWindow& window, CVToggleArea* area) : m_window(window), m_area(area)
{
    DocWinControllerMac::NoteLife("new ToggleViewController");
    if (m_area)
        m_area->ConnectToToggleViewController(this);
}

ToggleViewController::~ToggleViewController()
{
    if (m_area)
        m_area->ConnectToToggleViewController(nullptr);
    DocWinControllerMac::NoteLife("delete ToggleViewController");
}

double ToggleViewController::GetToggleAreaWidth() const
{
    // A missing area takes up no width.
    return m_area ? m_area->GetWidth() : 0;
}

float ToggleViewController::GetDocViewScaleFactor() const
{
    return m_window.GetDocViewScaleFactor();
}

float ToggleViewController::GetScaleSetting() const
{
    return m_window.GetScaleSetting();
}

float ToggleViewController::GetMinZoomFactor() const
{
    return m_window.GetMinZoomFactorAllowed();
}

float ToggleViewController::GetMaxZoomFactor() const
{
    return m_window.GetMaxZoomFactorAllowed();
}

void ToggleViewController::GetModeText(Vireo::unistring& text) const
{
    m_window.GetUserModeString(text);
}

void ToggleViewController::DoZoomInCommand()
{
    m_window.DoZoomInCommand();
}

void ToggleViewController::DoZoomOutCommand()
{
    m_window.DoZoomOutCommand();
}

void ToggleViewController::DoToggleZoomCommand()
{
    m_window.DoToggleZoomCommand();
}

void ToggleViewController::DoTogglePartLabelOrientationCommand()
{
    PART_ToggleLabel(m_window);
}

void ToggleViewController::ToggleStatusAreaVisibility()
{
    // While the status area is locked, its visibility stays as it is.
    if (!m_window.IsStatusLocked())
        m_window.SetStatusAreaVisible(!m_window.IsStatusAreaVisible());
}

void ToggleViewController::SetKioskMode(bool kiosk)
{
    if (m_area)
        m_area->SetKioskMode(kiosk);
}

void ToggleViewController::EnableModePopup(bool enabled)
{
    if (m_area)
        m_area->SetUserModePopupEnabled(enabled);
}

void ToggleViewController::UpdateModeMenu()
{
    if (m_area)
        m_area->UpdateUserModeMenu();
}

void ToggleViewController::UserModeHasChangedNotification(int16_t mode)
{
    // Repeated notifications of the same mode stop here and do not disturb the area.
    if (mode == m_mode)
        return;
    // Stored before the area is told, so a nested notification of the same mode returns at once.
    m_mode = mode;
    if (m_area)
        m_area->UserModeHasChangedNotification(mode);
}

void ToggleViewController::WindowViewChangeNotification()
{
    if (m_area)
        m_area->WindowViewChangeNotification();
}

NSMenu* ToggleViewController::GetModePopupMenu()
{
    return ControlMgr::GetModePopupMenu();
}

unsigned ToggleViewController::ModeCommand(int16_t mode)
{
    switch (mode) {
    case Vireo::DataEntryView::kBrowseMode:
        return cmd::kBrowseMode;
    case Vireo::DataEntryView::kFindMode:
        return cmd::kFindMode;
    case Vireo::DataEntryView::kLayoutMode:
        return cmd::kLayoutMode;
    case Vireo::DataEntryView::kPreviewMode:
        return cmd::kPreviewMode;
    default:
        // Zero means no command belongs to the mode; TrackModePopup then does not open the menu.
        return 0;
    }
}

unsigned ToggleViewController::TrackModePopup(const Vireo::CoordRect& frame)
{
    NSMenu* menu = ControlMgr::GetModePopupMenu(m_window);
    const unsigned command = ModeCommand(m_window.GetUserMode());
    // Without a command for the current mode there is no item to line the menu up with.
    if (!menu || command == 0)
        return 0;
    // Whole points, outwards; the menu opens at the top-left corner.
    const int16_t left = int16_t(std::floor(frame.left));
    const int16_t top = int16_t(std::floor(frame.top));
    // The right edge is rounded up and the rounded left taken off: left 10.6 and width 50.2 end at
    // 60.8, so the width is 61 - 10 = 51.
    const int16_t width = int16_t(std::ceil(frame.left + frame.width) - left);
    // Menu items carry their command as tag; -1 remains when none matches the current mode.
    int index = -1;
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
        if (menu->itemAtIndex(i)->tag() == NSInteger(command))
            index = int(i);
    DocWinControllerMac* controller = m_window.GetWindowController();
    NSWindow* window = controller ? controller->GetNativeWindowPtr() : nullptr;
    const int chosen = CocoaMenuContextualMenu(menu, index, window, left, top, kModeMenuFontSize, width);
    // Zero or less means that nothing was chosen.
    if (chosen <= 0)
        return 0;
    // m_mode is not touched here; it changes when UserModeHasChangedNotification arrives.
    AppExecuteCommand(&m_window, unsigned(chosen), Scripted::No, Confirm::Yes);
    return unsigned(chosen);
}
