/*
 * Runs the modal session in which the tab order of one layout is set. LAY_SetTabOrder records an
 * undo snapshot, lays a TabOrderLayer with tag views over the layout and opens the panel; the
 * panel's add, remove and clear actions are then passed on to that layer. LAY_CloseTabWindow has
 * the layer close with or without saving, and LAY_FinishCloseTabWindow undoes the setup. The
 * session lives in gTabOrderFile, gLayer and TabWindowDlg, which are set during opening and
 * cleared together during closing, so a null one means that no session is running.
 */
#include "layoutmode/LAY_TabOrder.h"

#include "layoutmode/InspectorUI.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/PAGE.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/TNSetTabOrderController.h"
#include "layoutmode/TabOrderLayer.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "dialogs/DialogSubject.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/DocViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/ToggleViewController.h"
#include "docwindow/DocWinControllerMac.h"

#include "AppKit/NSWindow.h"
#include "AppKit/NSWindowFrameAutosave.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TabOrderMgr.h"

// The document whose tab order is being set, null outside a session. The close functions take the
// document from here, not from a parameter.
TNDocWindow* gTabOrderFile = nullptr;

namespace {

Vireo::RefCountedObjPtr<TabOrderLayer> gLayer;
bool gFocused = false;

// Null when no panel is open or when TabWindowDlg holds another class of window controller, so
// callers test the result.
TNSetTabOrderController* Controller() { return NSDynamicCast<TNSetTabOrderController>(TabWindowDlg.get()); }

LayoutView* LayoutViewOf(TNDocWindow& window)
{
    DocViewController* controller = window.GetDocViewController();
    return controller ? controller->GetLayoutView() : nullptr;
}

void EnableModePopup(TNDocWindow& window, bool enabled)
{
    if (ScrollerViewController* scroller = window.GetScrollerViewController())
        if (ToggleViewController* toggle = scroller->GetToggleViewController())
            toggle->EnableModePopup(enabled);
}

// Scans the store that holds the popover for the popover button carrying its key. Null when there
// is no store, no such button, or a view of another class.
ButtonLayoutObjectView* PopoverButtonViewOf(LayoutView& lv, const Vireo::LayoutObject& popover)
{
    const Vireo::LayoutObjectStore* store = popover.GetStore();
    for (size_t i = 0; store && i < store->Count(); ++i) {
        const Vireo::LayoutObject& o = store->GetObjectAt(i);
        if (o.GetKind() == Vireo::LayoutObject::kPopoverButton
            && static_cast<const Vireo::ButtonLayoutObject&>(o).GetPopoverKey() == popover.GetKey())
            return dynamic_cast<ButtonLayoutObjectView*>(lv.GetView(o.GetKey(), 1, true));
    }
    return nullptr;
}

// The add and remove tags are numbered differently: tag 2 means fields here but buttons in
// KindOfRemoveTag. Unlisted tags, 1 included, mean all kinds.
int16_t KindOfAddTag(int tag)
{
    switch (tag) {
    case 2: return TabOrderLayer::kKindFields;
    case 3: return TabOrderLayer::kKindButtons;
    default: return TabOrderLayer::kKindAll;
    }
}

int16_t KindOfRemoveTag(int tag)
{
    switch (tag) {
    case 1: return TabOrderLayer::kKindFields;
    case 2: return TabOrderLayer::kKindButtons;
    default: return TabOrderLayer::kKindAll;
    }
}

}

// Whatever can refuse the session is tried before the globals and the modal state are touched, so
// an early return leaves nothing to undo except the snapshot. An open panel for one document also
// blocks a second session for any other.
void LAY_SetTabOrder(TNDocWindow* window)
{
    if (!window || TabWindowDlg || window->GetUserMode() != Vireo::DataEntryView::kLayoutMode)
        return;
    SelectionViewManager* manager = window->GetSelectionViewManager();
    LayoutView* lv = LayoutViewOf(*window);
    if (!manager || !lv || !manager->WillModifyLayout())
        return;
    if (window->GetDataEntryModel().ExitObject(true))
        return;
    // Taken before the layer exists, so the undo step holds the layout as it was. Cancelling later
    // deletes this same command.
    if (LMU_Command::SnapShotCommand(*window, Vireo::kUndoReorder, Vireo::kSnapshotOwn, true, true))
        return;
    auto controller = NSMake<TNSetTabOrderController>();
    controller->initWithWindowNibName(TNSetTabOrderController::kNibName);
    NSWindow* panel = controller->window();
    // Without a panel no session starts, so the snapshot just recorded is dropped again or the
    // user would see an undo step that changed nothing.
    if (!panel) {
        window->GetCommandManager().DeleteLastCommand(true, true);
        return;
    }
    window->GetControlMgr().SetCurrentTool(1, false);
    gTabOrderFile = window;
    gLayer = Vireo::MakeRefCounted<TabOrderLayer>(*window);
    lv->AddChild(gLayer.get());
    gLayer->SetFrame(lv->GetBounds());
    const auto& layout = window->GetLayout();
    for (const Vireo::LayoutObject* object : layout->GetObjectStore().GetAllObjects()) {
        if (!gLayer->IsObjectTabbable(*object))
            continue;
        // Building the views of panels and of popovers never opened as needed.
        const int16_t first = Vireo::TabOrderMgr::FirstRepetitionShown(*object);
        IView* view = lv->GetView(object->GetKey(), first, true);
        // An object inside a popover may have no view until the popover's own view is built. The
        // button that owns the popover builds it, and then the same lookup is repeated.
        if (!view)
            if (const Vireo::LayoutObject* popover = object->GetOwningPopover())
                if (ButtonLayoutObjectView* button = PopoverButtonViewOf(*lv, *popover); button && button->GetPopoverView(true))
                    view = lv->GetView(object->GetKey(), first, true);
        gLayer->AddTagView(dynamic_cast<LayoutObjectView*>(view));
    }
    lv->NeedsDisplayInRect(lv->GetBounds());
    NeedFloatFilter = true;
    TNDocWindow::EnterApplicationModalState(window);
    EnableModePopup(*window, false);
    // LAY_TabParamText needs both this controller and the setup flag on the next line, so they are
    // set before it is called below.
    TabWindowDlg = controller;
    DialogSubject::SetInTabOrderSetup(true);
    InspectorUI::GetInstance().TabOrderModeChanged(true);
    int16_t numbered = 0;
    gLayer->NewTabOrder(numbered);
    gLayer->UpdateArrows();
    // The panel is centred only when no frame was stored under this name; LAY_FinishCloseTabWindow
    // stores it under the same name.
    if (!NSWindowSetFrameUsingName(*panel, TNSetTabOrderController::kNibName))
        NSWindowCenter(*panel);
    if (gLayer->GetTagCount() == 0)
        controller->disableButtons();
    panel->makeKeyAndOrderFront(nullptr);
    gFocused = true;
    // LAY_GetTabOrderLayer asks the controller for the layer, so this call is what lets the
    // panel's add and remove actions reach it.
    controller->setLayerView(gLayer.get());
    LAY_TabParamText(numbered);
    gLayer->SetActiveTagView(int16_t(1), true);
}

void LAY_TabParamText(int16_t numbered)
{
    if (TNSetTabOrderController* controller = Controller(); controller && gLayer && DialogSubject::IsInTabOrderSetup())
        controller->SetParamTextWithCount(numbered, gLayer->GetTagCount());
}

void LAY_TabAddItems(int tag)
{
    if (TabOrderLayer* layer = LAY_GetTabOrderLayer())
        layer->AddTabs(KindOfAddTag(tag));
}

void LAY_TabRemoveItems(int tag)
{
    if (TabOrderLayer* layer = LAY_GetTabOrderLayer())
        layer->RemoveTabs(KindOfRemoveTag(tag));
}

// Same effect as LAY_TabRemoveItems with a tag that falls to its default case.
void LAY_TabClearAllItems()
{
    if (TabOrderLayer* layer = LAY_GetTabOrderLayer())
        layer->RemoveTabs(TabOrderLayer::kKindAll);
}

void LAY_TabWindowSetFocus(bool focused) { gFocused = focused; }

bool LAY_TabWindowHasFocus() { return gFocused; }

void LAY_CloseTabWindow(bool save)
{
    // Kept in a local because LAY_FinishCloseTabWindow sets gTabOrderFile to null, while the
    // document is still needed after it.
    TNDocWindow* window = gTabOrderFile;
    if (!gLayer || !window)
        return;
    // The layer closes first, while gLayer and the session's document are still set.
    gLayer->Close(save);
    LAY_FinishCloseTabWindow(save);
    (void)window->GetDataEntryModel().ExitObject(true);
}

void LAY_FinishCloseTabWindow(bool save)
{
    TNDocWindow* window = gTabOrderFile;
    if (save && window)
        window->LayoutEdited();
    // This reference keeps the controller alive after TabWindowDlg is cleared, as its layer must
    // still be reset and its window closed.
    NSRef<NSWindowController> controller = TabWindowDlg;
    // Asking a controller for its window loads the nib if that has not happened yet, hence the
    // isWindowLoaded test first.
    if (NSWindow* panel = controller && controller->isWindowLoaded() ? controller->window() : nullptr)
        NSWindowSaveFrameUsingName(*panel, TNSetTabOrderController::kNibName);
    // The globals are cleared before the controller closes. Should closing lead back into
    // LAY_CloseTabWindow, that call finds no layer and returns at once.
    gLayer = nullptr;
    TabWindowDlg = nullptr;
    NeedFloatFilter = false;
    gTabOrderFile = nullptr;
    // The controller was handed a plain pointer to the layer, so it is reset before close() can
    // run code that reads it.
    if (auto* c = NSDynamicCast<TNSetTabOrderController>(controller.get()))
        c->setLayerView(nullptr);
    if (controller)
        controller->close();
    DialogSubject::SetInTabOrderSetup(false);
    InspectorUI::GetInstance().TabOrderModeChanged(false);
    if (window) {
        // The document window takes the keyboard back from the closed window.
        if (auto* wc = window->GetWindowController())
            if (NSWindow* native = wc->GetNativeWindowPtr(); native && native->isVisible())
                native->makeKeyAndOrderFront(nullptr);
        if (LayoutView* lv = LayoutViewOf(*window))
            lv->NeedsDisplayInRect(lv->GetBounds());
        // Cancel leaves no undo step behind.
        if (!save)
            window->GetCommandManager().DeleteLastCommand(true, true);
        EnableModePopup(*window, true);
        window->GetSelectionPropMgr().PropertiesMayHaveChanged(false);
        if (DocViewController* docView = window->GetDocViewController())
            docView->LayoutViewNeedsUpdate(true);
    }
    // Outside the window test, so the modal state ends even when there is no document.
    TNDocWindow::ExitApplicationModalState();
}

TabOrderLayer* GetTabOrderLayer(TNSetTabOrderController* controller) { return controller ? controller->getLayerView() : nullptr; }

TabOrderLayer* LAY_GetTabOrderLayer() { return GetTabOrderLayer(Controller()); }

// Moves the running session's layer to another view of the same document, with the new view's
// bounds. Calls for other documents, or outside a session, do nothing.
void LAY_ReinstallTabOrderLayer(TNDocWindow& window, IView& view)
{
    if (gTabOrderFile != &window || !gLayer)
        return;
    // gLayer still holds a reference, so the layer survives between leaving the old parent and
    // joining the new one.
    gLayer->RemoveFromParent();
    view.AddChild(gLayer.get());
    gLayer->SetFrame(view.GetBounds());
}
