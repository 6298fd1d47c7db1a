#include "scripts/ScriptPickerModel.h"

#include "app/TNAppFileUser.h"
#include "schema/ScriptCatalogTree.h"

ScriptPickerModel::ScriptPickerModel(TNAppFileUser& file, Vireo::TNScript::Key& scriptKey, bool allowManage)
    : ManageFoldersModel(file), m_scriptKey(scriptKey), m_allowManage(allowManage)
{
    NewTree(std::make_unique<ScriptCatalogTree>(&file.GetScriptCatalog()));
}
