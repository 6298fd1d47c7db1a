#pragma once

#include "layoutmode/LMU_Command.h"

#include <string>

// An undo step for a change of the layout's theme under a theme key: the
// layout, with the theme values it keeps, is stored before the change.
class LMU_ChangeThemeSnapShot : public LMU_Command {
public:
    LMU_ChangeThemeSnapShot(TNDocWindow& window, std::string themeKey);

    // Performed and recorded by the window's command manager; its error.
    static Vireo::Error ChangeThemeSnapShot(TNDocWindow& window, const std::string& themeKey);

    const std::string& GetOldThemeKey() const { return m_oldThemeKey; }
    const std::string& GetNewThemeKey() const { return m_newThemeKey; }

private:
    std::string m_oldThemeKey;
    std::string m_newThemeKey;
};
