#include "docwindow/TNToolbar.h"

#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TNDocWindowControllerCocoa.h"

NS_DEFINE_CLASS(TNToolbar, NSToolbar, nullptr)

bool TNToolbar::allowsUserCustomization() const
{
    DocWinControllerMac* owner = m_controller ? m_controller->GetDocWinControllerMac() : nullptr;
    if (!owner)
        return true;
    // A locked status area cannot be customised unless it shows.
    const TNDocWindow& window = owner->GetDocWindow();
    return NSToolbar::allowsUserCustomization()
        && (window.HasFlag(Vireo::TNWindowModel::kFlagStatusArea) || !window.IsStatusLocked());
}

void TNToolbar::setDisplayMode(NSUInteger mode)
{
    NSToolbar::setDisplayMode(mode);
    DocWinControllerMac* owner = m_controller ? m_controller->GetDocWinControllerMac() : nullptr;
    if (!owner)
        return;
    // The window's views are laid out again under the layout-adjustment flag.
    TNDocWindow& window = owner->GetDocWindow();
    const bool wasClear = !window.HasFlag(TNDocWindow::kTransitionFlag);
    if (wasClear)
        window.SetFlag(TNDocWindow::kTransitionFlag, true);
    owner->ReconfigureWindowViews();
    if (wasClear)
        window.SetFlag(TNDocWindow::kTransitionFlag, false);
}

void TNToolbar::setVisible(bool visible)
{
    NSToolbar::setVisible(visible);
    DocWinControllerMac* owner = m_controller ? m_controller->GetDocWinControllerMac() : nullptr;
    // The controller's own changes are not echoed back.
    if (!owner || owner->GetToolbarUpdateDepth() > 0)
        return;
    owner->GetDocWindow().SetStatusAreaVisible(visible);
}
