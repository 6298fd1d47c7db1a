/*
 * Keeps the script windows and edit models of the open files in tables, and drives saving,
 * reverting, refreshing and closing through them. Files are keyed by address, so a file's entries
 * must be removed before its DSFileUser goes away. AddWorkspace and AddScriptViewWindow fill the
 * tables; DestroyWorkspace empties them for one file, with Forget deleting each window. Catalog
 * changes reach the edit model before the windows, so that a refresh shows current data.
 * OkToPerformScript gathers the unsaved scripts of the whole session into one question.
 */
#include "scripts/ScriptingManager.h"

#include "DesignSurface/DSFileUser.h"
#include "scripts/TNScriptingPreferencesModel.h"
#include "calc/IError.h"
#include "dialogs/TNError.h"
#include "scripts/EditWorkspaceModel.h"
#include "scripts/NativeScript.h"
#include "scripts/ScriptView.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TNSession.h"

#include <string>
#include <vector>
#include "Stratum/DBError.h"

namespace {

constexpr int16_t kSave = 1;
constexpr int16_t kDiscard = 3;

bool IsWorkspaceCatalog(const Vireo::HBAbstractKey& catalog)
{
    return catalog.StartsWith(Vireo::KScriptDefs) || catalog.StartsWith(Vireo::KLayoutDefs)
        || catalog.StartsWith(Vireo::KMenuDefs);
}

}

ScriptingManager& ScriptingManager::TheManager()
{
    // Built on the first call, which is also when the preferences are loaded.
    static ScriptingManager manager;
    return manager;
}

ScriptingManager::ScriptingModel::ScriptingModel(DSFileUser& file)
    : m_edit(std::make_unique<EditWorkspaceModel>(file))
{
}

// Defined here, where EditWorkspaceModel is a complete type, because unique_ptr needs that to
// delete it.
ScriptingManager::ScriptingModel::~ScriptingModel() = default;

// Marks a script as being updated for as long as the guard lives, then puts the former key back.
// Guards nest: with A set, a guard for B restores A when it ends.
ScriptingManager::DebuggerUpdatingScript::DebuggerUpdatingScript(const Vireo::HBAbstractKey& script)
    : m_previous(TheManager().GetUpdatingScriptKey())
{
    TheManager().SetUpdatingScriptKey(script);
}

ScriptingManager::DebuggerUpdatingScript::~DebuggerUpdatingScript()
{
    TheManager().SetUpdatingScriptKey(m_previous);
}

ScriptingManager::ScriptingManager() : m_preferences(std::make_unique<TNScriptingPreferencesModel>())
{
    m_preferences->Load();
}

// The window and model objects the tables name are not deleted here: at
// program exit their files are gone.
ScriptingManager::~ScriptingManager() = default;

// A window without a native one is listed but gets no m_uiWindows entry; Forget then skips the
// disconnect.
void ScriptingManager::Register(ScriptingUI* window, NSWindow* native)
{
    if (native)
        m_uiWindows[window] = native;
    auto entry = std::make_unique<IWindowModel>();
    entry->window = window;
    m_windowList.push_back(std::move(entry));
}

// Takes over window and model: DestroyWorkspace deletes both, so they must come from new.
void ScriptingManager::AddWorkspace(const DSFileUser& file, ScriptingUI* window, ScriptingModel* model,
    NSWindow* native)
{
    m_workspaceUIs[&file] = window;
    m_workspaceModels[&file] = model;
    Register(window, native);
}

void ScriptingManager::AddScriptViewWindow(IScriptView* view, const DSFileUser& file, ScriptingUI* window,
    NSWindow* native)
{
    m_scriptViewWindows[view] = { window, &file };
    Register(window, native);
}

bool ScriptingManager::LaunchModalWorkspace(DSFileUser&, const Vireo::HBAbstractKey&, int, bool) { return false; }

bool ScriptingManager::LaunchButtonWorkspace(TNDocWindow&, const Vireo::LayoutObject&) { return false; }

bool ScriptingManager::LaunchCustomMenusWorkspace(TNDocWindow&, const void*, const void*) { return false; }

ScriptingManager::ScriptingModel* ScriptingManager::ModelOf(const DSFileUser& file) const
{
    auto it = m_workspaceModels.find(&file);
    return it == m_workspaceModels.end() ? nullptr : it->second;
}

EditWorkspaceModel* ScriptingManager::EditModelOf(const DSFileUser& file) const
{
    ScriptingModel* model = ModelOf(file);
    return model ? &model->GetEditModel() : nullptr;
}

ScriptingManager::ScriptingUI* ScriptingManager::WorkspaceOf(const DSFileUser& file) const
{
    auto it = m_workspaceUIs.find(&file);
    return it == m_workspaceUIs.end() ? nullptr : it->second;
}

// A view with a window of its own is served there; the file's workspace is the fallback, and with
// neither nothing happens.
void ScriptingManager::ActivateTabForView(IScriptView* view, const DSFileUser& file, int16_t tab)
{
    if (auto it = m_scriptViewWindows.find(view); it != m_scriptViewWindows.end()) {
        it->second.first->ActivateTab(view, tab);
        return;
    }
    if (ScriptingUI* workspace = WorkspaceOf(file))
        workspace->ActivateTab(view, tab);
}

// Deletes the window, so callers first take it out of the table they found it in and must not use
// it afterwards.
void ScriptingManager::Forget(ScriptingUI* window, const DSFileUser& file)
{
    if (auto it = m_uiWindows.find(window); it != m_uiWindows.end()) {
        const_cast<DSFileUser&>(file).DisconnectFromDialogWindow(it->second);
        m_uiWindows.erase(it);
    }
    window->Close();
    RemoveFromWindowList(window);
    delete window;
}

// Script windows go first, then the workspace window, and the edit model last, so it outlives
// them. Each window's entry is erased before Forget, so code reached from Close no longer finds it
// in that table.
void ScriptingManager::DestroyWorkspace(const DSFileUser& file)
{
    for (auto it = m_scriptViewWindows.begin(); it != m_scriptViewWindows.end();) {
        if (it->second.second != &file) {
            ++it;
            continue;
        }
        ScriptingUI* window = it->second.first;
        it = m_scriptViewWindows.erase(it);
        Forget(window, file);
    }
    if (auto it = m_workspaceUIs.find(&file); it != m_workspaceUIs.end()) {
        ScriptingUI* window = it->second;
        m_workspaceUIs.erase(it);
        Forget(window, file);
    }
    if (auto it = m_workspaceModels.find(&file); it != m_workspaceModels.end()) {
        delete it->second;
        m_workspaceModels.erase(it);
    }
}

void ScriptingManager::RemoveFromWindowList(const ScriptingUI* window)
{
    for (auto it = m_windowList.begin(); it != m_windowList.end(); ++it)
        if ((*it)->window == window) {
            m_windowList.erase(it);
            return;
        }
}

// With saveAll the model saves everything and receives flag; otherwise just its scripts are saved
// and flag is unused. A file without a model has nothing to save and succeeds.
Vireo::Error ScriptingManager::SaveAllWindows(const DSFileUser& file, bool saveAll, bool flag)
{
    EditWorkspaceModel* model = EditModelOf(file);
    if (!model)
        return {};
    if (saveAll)
        return model->SaveAll(flag, nullptr);
    if (std::unique_ptr<IError> failed = model->SaveAllScripts(nullptr); failed && !failed->OK())
        return Vireo::Error(failed->GetErrorCode());
    return {};
}

void ScriptingManager::RevertAllWindows(const DSFileUser& file)
{
    if (EditWorkspaceModel* model = EditModelOf(file))
        model->RevertAllScripts(nullptr);
}

Vireo::Error ScriptingManager::OkToPerformScript()
{
    if (m_workspaceModels.empty())
        return {};
    std::vector<Vireo::DBFileUserPtr> open;
    // Any file with a model will do to reach the session, whose list of open files is then
    // searched.
    m_workspaceModels.begin()->first->GetSession().GetFileUserListCopy(open);
    std::vector<const DSFileUser*> files;
    for (const Vireo::DBFileUserPtr& file : open)
        if (const auto* app = dynamic_cast<const DSFileUser*>(file.get()))
            files.push_back(app);
    unsigned total = 0;
    const DSFileUser* first = nullptr;
    for (const DSFileUser* file : files) {
        EditWorkspaceModel* model = EditModelOf(*file);
        const unsigned count = model ? model->ScriptsToSave() : 0;
        if (count == 0)
            continue;
        // Two files with 2 and 3 unsaved scripts give one question that shows 5 and the name of
        // the first of them.
        total += count;
        if (!first)
            first = file;
    }
    if (!first)
        return {};
    TNError::ErrorParamText(Vireo::unistring::FromASCII(std::to_string(total)), first->GetName());
    const short answer = TNError::ConfirmAlert(TNError(kConfirmSaveScripts));
    // An answer other than save or discard cancels, before a script has been saved or reverted.
    if (answer != kSave && answer != kDiscard)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    for (const DSFileUser* file : files) {
        if (answer == kDiscard) {
            RevertAllWindows(*file);
            continue;
        }
        // The first failed save ends the loop; files handled before it stay saved.
        if (Vireo::Error e = SaveAllWindows(*file, false, false))
            return e;
    }
    return {};
}

Vireo::Error ScriptingManager::CloseAllWindows(const DSFileUser& file)
{
    if (!ModelOf(file))
        return {};
    SendWorkspaceNotification(file, kClosingWorkspace, Vireo::KUnknown);
    // A failed save returns its error and leaves the windows and the model in place, so no edits
    // are lost.
    Vireo::Error e = SaveAllWindows(file, true, true);
    if (!e)
        DestroyWorkspace(file);
    return e;
}

void ScriptingManager::SendWorkspaceNotification(const DSFileUser& file, int command,
    const Vireo::HBAbstractKey& scriptKey)
{
    if (ScriptingUI* workspace = WorkspaceOf(file)) {
        // KUnknown means no particular script, so the model keeps the key it had.
        if (scriptKey != Vireo::KUnknown)
            if (ScriptingModel* model = ModelOf(file))
                model->scriptKey = scriptKey;
        workspace->HandleCommand(command, scriptKey);
    }
    const Vireo::unistring text = scriptKey.InternalKeyToText();
    for (const auto& [view, entry] : m_scriptViewWindows)
        if (entry.second == &file && entry.first->GetScriptKey().InternalKeyToText() == text)
            entry.first->HandleCommand(command, scriptKey);
}

void ScriptingManager::OnCatalogChange(const Vireo::TNFileUser& tnFile, const Vireo::HBAbstractKey& catalog,
    const Vireo::HBAbstractKey& member)
{
    if (!IsWorkspaceCatalog(catalog))
        return;
    const auto* file = dynamic_cast<const DSFileUser*>(&tnFile);
    if (!file)
        return;
    ScriptingModel* model = ModelOf(*file);
    if (ScriptingUI* workspace = WorkspaceOf(*file); workspace && model) {
        model->scriptKey = member;
        model->GetEditModel().CatalogChanged(member);
        workspace->HandleCommand(kRefresh, member);
    }
    for (auto it = m_scriptViewWindows.begin(); it != m_scriptViewWindows.end();) {
        // The pair is copied, so window is still usable after its table entry is erased below.
        auto [window, owner] = it->second;
        if (owner != file) {
            ++it;
            continue;
        }
        const Vireo::HBAbstractKey key = window->GetScriptKey();
        if (!const_cast<DSFileUser*>(file)->GetScriptCatalog().GetScript(uint32_t(key.GetSerialKeyValue()))) {
            // The script is gone, so its window closes. The window's answer and the view go to the
            // model while the table entry still exists; the entry is then erased, and Forget
            // deletes the window last.
            const int answer = window->HandleCommand(kScriptDeleted, key);
            if (model)
                model->GetEditModel().ScriptWindowClosed(it->first, answer);
            it = m_scriptViewWindows.erase(it);
            Forget(window, *file);
            continue;
        }
        if (model)
            model->GetEditModel().CatalogChanged(member);
        window->HandleCommand(kRefresh, member);
        ++it;
    }
    // The single-step window is refreshed whichever file changed, and its script is updated first
    // so that the refresh shows the new state.
    if (m_singleStepModel && m_singleStepWindow) {
        if (NativeScript* script = m_singleStepModel->GetScript())
            script->UpdateScript();
        m_singleStepWindow->HandleCommand(kRefresh, member);
    }
}
