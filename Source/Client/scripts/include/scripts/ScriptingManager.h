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
class NSWindow;
class TNAppFileUser;
class TNDocWindow;
class TNScriptingPreferencesModel;

namespace Vireo {
class TNFileUser;
class LayoutObject;
}

// The owner of the script workspace windows of every open file. In this
// program nothing opens a workspace, so the tables stay empty; the
// catalogue, save and confirmation paths run over them as they are.
class ScriptingManager {
public:
    // A workspace window: handles workspace commands, shows a script's tab.
    class ScriptingUI {
    public:
        virtual ~ScriptingUI() = default;
        virtual void HandleCommand(int command, const Vireo::HBAbstractKey& scriptKey) = 0;
        virtual void ActivateTab(IScriptView* view, int16_t tab) = 0;
        virtual void Close() = 0;
        // The script a single-script window shows.
        virtual Vireo::HBAbstractKey GetScriptKey() const { return {}; }
    };
    // A workspace's model: its edit model and the script it shows.
    class ScriptingModel {
    public:
        virtual ~ScriptingModel() = default;
        virtual EditWorkspaceModel* GetEditModel() const = 0;
        virtual int ScriptsToSave() const = 0;
        virtual Vireo::Error SaveAll(bool flag) = 0;
        virtual Vireo::Error SaveAllScripts() = 0;
        virtual void RevertAllScripts() = 0;
        virtual void CatalogChanged(const Vireo::HBAbstractKey& member) = 0;
        // A single-script window of the view closed because its script is gone.
        virtual void ScriptViewClosed(IScriptView* view) { (void)view; }
        Vireo::HBAbstractKey scriptKey;
    };
    struct IWindowModel {
        ScriptingUI* window = nullptr;
    };
    // A workspace's view of one open script.


    // Workspace commands.
    enum Command : int { kRefresh = 0, kScriptDeleted = 3, kRenamedOrCanClose = 5, kDirtyChanged = 6,
        kClosingWorkspace = 9 };
    static constexpr int16_t kConfirmSaveScripts = 3298;

    static ScriptingManager& TheManager();

    ScriptingManager();
    virtual ~ScriptingManager();
    ScriptingManager(const ScriptingManager&) = delete;
    ScriptingManager& operator=(const ScriptingManager&) = delete;

    void LaunchWorkspace(TNAppFileUser& file) { (void)file; }
    bool LaunchModalWorkspace(TNAppFileUser& file, const Vireo::HBAbstractKey& script, int type, bool flag);
    bool LaunchButtonWorkspace(TNDocWindow& window, const Vireo::LayoutObject& object);
    bool LaunchCustomMenusWorkspace(TNDocWindow& window, const void* step, const void* items);

    void ActivateTabForView(IScriptView* view, const TNAppFileUser& file, int16_t tab);
    void DestroyWorkspace(const TNAppFileUser& file);
    void RemoveFromWindowList(const ScriptingUI* window);
    Vireo::Error SaveAllWindows(const TNAppFileUser& file, bool saveAll, bool flag);
    void RevertAllWindows(const TNAppFileUser& file);
    // Asks to save or discard unsaved scripts of every file before a
    // script runs; 1 when the user cancels.
    Vireo::Error OkToPerformScript();
    Vireo::Error CloseAllWindows(const TNAppFileUser& file);
    void SendWorkspaceNotification(const TNAppFileUser& file, int command, const Vireo::HBAbstractKey& scriptKey);
    void OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
        const Vireo::HBAbstractKey& member);

    TNScriptingPreferencesModel& GetPreferences() const { return *m_preferences; }
    const Vireo::HBAbstractKey& GetUpdatingScriptKey() const { return m_updatingScriptKey; }
    void SetUpdatingScriptKey(const Vireo::HBAbstractKey& key) { m_updatingScriptKey = key; }

private:
    ScriptingModel* ModelOf(const TNAppFileUser& file) const;
    ScriptingUI* WorkspaceOf(const TNAppFileUser& file) const;
    void Forget(ScriptingUI* window, const TNAppFileUser& file);

    std::map<const TNAppFileUser*, ScriptingUI*> m_workspaceUIs;
    std::map<const TNAppFileUser*, ScriptingModel*> m_workspaceModels;
    std::map<IScriptView*, std::pair<ScriptingUI*, const TNAppFileUser*>> m_scriptViewWindows;
    std::map<ScriptingUI*, NSWindow*> m_uiWindows;
    std::list<std::unique_ptr<IWindowModel>> m_windowList;
    ScriptingModel* m_singleStepModel = nullptr;
    ScriptingUI* m_singleStepWindow = nullptr;
    Vireo::HBAbstractKey m_updatingScriptKey;
    std::unique_ptr<TNScriptingPreferencesModel> m_preferences;
};
