#pragma once

#include "Trellis/TNStyle.h"

// What the script workspace preferences dialog asks of its model: the
// colours of the parts of a script (purposes 0 to 6), the default filter of
// the calculation dialog's function list, and whether new scripts appear in
// the scripts menu.
class IScriptingPreferencesModel {
public:
    virtual ~IScriptingPreferencesModel() = default;

    virtual bool IsCustomizable(int purpose) const = 0;
    virtual void Load() = 0;
    virtual void Save() = 0;
    virtual void ResetColorsToDefault() = 0;
    virtual void SetColor(int purpose, const Vireo::TNStyle::Color& color) = 0;
    virtual Vireo::TNStyle::Color GetColor(int purpose) const = 0;
    virtual Vireo::TNStyle::Color PickColor(const Vireo::TNStyle::Color& color) = 0;
    virtual int SetDefaultFunctionsFilter(int value) = 0;
    virtual int GetDefaultFunctionsFilter() const = 0;
    virtual void SetScriptsInMenuByDefault(int value) = 0;
    virtual int ScriptsInMenuByDefault() const = 0;
};
