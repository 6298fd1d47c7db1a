#pragma once

#include "scripts/ScriptingPreferences.h"
#include "scripts/ScriptingPreferencesModel.h"

// The script workspace preferences kept in the application's preference
// store.
class TNScriptingPreferencesModel : public ScriptingPreferencesModel {
public:
    TNScriptingPreferencesModel();

    // The defaults, then whatever the store holds.
    void Load() override;
    void Save() override;
    void ResetColorsToDefault() override;
    // Purposes outside 0 to 6 are ignored (set) or give the default colour.
    void SetColor(int purpose, const Vireo::TNStyle::Color& color) override;
    Vireo::TNStyle::Color GetColor(int purpose) const override;
    // The controller does the choosing; the model hands the colour back.
    Vireo::TNStyle::Color PickColor(const Vireo::TNStyle::Color& color) override { return color; }
    // Kept as 0 or 1; answers what was kept.
    int SetDefaultFunctionsFilter(int value) override;
    int GetDefaultFunctionsFilter() const override { return m_prefs.calcDialogFunctionsFilter; }
    void SetScriptsInMenuByDefault(int value) override { m_prefs.newlyCreatedScriptsInScriptsMenu = value; }
    int ScriptsInMenuByDefault() const override { return m_prefs.newlyCreatedScriptsInScriptsMenu; }

private:
    Vireo::TNStyle::Color* ColorSlot(int purpose);

    ScriptingPreferences m_prefs;
};
