#pragma once

#include "Plinth/Error.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <utility>

class EditWorkspaceModel;
class IScriptView;
class NativeScript;
class NSWindow;
class DSFileUser;
class TNDocWindow;
class ScriptingPreferencesModel;

namespace Vireo {
class TNFileUser;
class LayoutObject;
}

// The owner of the script workspace windows of every open file. In this
// program nothing opens a workspace, so the tables stay empty; the
// catalogue, save and confirmation paths run over them as they are.
class ScriptingManager {
public:
    // A workspace window: handles workspace commands (answering them),
    // shows a script's tab, closes.
    class ScriptingUI {
    public:
        virtual ~ScriptingUI() = default;
        virtual int HandleCommand(int command, const Vireo::HBAbstractKey& scriptKey) = 0;
        virtual void ActivateTab(IScriptView* view, int16_t tab) = 0;
        virtual void Close() = 0;
        // The script a single-script window shows.
        virtual Vireo::HBAbstractKey GetScriptKey() const { return {}; }
    };
    // A workspace's model: its edit model and the script it is to show.
    class ScriptingModel {
    public:
        explicit ScriptingModel(DSFileUser& file);
        virtual ~ScriptingModel();
        EditWorkspaceModel& GetEditModel() const { return *m_edit; }
        // The script of a single-step workspace.
        virtual NativeScript* GetScript() const { return nullptr; }
        Vireo::HBAbstractKey scriptKey;

    private:
        std::unique_ptr<EditWorkspaceModel> m_edit;
    };
    struct IWindowModel {
        ScriptingUI* window = nullptr;
    };
    // While the debugger commits a script of its call stack, the change it
    // reports is the workspace's own.
    class DebuggerUpdatingScript {
    public:
        explicit DebuggerUpdatingScript(const Vireo::HBAbstractKey& script);
        ~DebuggerUpdatingScript();
        DebuggerUpdatingScript(const DebuggerUpdatingScript&) = delete;
        DebuggerUpdatingScript& operator=(const DebuggerUpdatingScript&) = delete;

    private:
        Vireo::HBAbstractKey m_previous;
    };

    // Workspace commands.
    enum Command : int { kRefresh = 0, kScriptDeleted = 3, kRenamedOrCanClose = 5, kDirtyChanged = 6,
        kClosingWorkspace = 9 };
    static constexpr int16_t kConfirmSaveScripts = 3298;

    static ScriptingManager& TheManager();

    ScriptingManager();
    virtual ~ScriptingManager();
    ScriptingManager(const ScriptingManager&) = delete;
    ScriptingManager& operator=(const ScriptingManager&) = delete;

    void LaunchWorkspace(DSFileUser& file) { (void)file; }
    bool LaunchModalWorkspace(DSFileUser& file, const Vireo::HBAbstractKey& script, int type, bool flag);
    bool LaunchButtonWorkspace(TNDocWindow& window, const Vireo::LayoutObject& object);
    bool LaunchCustomMenusWorkspace(TNDocWindow& window, const void* step, const void* items);

    void ActivateTabForView(IScriptView* view, const DSFileUser& file, int16_t tab);
    void DestroyWorkspace(const DSFileUser& file);
    void RemoveFromWindowList(const ScriptingUI* window);
    Vireo::Error SaveAllWindows(const DSFileUser& file, bool saveAll, bool flag);
    void RevertAllWindows(const DSFileUser& file);
    // Asks to save or discard unsaved scripts of every file before a
    // script runs; 1 when the user cancels.
    Vireo::Error OkToPerformScript();
    Vireo::Error CloseAllWindows(const DSFileUser& file);
    void SendWorkspaceNotification(const DSFileUser& file, int command, const Vireo::HBAbstractKey& scriptKey);
    void OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
        const Vireo::HBAbstractKey& member);

    // What a launcher does once it has opened a file's workspace window:
    // the manager owns both from then on. Nothing in this program opens one.
    void AddWorkspace(const DSFileUser& file, ScriptingUI* window, ScriptingModel* model, NSWindow* native);
    // A window of one script view of the file, owned by the manager.
    void AddScriptViewWindow(IScriptView* view, const DSFileUser& file, ScriptingUI* window, NSWindow* native);

    ScriptingPreferencesModel& GetPreferences() const { return *m_preferences; }
    const Vireo::HBAbstractKey& GetUpdatingScriptKey() const { return m_updatingScriptKey; }
    void SetUpdatingScriptKey(const Vireo::HBAbstractKey& key) { m_updatingScriptKey = key; }

private:
    ScriptingModel* ModelOf(const DSFileUser& file) const;
    EditWorkspaceModel* EditModelOf(const DSFileUser& file) const;
    ScriptingUI* WorkspaceOf(const DSFileUser& file) const;
    void Register(ScriptingUI* window, NSWindow* native);
    void Forget(ScriptingUI* window, const DSFileUser& file);

    std::map<const DSFileUser*, ScriptingUI*> m_workspaceUIs;
    std::map<const DSFileUser*, ScriptingModel*> m_workspaceModels;
    std::map<IScriptView*, std::pair<ScriptingUI*, const DSFileUser*>> m_scriptViewWindows;
    std::map<ScriptingUI*, NSWindow*> m_uiWindows;
    std::list<std::unique_ptr<IWindowModel>> m_windowList;
    ScriptingModel* m_singleStepModel = nullptr;
    ScriptingUI* m_singleStepWindow = nullptr;
    Vireo::HBAbstractKey m_updatingScriptKey;
    std::unique_ptr<ScriptingPreferencesModel> m_preferences;
};
