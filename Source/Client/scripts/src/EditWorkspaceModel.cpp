/*
 * Looks after the open script views of one file: it counts and saves unsaved scripts, reverts
 * them, and refreshes the views when the catalog changes. SaveAll asks the user and then passes
 * the work to SaveAllScripts or RevertAllScripts. CatalogChanged updates the affected scripts and
 * then reloads the step lists. They all walk m_views, which maps script keys to views and may hold
 * entries without a view or script, hence the repeated null tests.
 */
#include "scripts/EditWorkspaceModel.h"

#include "DesignSurface/DSFileUser.h"
#include "calc/IError.h"
#include "dialogs/TNError.h"
#include "scripts/NativeScript.h"
#include "scripts/ScriptView.h"
#include "scripts/ScriptingManager.h"

#include <algorithm>
#include <string>
#include "Stratum/DBError.h"

namespace {

constexpr short kSave = 1;
constexpr short kDiscard = 3;

}

// Searches by view pointer, not by key, and erases only the map entry; the view itself is not
// deleted here.
void EditWorkspaceModel::RemoveScriptView(const ScriptView* view)
{
    std::erase_if(m_views, [view](const auto& entry) { return entry.second == view; });
}

void EditWorkspaceModel::ScriptWindowClosed(IScriptView* view, int)
{
    RemoveScriptView(dynamic_cast<ScriptView*>(view));
}

// A button needs global access to the file whatever the key. Otherwise the script's own access
// value can be enough, and a key without a script falls back to global access.
bool EditWorkspaceModel::HasAccess(Vireo::TNScript::Key key, bool forButton) const
{
    if (forButton)
        return m_file.HasGlobalAccess();
    auto script = m_file.GetScriptCatalog().GetScript(key);
    return (script && script->GetScriptAccess() == 3) || m_file.HasGlobalAccess();
}

unsigned EditWorkspaceModel::ScriptsToSave() const
{
    unsigned n = 0;
    for (const auto& [key, view] : m_views)
        if (view && view->GetScript() && view->GetScript()->IsDirty())
            ++n;
    return n;
}

bool EditWorkspaceModel::CanWrite() const
{
    return !m_file.HasStateFlag(Vireo::TNFileUser::kStateDisconnected);
}

// Returns no error when nothing is dirty, and asks nothing then. Saving returns the error code of
// the first failure, and an answer other than save or discard returns kCancelled, so the caller
// can tell that the changes are still pending.
Vireo::Error EditWorkspaceModel::SaveAll(bool closing, IScriptView* except)
{
    unsigned dirty = 0;
    for (const auto& [key, view] : m_views)
        if (view && view != except && view->GetScript() && view->GetScript()->IsDirty())
            ++dirty;
    if (dirty == 0)
        return {};
    // Sets the number of dirty scripts and the file name for the alerts, so it must come before
    // either of them is shown.
    TNError::ErrorParamText(Vireo::unistring::FromUTF8(std::to_string(dirty)), m_file.GetName());
    if (!CanWrite()) {
        TNError::DisplayAlert(TNError(kChangesCannotBeSaved));
        RevertAllScripts(nullptr);
        return {};
    }
    switch (TNError::ConfirmAlert(TNError(closing ? kConfirmSaveAllBeforeClose : kConfirmSaveAll))) {
    case kSave:
        if (std::unique_ptr<IError> failed = SaveAllScripts(except))
            return Vireo::Error(failed->GetErrorCode());
        return {};
    case kDiscard:
        RevertAllScripts(except);
        return {};
    default:
        return Vireo::Error(Vireo::DBErr::kCancelled);
    }
}

// Stops at the first script that fails and returns its error; scripts saved before it stay saved,
// and later ones are not tried. Null means that all went well.
std::unique_ptr<IError> EditWorkspaceModel::SaveAllScripts(IScriptView* except)
{
    for (const auto& [key, view] : m_views) {
        // A script without changes is not open: there is nothing to commit.
        if (!view || view == except || !view->GetScript() || !view->GetScript()->IsDirty())
            continue;
        std::unique_ptr<IError> result = view->GetScript()->Save();
        if (!result->OK())
            return result;
    }
    return nullptr;
}

void EditWorkspaceModel::RevertAllScripts(IScriptView* except)
{
    for (const auto& [key, view] : m_views)
        if (view && view != except && view->GetScript())
            view->GetScript()->Revert(false);
}

// KNull stands for a change to every script; other keys update only the view opened for that
// script.
void EditWorkspaceModel::CatalogChanged(const Vireo::HBAbstractKey& key)
{
    const bool everyScript = key == Vireo::KNull;
    const uint64_t member = everyScript ? 0 : key.GetSerialKeyValue();
    for (const auto& [viewKey, view] : m_views) {
        if (!everyScript && !m_file.GetScriptCatalog().GetScript(Vireo::TNScript::Key(member)))
            continue;
        if (!view || !view->GetScript())
            continue;
        if (everyScript) {
            view->GetScript()->UpdateScript();
            continue;
        }
        if (viewKey != member)
            continue;
        // The view's own commit and the debugger's writes keep the history.
        const Vireo::HBAbstractKey& updating = ScriptingManager::TheManager().GetUpdatingScriptKey();
        // KUnknown is ruled out first, so its serial value is never compared with the changed
        // script's.
        const bool ownChange = updating != Vireo::KUnknown && updating.GetSerialKeyValue() == member;
        // Other changes clear the command history, whose commands were recorded against the script
        // as it was before.
        if (!ownChange && !view->GetCommandManager().GetCommitting())
            view->GetCommandManager().Clear(true);
        view->GetScript()->UpdateScript();
        break;
    }
    UpdateCatalogTreeNodeWithScriptViews(true);
}

void EditWorkspaceModel::UpdateCatalogTreeNodeWithScriptViews(bool reload)
{
    if (!reload)
        return;
    for (const auto& [key, view] : m_views)
        if (view && view->GetScript())
            view->GetScript()->ReloadStepList();
}
