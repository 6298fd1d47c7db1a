/*
 * Loads and saves the script workspace preferences, moving values between a ScriptingPreferences
 * object and two registry sections. Read looks in kScriptingWorkspaceSection, the older one, and
 * falls back to kScriptWorkspaceSection for a value it does not find there. Write stores
 * everything in the current section and then deletes the older one, so a later Read gets its
 * values through the fallback. The colours go through one table that both directions walk, as CSS
 * text.
 */
#include "scripts/ScriptingPreferenceStore.h"

#include "scripts/ScriptingPreferences.h"
#include "framework/FunctionFilterPreference.h"
#include "framework/XApp.h"
#include "framework/XRegistry.h"

using Vireo::unistring;

const unistring kScriptingWorkspaceColorPurpose_ScriptFlow = u"kColorPurpose_ScriptFlow";
const unistring kScriptingWorkspaceColorPurpose_Comment = u"kColorPurpose_Comment";
const unistring kScriptingWorkspaceColorPurpose_Disabled = u"kColorPurpose_Disabled";
const unistring kScriptingWorkspaceColorPurpose_Incompatible = u"kColorPurpose_Incompatible";
const unistring kScriptingWorkspaceColorPurpose_TableField = u"kColorPurpose_TableField";
const unistring kScriptingWorkspaceColorPurpose_RegularStep = u"kColorPurpose_RegularStep";
const unistring kScriptingWorkspaceColorPurpose_Problem = u"kColorPurpose_Problem";
const unistring kNewlyCreatedScriptsInScriptsMenu = u"kNewlyCreatedScriptsInScriptsMenu";

namespace {

// Ties a registry key to the member that holds its colour, so Read and Write cannot disagree about
// the pairing. A new colour needs one more row in kColorFields and no change to either loop.
struct ColorField {
    const unistring* key;
    Vireo::TNStyle::Color ScriptingPreferences::*field;
};

const ColorField kColorFields[] = {
    { &kScriptingWorkspaceColorPurpose_ScriptFlow, &ScriptingPreferences::scriptFlowColor },
    { &kScriptingWorkspaceColorPurpose_Comment, &ScriptingPreferences::commentColor },
    { &kScriptingWorkspaceColorPurpose_Disabled, &ScriptingPreferences::disabledColor },
    { &kScriptingWorkspaceColorPurpose_Incompatible, &ScriptingPreferences::incompatibleColor },
    { &kScriptingWorkspaceColorPurpose_TableField, &ScriptingPreferences::tableFieldColor },
    { &kScriptingWorkspaceColorPurpose_RegularStep, &ScriptingPreferences::regularStepColor },
    { &kScriptingWorkspaceColorPurpose_Problem, &ScriptingPreferences::problemColor },
};

}

ScriptingPreferenceStore::ScriptingPreferenceStore()
    : m_registry(XAppRegistryOrStandIn())
{
}

bool ScriptingPreferenceStore::ReadTNColor(const unistring& section, const unistring& key, Vireo::TNStyle::Color& color)
{
    unistring text;
    if (!m_registry.Read(section, key, text) && !m_registry.Read(kScriptWorkspaceSection, key, text))
        return false;
    // Parsed into a local first, so the caller's colour keeps its value when the stored text is
    // not a valid colour.
    Vireo::TNStyle::Color parsed;
    if (!parsed.InitFromCSS(text.ToUTF8()))
        return false;
    color = parsed;
    return true;
}

bool ScriptingPreferenceStore::WriteTNColor(const unistring& section, const unistring& key, const Vireo::TNStyle::Color& color)
{
    return m_registry.Write(section, key, unistring::FromUTF8(color.GetCSS()));
}

bool ScriptingPreferenceStore::Read(ScriptingPreferences& prefs)
{
    // Results are ignored on purpose of the loop's design: a colour that is missing or unreadable
    // leaves what prefs already held, so the caller should pass in defaults.
    for (const ColorField& f : kColorFields)
        ReadTNColor(kScriptingWorkspaceSection, *f.key, prefs.*f.field);
    if (!m_registry.Read(kScriptingWorkspaceSection, kCalcDialogFunctionsFilter, prefs.calcDialogFunctionsFilter, 0))
        m_registry.Read(kScriptWorkspaceSection, kCalcDialogFunctionsFilter, prefs.calcDialogFunctionsFilter, 0);
    // The return value tells only whether this last setting was found in one of the sections, not
    // whether the colours or the filter were.
    if (m_registry.Read(kScriptingWorkspaceSection, kNewlyCreatedScriptsInScriptsMenu,
            prefs.newlyCreatedScriptsInScriptsMenu, 1))
        return true;
    return m_registry.Read(kScriptWorkspaceSection, kNewlyCreatedScriptsInScriptsMenu,
        prefs.newlyCreatedScriptsInScriptsMenu, 1);
}

bool ScriptingPreferenceStore::Write(const ScriptingPreferences& prefs)
{
    bool ok = true;
    // The write stands before "&& ok" so that it still runs after an earlier failure. With ok
    // first, one failed key would skip all the keys after it.
    for (const ColorField& f : kColorFields)
        ok = WriteTNColor(kScriptWorkspaceSection, *f.key, prefs.*f.field) && ok;
    ok = m_registry.Write(kScriptWorkspaceSection, kCalcDialogFunctionsFilter, prefs.calcDialogFunctionsFilter) && ok;
    ok = m_registry.Write(kScriptWorkspaceSection, kNewlyCreatedScriptsInScriptsMenu,
             prefs.newlyCreatedScriptsInScriptsMenu)
        && ok;
    // The values now live in the current section only; the older one goes.
    m_registry.DeleteKey(kScriptingWorkspaceSection);
    return ok;
}
