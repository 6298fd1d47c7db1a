/*
 * Creates and edits tab and slide controls, whose panels are child objects in the layout's object
 * store, and brings hidden panels and popovers to the front. The tab setup dialog collects its
 * panel changes as a list of operations; LAY_TabControlSetupDialog takes the undo snapshot and
 * then runs them in order on the control. Panels are addressed by their place among the control's
 * children, and the control stores its default panel as such a place too. Each step that adds,
 * moves or deletes panels therefore has to reckon with shifting indices, while keys stay valid
 * across them.
 */
#include "layoutmode/LAY_TabControl.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/DotPanelLayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"
#include "layoutmode/CTabSetupDlog.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/TSelectionAttrs.h"

#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/TabLayoutObject.h"
#include "Trellis/TNLayout.h"

#include <algorithm>

namespace {

using LO = Vireo::LayoutObject;
using Tab = Vireo::TabLayoutObject;
using Panel = Vireo::PanelLayoutObject;

constexpr int16_t kStrings = 329, kDefaultTabName = 2446;
constexpr int kSlidePanels = 3;
// What a new panel takes over from the panel before it: anchors, sliding
// and printing.
constexpr uint32_t kCopiedPanelFlags = LO::kAnchorMask | LO::kSlideLeft | LO::kSlideUp | LO::kNonPrinting
    | LO::kSlideUpDirectlyAbove | LO::kSlideShrinkEnclosing;

Vireo::LayoutObjectStore* StoreOf(TNDocWindow& window)
{
    // Without a layout there is no store. Callers fetch the pointer anew when the layout may have
    // been loaded again.
    const auto& layout = window.GetLayout();
    return layout ? &layout->GetObjectStore() : nullptr;
}

Tab* TabOf(Vireo::LayoutObjectStore& store, LO::Key key)
{
    LO* object = store.GetObject(key);
    return object && object->GetKind() == LO::kTabControl ? dynamic_cast<Tab*>(object) : nullptr;
}

Vireo::CoordRect ToCoordRect(const Vireo::XRect& r) { return { double(r.left), double(r.top), double(r.Width()), double(r.Height()) }; }

Vireo::CoordPoint LastMouseDown(TNDocWindow& window)
{
    const SelectionViewManager* selection = window.GetSelectionViewManager();
    // Without a selection manager the result is a default point.
    return selection ? selection->GetLastMouseDown() : Vireo::CoordPoint {};
}

// A new panel of the control's kind over the control's bounds, added at
// the end of its panels; its key, or none.
LO::Key AddPanel(TNDocWindow& window, LO::Key control, uint8_t panelKind)
{
    Vireo::LayoutObjectStore* store = StoreOf(window);
    const LO* owner = store ? store->GetObject(control) : nullptr;
    if (!owner)
        return LO::kNoObjectKey;
    auto panel = std::make_unique<Panel>(LO::Kind(panelKind));
    TSelectionAttrs attrs;
    LAY_InitObject(window, panelKind, ToCoordRect(owner->GetBounds()), *panel, attrs);
    panel->SetBounds(owner->GetBounds());
    // The new-object attributes may carry selection or locking, which a panel made by its control
    // should not start with.
    panel->SetFlags(panel->GetFlags() & ~uint32_t(LO::kSelected | LO::kLocked));
    LO::Key key = LO::kNoObjectKey;
    // The store takes ownership of the panel, so only the key is handed back. A failed add gives
    // no key, and looking that up yields no panel in LAY_TabPanelAdd.
    if (store->AddObject(std::move(panel), control, &key))
        return LO::kNoObjectKey;
    return key;
}

// The key of the control's default panel; none without panels.
LO::Key DefaultPanel(const Vireo::LayoutObjectStore& store, const Tab& tab)
{
    const std::vector<LO::Key> panels = LAY_GetPanels(store, tab.GetKey());
    if (panels.empty())
        return LO::kNoObjectKey;
    const int16_t index = tab.GetDefaultPanel();
    // A stored place outside the present panels stands for the first panel, so the result is a
    // real panel whenever there is one.
    return index >= 0 && size_t(index) < panels.size() ? panels[size_t(index)] : panels.front();
}

// Makes the panel the default one by its place among the panels; none
// makes the first one the default.
void SetDefaultPanel(Vireo::LayoutObjectStore& store, Tab& tab, LO::Key panel)
{
    // Pairs with DefaultPanel: take the key before the panels change and pass it here afterwards.
    // With panels A, B, C and C as the default, deleting A turns the stored 2 into 1.
    const std::vector<LO::Key> panels = LAY_GetPanels(store, tab.GetKey());
    const auto it = std::find(panels.begin(), panels.end(), panel);
    tab.SetDefaultPanel(it == panels.end() ? 0 : int16_t(it - panels.begin()));
}

void UpdateLayoutView(TNDocWindow& window)
{
    // The command is finished before the document view is asked to update.
    LayoutCommands::FinishCommand(window);
    if (DocViewController* doc = window.GetDocViewController())
        doc->LayoutViewNeedsUpdate(true);
}

// The popover button that opens the popover; null when none does.
const LO* PopoverButtonOf(const Vireo::LayoutObjectStore& store, LO::Key popover)
{
    if (popover == LO::kNoObjectKey)
        return nullptr;
    // Popovers do not lead back to their button here, so all objects in the store are searched for
    // the button that holds the popover's key.
    for (size_t i = 0; i < store.Count(); ++i) {
        const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(&store.GetObjectAt(i));
        if (button && button->GetKind() == LO::kPopoverButton && button->GetPopoverKey() == popover)
            return button;
    }
    return nullptr;
}

bool Contains(const LO& outer, const LO& inner)
{
    // Walks up the containers starting with the inner object itself, so an object contains itself.
    for (const LO* o = &inner; o; o = o->GetContainerObject())
        if (o == &outer)
            return true;
    return false;
}

// The shown view of an object in the window's layout view; null when it has none.
LayoutObjectView* ShownViewOf(TNDocWindow& window, LO::Key key)
{
    const LayoutViewController* controller = window.GetLayoutViewController();
    IView* root = controller ? controller->GetView() : nullptr;
    LayoutObjectView* found = nullptr;
    IView::TraverseViewAndDescendants(root, [&](IView* v) {
        auto* o = dynamic_cast<LayoutObjectView*>(v);
        // The traversal goes on after a match, so the test on found keeps the first one. Views in
        // an orphaned hierarchy are passed over because they are not the ones on screen.
        if (!found && o && o->GetLayoutObject() && o->GetLayoutObject()->GetKey() == key && !o->IsInOrphanedHierarchy())
            found = o;
    });
    return found;
}

// Through the panel's view when it has one, which follows at once; else in the model.
bool ShowPanel(TNDocWindow& window, const LO& panel)
{
    if (auto* tab = dynamic_cast<TabPanelLayoutObjectView*>(ShownViewOf(window, panel.GetKey())))
        tab->MakePanelActive(false);
    else if (auto* slide = dynamic_cast<DotPanelLayoutObjectView*>(ShownViewOf(window, panel.GetKey())))
        slide->MakePanelActive(false);
    else if (Vireo::LayoutObjectStore* store = StoreOf(window))
        store->SetActivePanel(panel.GetContainer(), panel.GetKey());
    const Vireo::LayoutObjectStore* store = StoreOf(window);
    // Reads the store again instead of assuming success, so the caller learns whether the panel
    // really came to the front.
    return store && store->GetActivePanel(panel.GetContainer()) == panel.GetKey();
}

PopoverLayoutObjectView* PopoverViewOf(TNDocWindow& window, const LO* button)
{
    auto* view = button ? dynamic_cast<ButtonLayoutObjectView*>(ShownViewOf(window, button->GetKey())) : nullptr;
    // Null when there is no button, when the button has no shown view, or when that view yields no
    // popover view. Callers then go through the data entry model.
    return view ? view->GetPopoverView(true) : nullptr;
}

// The window's active object opens the popover; its view shows it when there is one.
bool OpenPopover(TNDocWindow& window, const LO& popover, const LO* button)
{
    const Vireo::LayoutObjectStore* store = StoreOf(window);
    // A popover that is already open reports false: nothing changed, so the caller has nothing to
    // refresh for it.
    if (!store || store->GetActivePopover() == popover.GetKey())
        return false;
    if (PopoverLayoutObjectView* view = PopoverViewOf(window, button))
        view->MakePopoverActive();
    else
        (void)window.GetDataEntryModel().OpenPopover(popover.GetKey(), 0);
    return store->GetActivePopover() == popover.GetKey();
}

void ClosePopover(TNDocWindow& window, const LO& button)
{
    if (PopoverLayoutObjectView* view = PopoverViewOf(window, &button))
        view->DismissPopover();
    else
        (void)window.GetDataEntryModel().ExitPopover(false);
}

}

std::vector<LO::Key> LAY_GetPanels(const Vireo::LayoutObjectStore& store, LO::Key control)
{
    const LO* owner = store.GetObject(control);
    // The control's kind decides which children count as panels. Any other kind of object, or a
    // missing one, gives an empty list.
    const uint8_t kind = !owner ? 0
        : owner->GetKind() == LO::kTabControl ? uint8_t(LO::kTabPanel)
        : owner->GetKind() == LO::kSlideControl ? uint8_t(LO::kSlidePanel)
                                                 : 0;
    std::vector<LO::Key> panels;
    if (!kind)
        return panels;
    // The panels come in the store's child order, and this order defines the index used for
    // inserting, moving, deleting and the default panel.
    for (LO::Key key : store.GetChildren(control))
        if (const LO* child = store.GetObject(key); child && child->GetKind() == kind)
            panels.push_back(key);
    return panels;
}

Vireo::unistring LAY_DefaultTabName()
{
    return Panel::QuoteText(XGetResString(kStrings, kDefaultTabName, kXCleanupDisplay));
}

bool TabPanelInsert::DoOperation(TNDocWindow& window, LO::Key tabControl)
{
    LAY_TabPanelAdd(window, tabControl, m_index, m_name);
    return true;
}

bool TabPanelMove::DoOperation(TNDocWindow& window, LO::Key tabControl)
{
    Vireo::LayoutObjectStore* store = StoreOf(window);
    Tab* tab = store ? TabOf(*store, tabControl) : nullptr;
    if (!tab)
        return true;
    const std::vector<LO::Key> panels = LAY_GetPanels(*store, tabControl);
    const int32_t count = int32_t(panels.size());
    // An index out of range or a move onto itself changes nothing, yet still returns true, so the
    // operations that follow in the list go on.
    if (m_from < 0 || m_from >= count || m_to < 0 || m_to >= count || m_from == m_to)
        return true;
    // The default panel is kept by its place: it follows its panel.
    const LO::Key defaultPanel = DefaultPanel(*store, *tab);
    // The panel lands before the target when moving left and after it when moving right, so it
    // ends at m_to either way. With A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives
    // A D B C.
    store->Reorder(panels[size_t(m_from)], panels[size_t(m_to)], m_to < m_from);
    SetDefaultPanel(*store, *tab, defaultPanel);
    return true;
}

bool TabPanelRename::DoOperation(TNDocWindow& window, LO::Key tabControl)
{
    Vireo::LayoutObjectStore* store = StoreOf(window);
    if (!store || !TabOf(*store, tabControl))
        return true;
    const std::vector<LO::Key> panels = LAY_GetPanels(*store, tabControl);
    // Indices refer to the panels as the earlier operations in the list left them. One out of
    // range is skipped without stopping the list.
    if (m_index < 0 || size_t(m_index) >= panels.size())
        return true;
    if (auto* panel = dynamic_cast<Panel*>(store->GetObject(panels[size_t(m_index)]))) {
        panel->SetPanelCalcText(m_name);
        store->MarkChanged(panel->GetKey(), Vireo::LayoutObjectStore::kChangedContent);
    }
    return true;
}

bool TabPanelDelete::DoOperation(TNDocWindow& window, LO::Key tabControl)
{
    Vireo::LayoutObjectStore* store = StoreOf(window);
    Tab* tab = store ? TabOf(*store, tabControl) : nullptr;
    if (!tab)
        return false;
    const std::vector<LO::Key> panels = LAY_GetPanels(*store, tabControl);
    // Unlike a move or a rename, a delete that finds no panel returns false, which makes
    // LAY_TabControlSetupDialog stop running the list.
    if (m_index < 0 || size_t(m_index) >= panels.size())
        return false;
    const LO::Key gone = panels[size_t(m_index)];
    // The panel after it takes its place in front and as the default, the
    // one before it when it was the last.
    LO::Key neighbour = LO::kNoObjectKey;
    // With panels A, B, C, deleting B picks C and deleting C picks B. Deleting a sole panel leaves
    // no neighbour, and the default place becomes 0.
    if (size_t(m_index) + 1 < panels.size())
        neighbour = panels[size_t(m_index) + 1];
    else if (m_index > 0)
        neighbour = panels[size_t(m_index) - 1];
    // The front and default panels have to be read while the panel still exists; after the removal
    // its index would point at another panel.
    const LO::Key front = store->GetActivePanel(tabControl);
    LO::Key defaultPanel = DefaultPanel(*store, *tab);
    if (defaultPanel == gone)
        defaultPanel = neighbour;
    // The panel goes with everything on it, locked objects too.
    store->RemoveObject(gone);
    SetDefaultPanel(*store, *tab, defaultPanel);
    // A front panel other than the deleted one stays in front.
    if (front == gone && neighbour != LO::kNoObjectKey)
        store->SetActivePanel(tabControl, neighbour);
    store->MarkChanged(tabControl, Vireo::LayoutObjectStore::kChangedContent);
    return true;
}

void LAY_TabPanelAdd(TNDocWindow& window, LO::Key key, int32_t index, const Vireo::unistring& name)
{
    Vireo::LayoutObjectStore* store = StoreOf(window);
    const LO* object = store ? store->GetObject(key) : nullptr;
    const bool opened = !window.OpenLayout(true);
    if (!object || !opened || object->GetKind() != LO::kTabControl)
        return;
    const std::vector<LO::Key> before = LAY_GetPanels(*store, key);
    // Keeps the index between 0 and the panel count, where the count itself means the end.
    index = std::clamp<int32_t>(index, 0, int32_t(before.size()));
    const LO::Key added = AddPanel(window, key, LO::kTabPanel);
    auto* panel = dynamic_cast<Panel*>(store->GetObject(added));
    if (!panel)
        return;
    if (!before.empty()) {
        // The model is the panel to the left of the new place, or the first panel when inserting
        // at 0. With three panels, index 2 copies from the second and index 3 from the third. The
        // first panel of an empty control keeps its initial style.
        const LO& reference = *store->GetObject(before[size_t(index > 0 ? index - 1 : 0)]);
        panel->GetStyle() = reference.GetStyle();
        // Only the flags in the mask come from the reference panel; all others stay as AddPanel
        // set them, so a selected or locked neighbour does not pass that on.
        store->SetFlags(added, (reference.GetFlags() & kCopiedPanelFlags) | (panel->GetFlags() & ~kCopiedPanelFlags));
    }
    panel->SetPanelCalcText(name);
    // AddPanel put the panel at the end, which is already right when the index equals the old
    // count. Otherwise it moves in front of the panel that held the index.
    if (size_t(index) < before.size())
        store->Reorder(added, before[size_t(index)], true);
    store->MarkChanged(key, Vireo::LayoutObjectStore::kChangedContent);
}

void LAY_SpecifyTabControl(TNDocWindow& window, LO::Key key)
{
    // Gives a new control one panel with the default name. The setup dialog for a new control
    // later deletes it in favour of the tabs made there.
    LAY_TabPanelAdd(window, key, 0, LAY_DefaultTabName());
}

void LAY_SpecifySlideControl(TNDocWindow& window, LO::Key key)
{
    Vireo::LayoutObjectStore* store = StoreOf(window);
    const LO* control = store ? store->GetObject(key) : nullptr;
    // Does nothing on a control that already has panels, so a repeated call does not add three
    // more.
    if (!control || control->GetKind() != LO::kSlideControl || !LAY_GetPanels(*store, key).empty())
        return;
    for (int i = 0; i < kSlidePanels; ++i)
        AddPanel(window, key, LO::kSlidePanel);
    const std::vector<LO::Key> panels = LAY_GetPanels(*store, key);
    if (!panels.empty())
        store->SetActivePanel(key, panels.front());
}

Vireo::TabLayoutObject* FindSelectedTabControl(const Vireo::LayoutObjectStore& store)
{
    // The first selected tab control or tab panel in store order decides. A selected panel stands
    // for the control that holds it; if that holder is not a tab control, the search ends with
    // null instead of looking further.
    for (const LO* object : store.GetAllObjects()) {
        if (!object->HasFlag(LO::kSelected))
            continue;
        if (object->GetKind() == LO::kTabControl)
            return dynamic_cast<Tab*>(store.GetObject(object->GetKey()));
        if (object->GetKind() == LO::kTabPanel) {
            LO* owner = object->GetContainerObject();
            return owner && owner->GetKind() == LO::kTabControl ? dynamic_cast<Tab*>(owner) : nullptr;
        }
    }
    return nullptr;
}

bool LAY_TabControlSetupDialog(TNDocWindow& window, LO::Key key, bool isNew)
{
    Vireo::LayoutObjectStore* store = StoreOf(window);
    if (!store)
        return false;
    // The control itself, the control a panel or object lies on, or the
    // selected one.
    Tab* tab = nullptr;
    // Climbs from the given object through its containers and stops at the nearest tab control, so
    // with nested controls the innermost one is set up.
    for (const LO* object = store->GetObject(key); object && !tab; object = object->GetContainerObject())
        tab = TabOf(*store, object->GetKey());
    if (!tab)
        tab = FindSelectedTabControl(*store);
    if (!tab)
        return false;
    const LO::Key control = tab->GetKey();
    const std::vector<LO::Key> panels = LAY_GetPanels(*store, control);
    const LO::Key defaultPanel = DefaultPanel(*store, *tab);
    const auto at = std::find(panels.begin(), panels.end(), defaultPanel);
    int32_t defaultIndex = at == panels.end() ? 0 : int32_t(at - panels.begin());
    // The control's justification values lie one below the paragraph style's: a stored 1 is shown
    // as 2 and written back as 1 below.
    auto justification = Vireo::ParagraphStyle::Justification(tab->GetJustification() + 1);
    uint16_t widthKind = tab->GetWidthKind(), unit = tab->GetWidthUnit();
    int16_t width = tab->GetTabWidth();
    // A new control starts with a shared panel style, whatever its object says.
    const bool shared = isNew || tab->SharesPanelStyle();
    TabPanelEditOps ops;
    bool sharedChosen = shared;
    {
        CTabSetupDlog dialog(window, tab, ops, defaultIndex, widthKind, unit, width, justification, isNew, shared);
        // Cancel leaves before this function takes a snapshot or writes to the control. For a new
        // control the caller then removes the object.
        if (dialog.DoModal() != 1)
            return false;
        sharedChosen = dialog.GetSharedStyle();
    }
    // A new control's set-up belongs to the command that made it; the
    // changes below take no snapshots of their own.
    const bool pending = window.IsSnapshotPending();
    // Taken only after the dialog is accepted and before the first change, so that undo returns to
    // the state before the set-up.
    if (!isNew)
        LMU_Command::SnapShotCommand(window, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, true);
    window.SetSnapshotPending(false);
    window.SetSnapshotTaken(true);
    // The snapshot may have loaded the layout again.
    store = StoreOf(window);
    // Found again by key, as the old pointer may belong to a layout that is gone. Leaving here
    // still has to reset the snapshot flags, as the normal end does.
    tab = store ? TabOf(*store, control) : nullptr;
    if (!tab) {
        window.SetSnapshotPending(pending);
        window.SetSnapshotTaken(false);
        return false;
    }
    // Goes back from the paragraph style's numbering and is held within the range that the control
    // knows.
    tab->SetJustification(uint8_t(std::clamp<int>(int(justification) - 1, Tab::kLeft, Tab::kFull)));
    tab->SetWidthKind(widthKind);
    tab->SetWidthUnit(unit);
    tab->SetTabWidth(width);
    tab->SetSharesPanelStyle(sharedChosen);
    if (isNew) {
        // The placeholder panel gives way to the tabs made in the dialog.
        TabPanelDelete(0).DoOperation(window, control);
    } else if (sharedChosen) {
        // The front panel is the model for the shared style. This runs before the operations, so a
        // panel inserted by them copies a neighbour that already has that style.
        const LO::Key front = store->GetActivePanel(control);
        if (const LO* model = store->GetObject(front))
            for (LO::Key panel : LAY_GetPanels(*store, control))
                if (panel != front) {
                    store->GetObject(panel)->GetStyle() = model->GetStyle();
                    store->MarkChanged(panel, Vireo::LayoutObjectStore::kChangedStyle);
                }
    }
    // Order matters because each index counts the panels left by the operations before it. For a
    // new control the placeholder is already gone, so index 0 is the first tab made in the dialog.
    for (const auto& op : ops)
        if (!op->DoOperation(window, control))
            break;
    if (Tab* after = TabOf(*store, control)) {
        const std::vector<LO::Key> now = LAY_GetPanels(*store, control);
        // Set after the operations, which adjust the default themselves; the dialog's choice has
        // the last word. It is limited to the panels that remain: index 3 with two panels becomes
        // 1, and without panels it is 0.
        after->SetDefaultPanel(int16_t(std::clamp<int32_t>(defaultIndex, 0, std::max<int32_t>(0, int32_t(now.size()) - 1))));
        store->MarkChanged(control, Vireo::LayoutObjectStore::kChangedContent | Vireo::LayoutObjectStore::kChangedStyle);
    }
    window.LayoutEdited();
    UpdateLayoutView(window);
    if (!ops.empty())
        window.GetSelectionPropMgr().AnalyzeSelection(true);
    window.SetSnapshotPending(pending);
    window.SetSnapshotTaken(false);
    return true;
}

LO::Key LAY_InsertNewPanelContainerImpl(TNDocWindow& window, const Vireo::CoordRect& rect, uint8_t kind)
{
    if (kind != LO::kTabControl && kind != LO::kSlideControl)
        return LO::kNoObjectKey;
    std::unique_ptr<LO> object = LO::Create(kind);
    if (!object)
        return LO::kNoObjectKey;
    TSelectionAttrs attrs;
    LAY_InitObject(window, kind, rect, *object, attrs);
    // The object passes to the layout here, so from now on it is reached by its key.
    const LO::Key key = LAY_AddNewObjectToHierachy(window, std::move(object), rect);
    Vireo::LayoutObjectStore* store = StoreOf(window);
    if (key == LO::kNoObjectKey || !store)
        return LO::kNoObjectKey;
    window.LayoutEdited();
    if (kind == LO::kTabControl) {
        LAY_SpecifyTabControl(window, key);
        // A tab control is complete only once its dialog is accepted. On cancel the control goes
        // again together with its placeholder panel, and the caller gets no key. Slide controls
        // need no dialog.
        if (!LAY_TabControlSetupDialog(window, key, true)) {
            store->RemoveObject(key);
            UpdateLayoutView(window);
            return LO::kNoObjectKey;
        }
    } else {
        LAY_SpecifySlideControl(window, key);
    }
    if (SelectionViewManager* selection = window.GetSelectionViewManager())
        selection->SetSelection({ key });
    UpdateLayoutView(window);
    return key;
}

void LAY_SwitchPanelsAndPopoversAsNeededToShowObj(TNDocWindow& window, LO::Key key)
{
    Vireo::LayoutObjectStore* store = StoreOf(window);
    if (!store)
        return;
    std::vector<LO::Key> shown;
    // Works from the object outwards, so each enclosing panel or popover that hides it is dealt
    // with in turn.
    for (const LO* object = store->GetObject(key); object;) {
        const uint8_t kind = object->GetKind();
        const LO* control = object->GetContainerObject();
        if ((kind == LO::kTabPanel || kind == LO::kSlidePanel) && control
            && store->GetActivePanel(control->GetKey()) != object->GetKey()) {
            // In layout mode a popover opened from the panel in front closes first.
            const LO* button = PopoverButtonOf(*store, store->GetActivePopover());
            const LO* front = store->GetObject(store->GetActivePanel(control->GetKey()));
            if (window.GetUserMode() == Vireo::DataEntryView::kLayoutMode && button && front && Contains(*front, *button))
                ClosePopover(window, *button);
            // Only what really changed is recorded; a panel already in front does not get here,
            // and a failed switch is left out.
            if (ShowPanel(window, *object))
                shown.push_back(object->GetKey());
        } else if (kind == LO::kPopover) {
            const LO* button = PopoverButtonOf(*store, object->GetKey());
            // For an object in a popover whose button lies on a hidden tab panel, the popover
            // opens first; the walk then goes on from the button and brings that panel to the
            // front.
            if (OpenPopover(window, *object, button))
                shown.push_back(object->GetKey());
            // The popover shows when its button does.
            object = button;
            // Skips the step to the container below, since the walk has already moved to the
            // button. Without a button the pointer is null and the loop ends.
            continue;
        }
        object = object->GetContainerObject();
    }
    // When everything was already showing, no command is finished and the view is not refreshed.
    if (shown.empty())
        return;
    if (LayoutObjectRenderProxyManager* proxies = window.GetLayoutObjectRenderProxyManager())
        for (LO::Key k : shown)
            proxies->NotifyChangeInLayoutObjectModel(k, 0);
    UpdateLayoutView(window);
}

bool LAY_InsertNewPanelContainer(TNDocWindow& window, uint8_t kind)
{
    if (!window.GetLayout() || window.OpenLayout(true))
        return false;
    // The old selection is cleared before placing; LAY_InsertNewPanelContainerImpl selects the new
    // control once it is complete.
    LAY_Deselect(window, true, true);
    Vireo::CoordRect rect { 0, 0, kNewPanelContainerWidth, kNewPanelContainerHeight };
    // Starts from the default size and the last mouse position. When no place is found, nothing
    // has been created yet.
    if (!LAY_PlaceNewRect(window, rect, LastMouseDown(window), true))
        return false;
    // Snapping follows the placement, so the control is created from the final rectangle, and its
    // panels take their bounds from the control.
    SnapRect(rect);
    return LAY_InsertNewPanelContainerImpl(window, rect, kind) != LO::kNoObjectKey;
}
