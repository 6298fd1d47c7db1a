#pragma once

#include "schema/ManageFoldersModel.h"

#include "Plinth/Error.h"
#include "Trellis/TNScript.h"

#include <cstddef>
#include <vector>

class ScriptCatalogTree;

// Choosing one script of a file from its folder tree. The caller's key is
// read at the start and written when the user confirms. With allowManage
// the picker also makes, renames and deletes scripts and folders.
class ScriptPickerModel : public ManageFoldersModel {
public:
    ScriptPickerModel(DSFileUser& file, Vireo::TNScript::Key& scriptKey, bool allowManage);

    Vireo::TNScript::Key GetScriptKey() const { return m_scriptKey; }
    void SetScriptKey(Vireo::TNScript::Key key) { m_scriptKey = key; }
    bool AllowsManage() const { return m_allowManage; }
    // The tree when it edits the file's own scripts; null otherwise.
    ScriptCatalogTree* GetEditableTree() const;

    virtual bool IsFolder(size_t row) const;
    // Error 9 without full access to the script; else it opens the script
    // workspace at it (false while there is none to open).
    bool EditScript(Vireo::TNScript::Key key, bool asNew);
    // Renames the folder of the row; a single hyphen (a separator's name)
    // keeps the old name. Errors are shown.
    Vireo::Error EditGroup(size_t row);
    // Gives a new script the steps that restore the default window: its
    // mode, layout, found set and sort. False when the script cannot be
    // written (the error is shown when the commit fails).
    bool CreateDefaultScriptSteps(Vireo::TNScript::Key key);
    // The text of the delete confirmation: with folders among the nodes or without.
    int GetDeleteErrorString(bool hasFolder) const;
    // Counts what deleting the rows deletes; true when a folder is among it.
    bool DoPrepareDelete(const std::vector<size_t>& rows, size_t& count) const;
    // Whether the script may be opened for editing (so deleted); nothing changes.
    Vireo::Error CanDeleteMember(Vireo::TNScript::Key key) const;

private:
    Vireo::TNScript::Key& m_scriptKey;
    bool m_allowManage;
};
