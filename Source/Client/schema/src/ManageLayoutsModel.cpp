/*
 * Carries out the commands of a file's layout management window: making layouts, setting them up,
 * renaming folders and opening layouts in windows. Setup takes one of two ways: a layout found in
 * a window is edited there, while any other is edited as a copy that replaces the catalogue's
 * layout after OK. The catalogue is the shared state, so the second way also tells the file's
 * windows to catch up.
 */
#include "schema/ManageLayoutsModel.h"

#include "schema/EditLayoutTrigger.h"
#include "schema/LayoutCatalogTree.h"
#include "schema/ManageLayoutsManager.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "DesignSurface/ScriptState.h"
#include "DesignSurface/DSFileUser.h"
#include "app/TNCustomMenusDirector.h"
#include "dialogs/TNError.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DocWindowArrangerMac.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"
#include "layoutmode/CLaySetupMdl.h"
#include "layoutmode/InspectorUI.h"
#include "layoutmode/CLayoutSetupSheet.h"
#include "layoutmode/LayoutTriggerDialogModel.h"
#include "layoutmode/LAY.h"
#include "scripts/CEditGroupDlog.h"

#include "Stratum/DBFile.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNSession.h"
#include "Plinth/CommandIds.h"

namespace {

// The inspector is out of the way while a layout is made or set up.
struct InspectorAside {
    InspectorAside() { InspectorUI::GetInstance().ShowInspector(false); }
    // Runs on every way out of the scope, early returns included.
    ~InspectorAside() { InspectorUI::GetInstance().ShowInspector(true); }
    InspectorAside(const InspectorAside&) = delete;
    InspectorAside& operator=(const InspectorAside&) = delete;
};

// The step that may make a layout while its script runs.
constexpr int16_t kNewLayoutStep = 151;
constexpr int16_t kStrings = 329, kLayoutSetupTitle = 1016;
constexpr int16_t kMenuStrings = 129, kFileDefaultMenuSet = 340, kStandardMenus = 341;
constexpr int16_t kCancelled = 1, kNotAvailable = 9, kDeferred = 3000;

bool InLayoutMode(const TNDocWindow& window) { return window.GetUserMode() == Vireo::DataEntryView::kLayoutMode; }

}

ManageLayoutsModel::ManageLayoutsModel(DSFileUser& file) : ManageFoldersModel(file)
{
    NewTree(std::make_unique<LayoutCatalogTree>(&file));
}

ManageLayoutsModel::~ManageLayoutsModel() = default;

// The cast relies on the constructor having installed a LayoutCatalogTree; passing NewTree a tree
// of another type would break it.
LayoutCatalogTree* ManageLayoutsModel::GetLayoutTree() const { return static_cast<LayoutCatalogTree*>(GetTree()); }

Vireo::TNLayoutCatalog& ManageLayoutsModel::GetLayoutCatalog() const { return GetFile().GetLayoutCatalog(); }

Vireo::unistring ManageLayoutsModel::GetFileTitle() const
{
    // The file name without its folder and last extension: "Stock.2.ext" gives "Stock.2".
    return Vireo::unistring::FromUTF8(GetFile().GetFile().GetPath().stem().string());
}

TNDocWindow* ManageLayoutsModel::GetDefaultDocWindow() const
{
    return dynamic_cast<TNDocWindow*>(GetFile().GetDefaultWindow());
}

uint32_t ManageLayoutsModel::GetCurrentLayoutKey() const
{
    TNDocWindow* window = GetDefaultDocWindow();
    return window ? window->GetLayoutKey() : 0;
}

bool ManageLayoutsModel::IsPauseActive() { return SCRIPT_IsPaused(); }

bool ManageLayoutsModel::IsModalWindowActive() const
{
    return GetDefaultDocWindow() && GetFile().GetTNSession().GetLastModalDocWnd();
}

bool ManageLayoutsModel::IsNewLayoutMenuItemAvailable() const
{
    TNDocWindow* window = GetDefaultDocWindow();
    if (!window)
        return false;
    // Counts only while the custom menu bar is the one of this window: if that bar has no layout
    // mode command, new layouts are not offered here either.
    if (TNCustomMenusDirector* director = TNCustomMenusDirector::Existing(); director
        && director->GetWindowOfCurrentMenuBar() == window && !director->IsCommandPresentInMenuBar(cmd::kLayoutMode))
        return false;
    // While a script runs, only step 151 may make a layout. The step ID can carry a minus sign, so
    // -151 passes as well as 151; with no runtime the step counts as 0 and the answer is no.
    if (SCRIPT_IsRunning()) {
        const Vireo::ScriptRuntimeBase* runtime = GetFile().GetScriptRuntime();
        const int16_t step = runtime ? runtime->GetCurrentStepID() : 0;
        if ((step < 0 ? -step : step) != kNewLayoutStep)
            return false;
    }
    return !IsPauseActive() && !IsModalWindowActive();
}

bool ManageLayoutsModel::CanCreateLayout() const
{
    TNDocWindow* window = GetDefaultDocWindow();
    // CreateNewLayout chooses its command by the same test of the window's mode, so the command
    // checked here is the one it runs.
    return window && IsNewLayoutMenuItemAvailable()
        && AppCommandEnabled(window, InLayoutMode(*window) ? cmd::kNewLayout : cmd::kNewLayoutAnyMode, Scripted::No);
}

void ManageLayoutsModel::SetShiftCount(int count) { GetLayoutCatalog().SetShiftCount(count); }

Vireo::Error ManageLayoutsModel::CreateNewLayout(bool includeInMenu)
{
    TNDocWindow* window = GetDefaultDocWindow();
    // When the menu item is not available the call does nothing and returns no error; when it is
    // available but its command is disabled, the caller gets kNotAvailable.
    if (!IsNewLayoutMenuItemAvailable() || !window)
        return {};
    const uint32_t command = InLayoutMode(*window) ? cmd::kNewLayout : cmd::kNewLayoutAnyMode;
    if (!CanCreateLayout())
        return Vireo::Error(kNotAvailable);
    // The command's own outcome is not passed on, so the count before and after tells whether a
    // layout was made. Without that test, a command that made nothing would hide an older layout.
    const size_t before = GetLayoutCatalog().Count();
    InspectorAside aside;
    AppExecuteCommand(window, command, Scripted::No, Confirm::No);
    // The new layout is the last made; it leaves the menu when asked to.
    if (GetLayoutCatalog().Count() > before && !includeInMenu)
        GetLayoutCatalog().GetOrder().SetHidden(GetLayoutCatalog().GetNextKey() - 1, true);
    SetShiftCount(0);
    return {};
}

Vireo::Error ManageLayoutsModel::CommitLayout(TNDocWindow& window)
{
    // An object still being edited has to be left first; if it reports an error, the layout is not
    // committed.
    if (Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject())
        if (Vireo::Error e = active->ExitNonDataEntry())
            return e;
    return LAY_Commit(window, Ask::Yes, StayInLayoutMode::No);
}

Vireo::Error ManageLayoutsModel::EditLayout(uint32_t key)
{
    InspectorAside aside;
    const Vireo::Error e = RunLayoutSetup(key);
    // A deferred setup is handed to the script runtime, if there is one, as a trigger with the
    // same key. The deferred code still goes back to the caller, who must not take it for a
    // finished edit.
    if (e.Code() == kDeferred)
        if (Vireo::ScriptRuntimeBase* runtime = GetFile().GetScriptRuntime())
            runtime->CaptureTriggerAction(std::make_unique<EditLayoutTrigger>(GetFile(), key), nullptr, true);
    return e;
}

// No error means the layout was stored, or that OK on the copy changed nothing. kCancelled means
// the user backed out or, for a layout in a window, that the sheet left it unmarked as changed.
Vireo::Error ManageLayoutsModel::RunLayoutSetup(uint32_t key)
{
    Vireo::TNLayoutCatalog& layouts = GetLayoutCatalog();
    if (!layouts.GetLayout(key))
        return Vireo::Error(105);
    // Pending edits in the file's windows are stored before any setup starts; a failure ends the
    // call with the catalogue's layout untouched.
    if (Vireo::Error e = GetFile().CommitAllWindows())
        return e;
    TNDocWindow* shown = LayoutCatalogTree::FindWindowShowing(GetFile(), key, true);
    if (shown) {
        if (Vireo::ActiveObjectBase* active = shown->GetDataEntryModel().GetActiveObject())
            (void)active->ExitNonDataEntry();
        // A layout already open for editing is committed first, so earlier changes are settled
        // before the sheet opens and are not taken for the sheet's own.
        if (shown->IsLayoutOpen())
            if (Vireo::Error e = CommitLayout(*shown))
                return e;
        if (Vireo::Error e = shown->OpenLayout(true))
            return e;
        LAY_SetOptions(*shown);
        // The sheet's OK marks the layout edited; Manage Layouts stores it.
        if (shown->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged))
            return LAY_Commit(*shown, Ask::No, StayInLayoutMode::Yes);
        return Vireo::Error(kCancelled);
    }
    TNDocWindow* window = GetDefaultDocWindow();
    if (!window)
        return Vireo::Error(kNotAvailable);
    // A layout no window edits: its setup runs over a copy, stored on OK.
    auto copy = Vireo::MakeRefCounted<Vireo::TNLayout>(*layouts.GetLayout(key));
    CLaySetupMdl model(*window, *copy);
    LayoutTriggerDialogModel triggers(*copy);
    CLayoutSetupSheet sheet(XGetResString(kStrings, kLayoutSetupTitle, kXCleanupDisplay), &model, window, 0, triggers);
    if (sheet.DoModal() != 1)
        return Vireo::Error(kCancelled);
    // The sheet edits triggers in their own model, so they reach the copy only here. Comparing
    // first would miss a change made to triggers alone.
    triggers.ApplyModelToLayout();
    if (copy->SameAs(*layouts.GetLayout(key)))
        return {};
    // Taken before the delete, so that a failed add or save can put the whole catalogue back.
    const Vireo::TNLayoutCatalog kept = layouts;
    // The hidden state and the order entries must be read while the layout is still in the
    // catalogue; deleting and adding it again would otherwise lose them.
    const bool hidden = layouts.IsLayoutHidden(key);
    std::vector<Vireo::TNCatalogOrder::Entry> entries = layouts.GetOrder().Entries();
    layouts.DeleteLayout(key);
    Vireo::Error e = layouts.AddLayout(copy, hidden);
    // The layout keeps its place in the order.
    layouts.GetOrder().SetEntries(std::move(entries));
    if (!e)
        e = GetFile().SaveSolution();
    if (e) {
        layouts = kept;
        return e;
    }
    // Each window refreshes its list of layouts, but only document windows on this key drop their
    // view, which was built from the old definition.
    for (Vireo::TNWindowModel* model : GetFile().GetWindows()) {
        model->NotifyLayoutListChange();
        if (auto* other = dynamic_cast<TNDocWindow*>(model); other && other->GetLayoutKey() == key) {
            LAY_ResetViewStyle(*other);
            other->MarkLayoutViewForRebuild();
        }
    }
    return {};
}

Vireo::Error ManageLayoutsModel::EditFolder(size_t row)
{
    LayoutCatalogTree* tree = GetLayoutTree();
    const CatalogTree::Node* node = tree ? tree->GetNode(row) : nullptr;
    // A missing row or one that is not a folder is passed over without an error.
    if (!node || node->type != CatalogTree::kFolder)
        return {};
    // The dialog works on this local name, so the tree stays as it is until OK leads to
    // RenameFolder.
    Vireo::unistring name = node->name;
    CEditGroupDlog dialog(GetFile(), name);
    if (dialog.DoModal() != 1)
        return Vireo::Error(kCancelled);
    return tree->RenameFolder(row, name);
}

void ManageLayoutsModel::OpenItems(const std::vector<uint32_t>& keys)
{
    TNDocWindow* main = GetDefaultDocWindow();
    for (uint32_t key : keys) {
        if (!GetLayoutCatalog().GetLayout(key))
            continue;
        // A layout already on show has its window brought up instead of getting a second one.
        if (TNDocWindow* shown = LayoutCatalogTree::FindWindowShowing(GetFile(), key, false)) {
            shown->ShowWindow();
            continue;
        }
        // Stays empty when there is no main window to cascade from; OpenWindow then gets null
        // instead of a frame.
        Vireo::XRect frame;
        if (main && main->GetWindowController()) {
            Vireo::XRect userState;
            main->GetWindowRects(frame, userState, true, false);
            const int16_t d = DocWinControllerMac::DocWindowArrangerMac().GetCascadeDelta(*main->GetWindowController());
            // All four edges move by the same amount, which keeps the size: with d = 20, top 100,
            // left 50, bottom 500, right 650 becomes 120, 70, 520, 670.
            frame = { int16_t(frame.top + d), int16_t(frame.left + d), int16_t(frame.bottom + d), int16_t(frame.right + d) };
        }
        Vireo::TNWindowModel* opened = nullptr;
        // A failure is reported for this layout alone, and the loop goes on to the next key.
        if (Vireo::DBError e
            = GetFile().GetTNSession().OpenWindow(GetFile(), key, nullptr, frame.IsEmpty() ? nullptr : &frame, 0, &opened))
            TNError::HandleError(TNError(Vireo::Error(e.Code())));
    }
}

void ManageLayoutsModel::CloseWindow()
{
    GetFile().RemoveCatalogWindow(Vireo::KLayoutDefs);
    // The manager sets this model aside instead of freeing it, so the object outlives the call
    // made from its own member.
    ManageLayoutsManager::TheManager().DestroyDialog(GetFile());
}

Vireo::unistring ManageLayoutsModel::GetAssociatedTableName(uint32_t key) const
{
    auto layout = GetLayoutCatalog().GetLayout(key);
    return layout ? layout->GetTableAliasKey() : Vireo::unistring();
}

Vireo::unistring ManageLayoutsModel::GetMenuSetName(uint32_t key) const
{
    auto layout = GetLayoutCatalog().GetLayout(key);
    if (!layout)
        return {};
    // Key 0 and the standard set have fixed names and are not looked up in the catalogue; a key
    // that the catalogue does not know gives an empty name.
    const uint32_t set = layout->GetMenuSetKey();
    if (set == 0)
        return XGetResString(kMenuStrings, kFileDefaultMenuSet);
    if (set == Vireo::KStandardMenuSet)
        return XGetResString(kMenuStrings, kStandardMenus);
    const Vireo::TNCustomMenuSet* menuSet = GetFile().GetMenuSetCatalog().GetMenuSet(set);
    return menuSet ? menuSet->name : Vireo::unistring();
}
