/*
 * Backs the script picker's tree: renaming folders, preparing deletions and filling a new script
 * with starting steps. DefaultSteps turns the state of a window into steps that would bring it
 * back, using text helpers for the find requests and the sort order. Changes to folders go through
 * GetEditableTree, which refuses a tree over another file's scripts.
 */
#include "scripts/ScriptPickerModel.h"

#include "framework/ShellGlobals.h"
#include "DesignSurface/DSFileUser.h"
#include "dialogs/TNError.h"
#include "schema/ScriptCatalogTree.h"
#include "scripts/CEditGroupDlog.h"
#include "Stratum/DBField.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableAliasCatalog.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/ScriptStepList.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TNWindowModel.h"

#include <string>

namespace {

using Vireo::ScriptRuntimeBase;
using Vireo::TNScriptStep;

constexpr int16_t kNoAccess = 9, kCancelled = 1;
constexpr int16_t kDeleteScripts = 596, kDeleteWithFolders = 597;
constexpr int16_t kFullAccess = 3;
constexpr int16_t kStepEnterBrowseMode = 55;
constexpr uint16_t kNamedLayout = 5;
// The step takes its stored requests or sort order as they stand.
constexpr uint32_t kRestoreSettings = 0x2000000;

// A failed lookup is not reported.
std::string FieldName(DSFileUser& file, uint64_t table, uint64_t field)
{
    Vireo::unistring name;
    (void)Vireo::DBField(file, table, Vireo::HBAbstractKey::Serial(field)).GetName(name);
    return name.ToUTF8();
}

// The requests as a Perform Find step keeps them: a line each, "!" before
// an omit request, criteria "Field=text" joined by ';'.
Vireo::unistring RequestsText(DSFileUser& file, uint64_t table, const Vireo::DBRequestCursor& requests)
{
    std::string text;
    // A request for Name "Ann" and City "Rome", then an omit request for State "NY", gives
    // "Name=Ann;City=Rome", a line break and "!State=NY".
    for (const Vireo::DBFindRequest& request : requests.GetRequests()) {
        if (!text.empty())
            text += '\n';
        if (request.omit)
            text += '!';
        bool first = true;
        for (const Vireo::DBFindRequest::Criterion& criterion : request.criteria) {
            // Only criteria with occurrence 0 are written. The first flag is cleared only after
            // one is written, so a skipped criterion leaves no stray ';'.
            if (criterion.occurrence)
                continue;
            text += (first ? "" : ";") + FieldName(file, table, criterion.field) + "=" + criterion.text.ToUTF8();
            first = false;
        }
    }
    return Vireo::unistring::FromUTF8(text);
}

// A sort order as a Sort Records step keeps it: "Field" or "Field
// descending", a related occurrence's field as "Occurrence::Field", joined
// by ';'.
Vireo::unistring SortText(DSFileUser& file, uint64_t table, const Vireo::DBSortSpec& order)
{
    std::string text;
    // City descending followed by Date from the occurrence Orders gives "City
    // descending;Orders::Date".
    for (const Vireo::DBSortSpec::Entry& entry : order.GetEntries()) {
        // A related field belongs to the table behind its alias, so its name has to be looked up
        // there and not in the window's table.
        const std::string name = entry.alias
            ? Vireo::DBTableAliasCatalog(file).GetName(entry.alias).ToUTF8() + "::"
                + FieldName(file, file.GetSchema().GetAliasTable(entry.alias), entry.field)
            : FieldName(file, table, entry.field);
        text += (text.empty() ? "" : ";") + name + (entry.order == Vireo::DBSortSpec::kDescending ? " descending" : "");
    }
    return Vireo::unistring::FromUTF8(text);
}

// Builds the steps in the order they have to run: browse mode, the layout, the found set and last
// the sort, which orders the records that were found.
std::vector<TNScriptStep> DefaultSteps(DSFileUser& file, Vireo::TNWindowModel& window)
{
    std::vector<TNScriptStep> steps;
    steps.emplace_back(kStepEnterBrowseMode);
    TNScriptStep layout(ScriptRuntimeBase::kStepGoToLayout);
    // If the layout can't be found, the step is still added, without a target.
    if (auto shown = file.GetLayoutCatalog().GetLayout(window.GetLayoutKey()))
        layout.SetTextData(TNScriptStep::kTarget, shown->GetName());
    layout.option = kNamedLayout;
    layout.SetStateFlag(1, true);
    steps.push_back(std::move(layout));
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
    // Without an engine row set the table is 0 and no sort step is added below.
    const uint64_t table = rows ? rows->GetProxy().GetTable() : 0;
    const Vireo::DBRequestCursor& requests = window.GetDataEntryModel().GetFindRequests();
    // A first request without criteria means there is no find to repeat, so the step shows all
    // records instead.
    if (requests.GetRequestCount() > 0 && !requests.GetRequests().front().criteria.empty()) {
        TNScriptStep find(ScriptRuntimeBase::kStepPerformFind);
        find.SetTextData(TNScriptStep::kRequests, RequestsText(file, table, requests));
        find.optionBits |= kRestoreSettings;
        steps.push_back(std::move(find));
    } else {
        steps.emplace_back(ScriptRuntimeBase::kStepShowAllRecords);
    }
    if (rows && rows->GetDBRowSet().IsSorted()) {
        TNScriptStep sort(ScriptRuntimeBase::kStepSortRecords);
        sort.SetTextData(TNScriptStep::kSortOrder, SortText(file, table, rows->GetDBRowSet().GetSortSpec()));
        // The script sorts by the stored order at once, without asking the user.
        sort.optionBits |= kRestoreSettings | TNScriptStep::kWithoutDialog;
        steps.push_back(std::move(sort));
    }
    return steps;
}

}

ScriptPickerModel::ScriptPickerModel(DSFileUser& file, Vireo::TNScript::Key& scriptKey, bool allowManage)
    : ManageFoldersModel(file), m_scriptKey(scriptKey), m_allowManage(allowManage)
{
    NewTree(std::make_unique<ScriptCatalogTree>(file));
}

ScriptCatalogTree* ScriptPickerModel::GetEditableTree() const
{
    auto* tree = dynamic_cast<ScriptCatalogTree*>(GetTree());
    // The tree may show another file's catalogue in the extended picker; comparing catalogues
    // keeps edits to this file's own scripts.
    return tree && tree->GetCatalog() == &GetFile().GetScriptCatalog() ? tree : nullptr;
}

bool ScriptPickerModel::IsFolder(size_t row) const
{
    const CatalogTree::Node* node = GetTree() ? GetTree()->GetNode(row) : nullptr;
    // A row outside the tree, or no tree at all, is no folder.
    return node && node->type == CatalogTree::kFolder;
}

bool ScriptPickerModel::EditScript(Vireo::TNScript::Key key, bool asNew)
{
    auto script = GetFile().GetScriptCatalog().GetScript(key);
    if (!script || script->GetScriptAccess() != kFullAccess) {
        TNError::HandleError(TNError(Vireo::Error(kNoAccess)));
        return false;
    }
    // Hook: the script workspace window opens here at the script (as new
    // when asNew) once the application has one.
    (void)asNew;
    return false;
}

// A row that is not an editable folder returns success with nothing done. A cancel comes back as
// kCancelled, so the caller can tell it from a rename.
Vireo::Error ScriptPickerModel::EditGroup(size_t row)
{
    ScriptCatalogTree* tree = GetEditableTree();
    const CatalogTree::Node* node = tree ? tree->GetNode(row) : nullptr;
    if (!node || node->type != CatalogTree::kFolder)
        return {};
    Vireo::unistring name = node->name;
    CEditGroupDlog dialog(GetFile(), name);
    Vireo::Error result(kCancelled);
    if (dialog.DoModal() == 1)
        result = name == kUStr_Hypen ? Vireo::Error() : tree->RenameFolder(row, name);
    // A cancel is the user's own choice and is not shown as an error.
    if (result.Code() != kCancelled)
        TNError::HandleError(TNError(result));
    return result;
}

// Adds steps that recreate the default window's state to the script, then commits it and saves the
// file. Returns true only if both succeed.
bool ScriptPickerModel::CreateDefaultScriptSteps(Vireo::TNScript::Key key)
{
    DSFileUser& file = GetFile();
    auto script = file.GetScriptCatalog().GetScript(key);
    if (!script)
        return false;
    // Open returns an error, so a true value here means the script could not be opened.
    if (!script->IsOpen() && script->Open(false, false))
        return false;
    if (Vireo::TNWindowModel* window = file.GetDefaultWindow()) {
        auto list = script->GetStepList();
        // Works on a copy of the list, so steps already in the script stay in front of the new
        // ones.
        std::vector<TNScriptStep> steps = list->Steps();
        for (TNScriptStep& step : DefaultSteps(file, *window))
            steps.push_back(std::move(step));
        list->SetSteps(std::move(steps));
    }
    Vireo::Error e = script->Commit();
    // The solution is saved only once the script's own commit has worked.
    if (!e)
        e = file.SaveSolution();
    TNError::HandleError(TNError(e));
    return !e;
}

int ScriptPickerModel::GetDeleteErrorString(bool hasFolder) const
{
    return hasFolder ? kDeleteWithFolders : kDeleteScripts;
}

bool ScriptPickerModel::DoPrepareDelete(const std::vector<size_t>& rows, size_t& count) const
{
    auto* tree = dynamic_cast<ScriptCatalogTree*>(GetTree());
    // Reset first, so that a tree of another kind leaves the caller with a count of 0.
    count = 0;
    return tree && tree->PrepareDelete(rows, count);
}

// Tests whether a script can be deleted by opening it and letting it go again. The error from Open
// is the reason it can't be.
Vireo::Error ScriptPickerModel::CanDeleteMember(Vireo::TNScript::Key key) const
{
    auto script = GetFile().GetScriptCatalog().GetScript(key);
    // A script that no longer exists has nothing to stand in the way.
    if (!script)
        return {};
    // Returns before the trial, because the Abort below would end an open that belongs to someone
    // else.
    if (script->IsOpen())
        return {};
    Vireo::Error e = script->Open(false, false);
    // Only an open made here is given up; after a failed one there is nothing to abort.
    if (!e)
        script->Abort();
    return e;
}
