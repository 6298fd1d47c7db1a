#include "scripts/ScriptPickerManager.h"

#include "scripts/ScriptPickerUI.h"

bool ScriptPickerManager::PickScript(TNAppFileUser& file, Vireo::TNScript::Key& scriptKey)
{
    return ScriptPickerUI::Create(file, scriptKey)->DoModal() == 1;
}

bool ScriptPickerManager::PickScriptExtended(TNAppFileUser& file, Vireo::TNScript::Key& scriptKey,
    uint64_t& dataSourceKey, Vireo::unistring& parameterText, bool allowManage)
{
    return ScriptPickerUI::Create(file, scriptKey, dataSourceKey, parameterText, allowManage)->DoModal() == 1;
}
