/*
 * Opens the script picker in its plain or extended form and reports whether the user accepted it.
 * PickScriptByName wraps the extended form for callers that store names instead of keys, and
 * PickButtonScript wraps that for a window's buttons.
 */
#include "scripts/ScriptPickerManager.h"

#include "ScriptPickerUI.h"

#include "DesignSurface/DSFileUser.h"
#include "docwindow/TNDocWindow.h"
#include "Trellis/TNScriptCatalog.h"

bool ScriptPickerManager::PickScript(DSFileUser& file, Vireo::TNScript::Key& scriptKey)
{
    return ScriptPickerUI::Create(file, scriptKey)->DoModal() == 1;
}

bool ScriptPickerManager::PickScriptExtended(DSFileUser& file, Vireo::TNScript::Key& scriptKey,
    uint64_t& dataSourceKey, Vireo::unistring& parameterText, bool allowManage)
{
    return ScriptPickerUI::Create(file, scriptKey, dataSourceKey, parameterText, allowManage)->DoModal() == 1;
}

bool ScriptPickerManager::PickScriptByName(DSFileUser& file, Vireo::unistring& scriptName,
    Vireo::unistring& parameterText, bool allowManage)
{
    Vireo::TNScriptCatalog& scripts = file.GetScriptCatalog();
    auto named = scripts.FindScriptByName(scriptName);
    // A name that matches no script opens the picker with key 0, nothing selected beforehand.
    Vireo::TNScript::Key key = named ? named->GetKey() : 0;
    // Scripts are named in their own file.
    uint64_t dataSource = 0;
    if (!PickScriptExtended(file, key, dataSource, parameterText, allowManage))
        return false;
    auto chosen = scripts.GetScript(key);
    // If the picked key finds no script, the caller's name is left as it was.
    if (!chosen)
        return false;
    scriptName = chosen->GetName();
    return true;
}

bool ScriptPickerManager::PickButtonScript(TNDocWindow& window, Vireo::unistring& scriptName,
    Vireo::unistring& parameterText)
{
    // Only a DSFileUser can be picked from; for another kind of file no dialog opens and the
    // result is false.
    auto* file = dynamic_cast<DSFileUser*>(&window.GetFileUser());
    return file && PickScriptByName(*file, scriptName, parameterText, true);
}
