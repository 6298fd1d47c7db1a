/*
 * Keeps the script colours and a functions filter flag in one preferences record, and moves that
 * record to and from the preference store. Colours are addressed by purpose number: writers go
 * through a pointer to the matching member, while the const getter has its own switch. Changes
 * stay in memory until Save.
 */
#include "scripts/TNScriptingPreferencesModel.h"

#include "scripts/ScriptingPreferenceStore.h"

using Vireo::TNStyle;

TNScriptingPreferencesModel::TNScriptingPreferencesModel()
{
    for (int purpose = 0; purpose < kColorPurposeCount; ++purpose)
        *ColorSlot(purpose) = TNStyle::kDefaultColor;
    m_prefs.calcDialogFunctionsFilter = 0;
}

TNStyle::Color* TNScriptingPreferencesModel::ColorSlot(int purpose)
{
    // A new purpose below kColorPurposeCount needs a case here and in GetColor; the constructor
    // and ResetColorsToDefault dereference the result, so it must not be null for a counted
    // purpose.
    switch (purpose) {
    case kColorPurpose_ScriptFlow: return &m_prefs.scriptFlowColor;
    case kColorPurpose_Comment: return &m_prefs.commentColor;
    case kColorPurpose_Disabled: return &m_prefs.disabledColor;
    case kColorPurpose_Incompatible: return &m_prefs.incompatibleColor;
    case kColorPurpose_TableField: return &m_prefs.tableFieldColor;
    case kColorPurpose_RegularStep: return &m_prefs.regularStepColor;
    case kColorPurpose_Problem: return &m_prefs.problemColor;
    default: return nullptr;
    }
}

void TNScriptingPreferencesModel::Load()
{
    // Defaults go in first, so an entry that Read leaves untouched holds its default and not an
    // earlier value.
    ResetColorsToDefault();
    ScriptingPreferenceStore().Read(m_prefs);
    // Any nonzero stored value becomes 1, so 5 reads as 1, the same rule SetDefaultFunctionsFilter
    // applies.
    m_prefs.calcDialogFunctionsFilter = m_prefs.calcDialogFunctionsFilter != 0 ? 1 : 0;
}

void TNScriptingPreferencesModel::Save()
{
    ScriptingPreferenceStore().Write(m_prefs);
}

void TNScriptingPreferencesModel::ResetColorsToDefault()
{
    for (int purpose = 0; purpose < kColorPurposeCount; ++purpose)
        *ColorSlot(purpose) = DefaultColor(purpose);
}

void TNScriptingPreferencesModel::SetColor(int purpose, const TNStyle::Color& color)
{
    if (TNStyle::Color* slot = ColorSlot(purpose))
        *slot = color;
}

TNStyle::Color TNScriptingPreferencesModel::GetColor(int purpose) const
{
    switch (purpose) {
    case kColorPurpose_ScriptFlow: return m_prefs.scriptFlowColor;
    case kColorPurpose_Comment: return m_prefs.commentColor;
    case kColorPurpose_Disabled: return m_prefs.disabledColor;
    case kColorPurpose_Incompatible: return m_prefs.incompatibleColor;
    case kColorPurpose_TableField: return m_prefs.tableFieldColor;
    case kColorPurpose_RegularStep: return m_prefs.regularStepColor;
    case kColorPurpose_Problem: return m_prefs.problemColor;
    default: return TNStyle::kDefaultColor;
    }
}

int TNScriptingPreferencesModel::SetDefaultFunctionsFilter(int value)
{
    m_prefs.calcDialogFunctionsFilter = value != 0 ? 1 : 0;
    return m_prefs.calcDialogFunctionsFilter;
}
