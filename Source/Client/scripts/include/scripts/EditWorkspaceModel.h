#pragma once

#include "Plinth/Error.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/TNScript.h"

#include <memory>
#include <utility>
#include <vector>

class IError;
class IScriptView;
class ScriptView;
class DSFileUser;

// The scripts of one file open in the workspace: their views, who may edit
// them, and saving or reverting them together.
class EditWorkspaceModel {
public:
    static constexpr int16_t kConfirmSaveAll = 3298, kConfirmSaveAllBeforeClose = 3360, kChangesCannotBeSaved = 3299;

    explicit EditWorkspaceModel(DSFileUser& file) : m_file(file) {}

    DSFileUser& GetFile() const { return m_file; }
    // Views of open scripts in the order they opened; a view may be null.
    void AddScriptView(Vireo::TNScript::Key key, ScriptView* view) { m_views.emplace_back(key, view); }
    void RemoveScriptView(const ScriptView* view);
    // The window of a single script view closed because its script is
    // gone; answer is the window's answer to the close.
    void ScriptWindowClosed(IScriptView* view, int answer);

    // A button's step needs modifiable layouts; a script access 3 to it or
    // an account with full access.
    bool HasAccess(Vireo::TNScript::Key key, bool forButton) const;
    // Asks to save or discard the changed scripts of the views but except
    // (3360 before closing, else 3298); 1 when the user cancels. A file that
    // can no longer be written has its changes discarded after 3299 says so.
    Vireo::Error SaveAll(bool closing, IScriptView* except);
    // The error of the first save that failed, or null.
    std::unique_ptr<IError> SaveAllScripts(IScriptView* except);
    void RevertAllScripts(IScriptView* except);
    unsigned ScriptsToSave() const;
    // The catalog reports a change of a script (the null key: of all).
    void CatalogChanged(const Vireo::HBAbstractKey& key);
    void UpdateCatalogTreeNodeWithScriptViews(bool reload);

private:
    // The file can still take what is saved.
    bool CanWrite() const;

    DSFileUser& m_file;
    std::vector<std::pair<Vireo::TNScript::Key, ScriptView*>> m_views;
};
