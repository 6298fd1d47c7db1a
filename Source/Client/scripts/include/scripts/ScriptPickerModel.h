#pragma once

#include "schema/ManageFoldersModel.h"

#include "Trellis/TNScript.h"

// Choosing one script of a file from its folder tree. The caller's key is
// read at the start and written when the user confirms.
class ScriptPickerModel : public ManageFoldersModel {
public:
    ScriptPickerModel(TNAppFileUser& file, Vireo::TNScript::Key& scriptKey, bool allowManage);

    Vireo::TNScript::Key GetScriptKey() const { return m_scriptKey; }
    void SetScriptKey(Vireo::TNScript::Key key) { m_scriptKey = key; }
    bool AllowsManage() const { return m_allowManage; }

private:
    Vireo::TNScript::Key& m_scriptKey;
    bool m_allowManage;
};
