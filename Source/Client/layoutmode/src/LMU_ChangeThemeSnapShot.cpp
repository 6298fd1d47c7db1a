/*
 * Makes the undo step for a theme change and keeps both theme keys. The old key is read at
 * construction, so build the command before the theme changes; without a layout that key is empty.
 */
#include "LMU_ChangeThemeSnapShot.h"

#include "docwindow/TNDocWindow.h"
#include "Trellis/TNLayout.h"

#include <memory>

LMU_ChangeThemeSnapShot::LMU_ChangeThemeSnapShot(TNDocWindow& window, std::string themeKey)
    : LMU_Command(window, Vireo::kUndoTheme, Vireo::kSnapshotPlain, true, false),
      m_oldThemeKey(window.GetLayout() ? window.GetLayout()->GetThemeKey() : std::string()),
      m_newThemeKey(std::move(themeKey))
{
}

Vireo::Error LMU_ChangeThemeSnapShot::ChangeThemeSnapShot(TNDocWindow& window, const std::string& themeKey)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_ChangeThemeSnapShot>(window, themeKey));
}
