/*
 * Forwards palette visibility, activity and window requests to its controller; without one,
 * changes are ignored and queries give false or null.
 */
#include "cocoa/PaletteUIWrapperMac.h"

void PaletteUIWrapperMac::SetVisible(bool visible)
{
    if (m_controller)
        m_controller->setVisible(visible);
}

bool PaletteUIWrapperMac::IsVisible() const
{
    return m_controller && m_controller->isVisible();
}

bool PaletteUIWrapperMac::IsActive() const
{
    return m_controller && m_controller->isActive();
}

NSWindow* PaletteUIWrapperMac::GetDialogWindowPtr()
{
    return m_controller ? m_controller->window() : nullptr;
}
