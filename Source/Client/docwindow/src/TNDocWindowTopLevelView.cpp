/*
 * Supplies the native view that fills a document window and the root of the view tree shown in it.
 * The root hands unclaimed keys, typed text and drags to the window, and leaves the drawing policy
 * to a rendering helper for which it acts as host. The native view flips the drawing context and
 * runs the tree between the root's begin and end calls. Both reach the window through the native
 * view's pointer, which can be null, so it is tested before use. Automation and accessibility
 * queries are answered from the same window state.
 */
#include "docwindow/TNDocWindowTopLevelView.h"

#include "DesignSurface/FieldTextView.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "cocoa/XCocoaDragReference.h"
#include "CVPreviewContent.h"
#include "docwindow/CVPreviewDisplay.h"
#include "docwindow/DocViewController.h"
#include "docwindow/ITNKeyboardOwner.h"
#include "docwindow/NovaLayoutViewController.h"
#include "ITopLevelViewRenderingHost.h"
#include "docwindow/NotificationConsolidator.h"
#include "TopLevelViewRendering.h"
#include "docwindow/TNDocWindow.h"
#include "dialogs/TNError.h"
#include "layoutmode/LMU_DeleteSelectionCommand.h"
#include "layoutmode/PartLabel.h"
#include "layoutmode/PartManager.h"
#include "layoutmode/SelectionViewManager.h"
#include "Stratum/DBResource.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "framework/CMacKeyDownEvent.h"
#include "text/XGraphicsTextEmulation.h"

#include "AppKit/CATransaction.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSThread.h"
#include "AppKit/NSWindow.h"
#include "Lattice/AccessibilityWrapper.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ITopLevelViewBackEnd.h"
#include "Lattice/ViewSystem.h"

#include <cairo.h>
#include <cstdio>

NS_DEFINE_CLASS(TNDocWindowTopLevelView, TNTopLevelView, nullptr)

namespace {

constexpr int16_t kLockedObjects = 3312;

// A single selected object that is unlocked, or no longer in the store, makes this false. An empty
// selection gives true, so the caller must rule that out beforehand.
bool OnlyLockedSelected(TNDocWindow& window, const SelectionViewManager& selection)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    for (const Vireo::LayoutObject::Key key : selection.GetSelectedKeys())
        if (const Vireo::LayoutObject* object = layout->GetObjectStore().GetObject(key);
            !object || !object->HasFlag(Vireo::LayoutObject::kLocked))
            return false;
    return true;
}

// The root of a document window's tree: keys that no view took go to the
// window's key handling; before events the layout view is rebuilt and the
// collected notices sent, and drawing follows the window's rendering policy.
class TNDocWindowTopLevelViewMac : public TopLevelViewMac, public ITopLevelViewRenderingHost {
public:
    explicit TNDocWindowTopLevelViewMac(TNDocWindowTopLevelView* view)
        : TopLevelViewMac(view)
        , m_owner(view)
        , m_rendering(*this)
    {
    }

    bool OnKeyDown(const IKeyDownEvent* event) override
    {
        TNDocWindow* window = m_owner ? m_owner->documentWindow() : nullptr;
        // False tells the caller that the key was not handled, which is also the answer when there
        // is no window.
        return window && window->OnIViewKeyDown(event);
    }
    // Typed text that no view took, with the key that typed it.
    bool OnTextInsertion(const ITextInputInsertEvent* event) override
    {
        TNDocWindow* window = m_owner ? m_owner->documentWindow() : nullptr;
        // The key event is dereferenced below, so text that comes without one is refused here.
        if (!window || !event || !event->keyEvent)
            return false;
        return window->HandleTextInsertion(event, *static_cast<const CMacKeyDownEvent*>(event->keyEvent.get()));
    }
    void DoPreEventDispatchBehavior() override
    {
        TNDocWindow* window = GetTNDocWindow();
        if (!window)
            return;
        // The rebuild goes first, so that the collected notices and then the event itself meet the
        // current layout view and not one about to be replaced.
        window->RebuildLayoutViewIfNeeded();
        window->GetConsolidator().SendPendingNotifications(true);
        ViewSystem::DispatchImmediateMessages();
    }
    void DoPreUpdateBehavior() override { m_rendering.DoPreUpdateBehavior(); }
    void OnResizeComplete() override
    {
        TNDocWindow* window = GetTNDocWindow();
        if (!window)
            return;
        // The layout's bounds are marked before the badges are placed, since both depend on the
        // new window size.
        window->LayoutDisplayBoundsNeedsUpdate();
        // The layout's badge keeps to the corner of what the window shows.
        if (SelectionViewManager* selection = window->GetSelectionViewManager())
            selection->GetPartManager().UpdateLayoutBadges(0, 0);
    }
    // The edited object draws its focus state anew.
    void OnKeyboardFocusRestored() override
    {
        // The base class handles the focus first; the edited object is told afterwards, so that it
        // redraws for the new state.
        TopLevelViewMac::OnKeyboardFocusRestored();
        NotifyActiveObjectState();
    }
    void OnKeyboardFocusKilled() override
    {
        TopLevelViewMac::OnKeyboardFocusKilled();
        NotifyActiveObjectState();
    }
    bool BeginRendering() override { return m_rendering.BeginRendering(); }
    void EndRendering() override { m_rendering.EndRendering(); }
    void PrepareViewsForPendingDisplay() override
    {
        // Data fetching stays open while the tree and the preview content prepare themselves. An
        // early return added in between would leave it open.
        m_rendering.BeginDataFetching();
        TopLevelViewMac::PrepareViewsForPendingDisplay();
        if (TNDocWindow* window = GetTNDocWindow(); window && window->GetPreviewDisplay())
            if (CVPreviewContent* content = window->GetPreviewDisplay()->GetContent())
                content->PrepareForPendingDisplay();
        m_rendering.EndDataFetching();
    }
    // One update at a time for all windows: drawing that asks for another
    // update gets none.
    void UpdateViewsForPendingDisplay(bool immediately) override
    {
        // Static, and so shared by the roots of all windows: an update asked for while another one
        // runs returns at once and is not queued here.
        static bool sUpdating = false;
        if (sUpdating)
            return;
        TNDocWindow* window = GetTNDocWindow();
        if (window && window->ShouldPostponeUpdate())
            return;
        // Clears the flag however the function is left, also by an exception. It is declared after
        // the early returns on purpose: a nested call that is turned away must not clear the flag
        // of the update still running.
        struct Clear {
            ~Clear() { sUpdating = false; }
        } clear;
        sUpdating = true;
        // Holds the root until the end of the function, since the update and the steps after it
        // may let go of the last other reference.
        IViewReference keep(this);
        TopLevelViewMac::UpdateViewsForPendingDisplay(immediately);
        // Runs after the tree's update, in this order: views waiting for release go, queued blocks
        // run, and only then do the registered views hear that the update is over.
        ViewSystem::ForceFlushAutoReleasedViews();
        NSThread::performOnOppositeThreadQueuedBlocks();
        NotifyRegisteredViewsAfterBackBufferDisplay();
    }
    // A drag that auto-scrolls the layout follows the pointer.
    void UpdateMousePointOnDrag(const Vireo::CoordPoint& point) override
    {
        TNDocWindow* window = GetTNDocWindow();
        DocViewController* doc = window ? window->GetDocViewController() : nullptr;
        LayoutView* layoutView = doc ? doc->GetLayoutView() : nullptr;
        NovaLayoutViewController* controller = doc ? doc->GetLayoutViewController() : nullptr;
        if (!layoutView || !controller || !layoutView->IsTrackingDragForScrolling())
            return;
        // Start and current position are set to the same point, so no distance is left between
        // them as the layout scrolls beneath the pointer.
        controller->SetCurrentMouseLocation(point);
        controller->SetStartMouseLocation(point);
    }
    // Drops that no view of the tree takes go to the window's data entry.
    bool CanBeDragTarget() const override { return GetTNDocWindow() != nullptr; }
    bool OnDragTargetEntered(XInternalDragReference* drag) override { return DeliverDrag(TNDocWindow::DragPhase::enter, drag); }
    bool OnDragTargetUpdated(XInternalDragReference* drag) override { return DeliverDrag(TNDocWindow::DragPhase::update, drag); }
    bool OnDragTargetExited(XInternalDragReference* drag) override { return DeliverDrag(TNDocWindow::DragPhase::exit, drag); }
    bool OnDragTargetDrop(XInternalDragReference* drag) override { return DeliverDrag(TNDocWindow::DragPhase::drop, drag); }
    // The layout view's native view draws the window's marked areas.
    bool DisplayIfNeeded(IGraphics&) override
    {
        NSView* native = LayoutNativeView();
        // Read before drawing, because displaying the view settles the need. The result tells
        // whether something was waiting, not whether something still is.
        const bool pending = native && native->window() && native->window()->viewsNeedDisplay();
        if (native) {
            native->displayIfNeeded();
            native->flushDeferredDisplayRects();
        }
        // Flushed even when there is no native view to display.
        CATransaction::flush();
        return pending;
    }
    bool beginDrawing() override { return m_owner && m_owner->beginDrawing(); }
    void endDrawing() override
    {
        if (m_owner)
            m_owner->endDrawing();
    }
    bool shouldSuppressUpdating() override { return m_owner && m_owner->shouldSuppressUpdating(); }
    // Messages addressed to the root stop here.
    void OnMessage(int32_t, const std::vector<uint8_t>&) override {}
    std::string DebugStr() const override
    {
        char address[32];
        // The address is for telling windows apart in debug output; snprintf cuts it to the buffer
        // if need be.
        std::snprintf(address, sizeof address, "%p", static_cast<const void*>(GetTNDocWindow()));
        return "[" + IView::DebugStr() + " docWindow: " + address + "]";
    }
    TopLevelViewRendering& GetRendering() { return m_rendering; }

    std::string Automation_GetAutomationIdentificationAsUTF8String() const override { return "Content Area"; }
    std::string Automation_GetAutomationDescriptionAsUTF8String() const override
    {
        // Indexed by user mode, and the resource numbers do not run in step with it: mode 1 takes
        // 1304 and mode 2 takes 1302. Without a window the mode is -1 and the description stays
        // empty.
        static constexpr int16_t kByMode[] = { 1301, 1304, 1302, 1303 };
        TNDocWindow* window = GetTNDocWindow();
        const int16_t mode = window ? window->GetUserMode() : int16_t(-1);
        if (mode < 0 || mode > 3)
            return {};
        return Vireo::DBResourceCacher::sDefaultResourceCacher->GetResourceString(129, kByMode[mode]).ToUTF8();
    }
    int32_t Automation_GetZoomLevel() const override
    {
        TNDocWindow* window = GetTNDocWindow();
        // A scale of 1.5 is reported as 150; the cast drops any fraction of a percent.
        return window ? int32_t(window->GetScaleSetting() * 100) : 0;
    }
    bool Automation_SetupMode() const override
    {
        TNDocWindow* window = GetTNDocWindow();
        return window && window->GetUserMode() == Vireo::DataEntryView::kLayoutMode;
    }
    // The same checks as a delete by mouse or keys; a refusal is shown.
    bool Automation_Delete() override
    {
        TNDocWindow* window = GetTNDocWindow();
        // Outside layout mode the selection counts as missing, so nothing can be deleted there.
        SelectionViewManager* selection = window && Automation_SetupMode() ? window->GetSelectionViewManager() : nullptr;
        if (!selection || selection->GetSelectedKeys().empty())
            return false;
        // The layout has to open for editing before anything is removed. The refusal is shown to
        // the user, and the caller gets false.
        if (Vireo::Error refused = window->OpenLayout(true)) {
            TNError::DisplayAlert(TNError(refused));
            return false;
        }
        // As with the keys, locked objects stay; when only they are selected nothing can go.
        if (OnlyLockedSelected(*window, *selection)) {
            TNError::DisplayAlert(TNError(Vireo::Error(kLockedObjects)));
            return false;
        }
        // The result is turned round: what DeleteSelection returns on failure tests as true, while
        // this method answers true for success.
        return !LMU_DeleteSelectionCommand::DeleteSelection(*window, true);
    }

    // ITopLevelViewRenderingHost
    bool NativeHostExists() const override { return m_owner != nullptr; }
    std::vector<Vireo::CoordRect> GetDisplayRects() const override { return GetPendingDisplayRects(); }
    void ClearDisplayRects() override { DiscardPendingDisplay(); }
    void InvalidateRectViaOS(const Vireo::CoordRect& rect) override
    {
        if (m_owner)
            m_owner->setNeedsDisplayInRect(CGRectMake(float(rect.left), float(rect.top), float(rect.width), float(rect.height)));
    }
    // Displays nothing at once: the area is only marked, and drawing follows with the native
    // view's next display.
    void DisplayRectViaOS(const Vireo::CoordRect& rect) override { InvalidateRectViaOS(rect); }
    IView* GetIView() override { return this; }
    TNDocWindow* GetTNDocWindow() const override { return m_owner ? m_owner->documentWindow() : nullptr; }

private:
    // Entering and moving set the operation the window answers as the drop action.
    bool DeliverDrag(TNDocWindow::DragPhase phase, XInternalDragReference* drag)
    {
        TNDocWindow* window = GetTNDocWindow();
        // Drags of another kind, and a null one, fail the cast and are refused before the window
        // hears of them.
        auto* cocoa = dynamic_cast<XCocoaDragReference*>(drag);
        if (!window || !cocoa)
            return false;
        Vireo::CoordPoint at;
        cocoa->GetDragMouse(&at, nullptr);
        const unsigned result = window->DeliverDrag(phase, cocoa->DraggingInfo(), *this, at);
        // Only these two phases report an operation back. Leaving and dropping keep the action
        // that was set last.
        if (phase == TNDocWindow::DragPhase::enter || phase == TNDocWindow::DragPhase::update)
            cocoa->SetDragDropAction(result);
        // An operation of 0 means that the window does not take the drag.
        return result != 0;
    }
    // The native view that shows the window's layout view: the nearest one
    // up its tree, the root's when the layout view has none of its own.
    NSView* LayoutNativeView() const
    {
        TNDocWindow* window = GetTNDocWindow();
        DocViewController* doc = window ? window->GetDocViewController() : nullptr;
        const IView* view = doc ? doc->GetLayoutView() : nullptr;
        // Starts at the layout view itself and climbs through its parents, stopping at the first
        // native view. The result is null when there is no layout view or nothing on the way has
        // one.
        for (; view; view = view->GetParent())
            if (view->GetNativeView())
                return static_cast<NSView*>(view->GetNativeView());
        return nullptr;
    }
    void NotifyActiveObjectState()
    {
        TNDocWindow* window = GetTNDocWindow();
        LayoutObjectRenderProxyManager* proxies = window ? window->GetLayoutObjectRenderProxyManager() : nullptr;
        const Vireo::ActiveObjectBase* active = window ? window->GetDataEntryModel().GetActiveObject() : nullptr;
        // Only the object being edited is notified, found by its key; without an active object a
        // focus change needs no redraw here.
        if (proxies && active)
            proxies->NotifyChangeInLayoutObjectState(active->GetObjectKey());
    }

    // Not owned. It is declared before the rendering helper and so set first, which matters
    // because the helper is built with this object as its host and the host's answers read this
    // pointer.
    TNDocWindowTopLevelView* m_owner;
    TopLevelViewRendering m_rendering;
};

}

// The text implementation is made once and lent to the graphics object of each drawing pass.
TNDocWindowTopLevelView::TNDocWindowTopLevelView(CGRect frame)
    : TNTopLevelView(frame), m_text(std::make_unique<XGraphicsTextEmulation>())
{
}

// Defined here, where the type that m_text points to is complete.
TNDocWindowTopLevelView::~TNDocWindowTopLevelView() = default;

NSRef<TNDocWindowTopLevelView> TNDocWindowTopLevelView::create(CGRect frame)
{
    NSRef<TNDocWindowTopLevelView> view(new TNDocWindowTopLevelView(frame));
    // Runs after the constructor has finished, so that virtual calls made from it reach this
    // class's overrides. A view built without this method would miss the step.
    view->commonInit();
    return view;
}

NSRef<TopLevelViewMac> TNDocWindowTopLevelView::createTopLevelView()
{
    return NSRef<TopLevelViewMac>(new TNDocWindowTopLevelViewMac(this));
}

// Without a window there is nothing to begin, and the answer is false.
bool TNDocWindowTopLevelView::beginDrawing() { return m_window && m_window->BeginUpdate(); }

void TNDocWindowTopLevelView::endDrawing()
{
    if (m_window)
        m_window->EndUpdate();
}

bool TNDocWindowTopLevelView::HasActiveText() const
{
    return m_window && m_window->GetKeyboardOwner() && m_window->GetKeyboardOwner()->HasActiveText();
}

bool TNDocWindowTopLevelView::allowMouseEvent(bool isPress)
{
    NSApplication& app = NSApplication::sharedApplication();
    bool allow = true;
    // While a modal window is up, only a view whose own window works in that state gets the mouse.
    if (app.modalWindow())
        allow = window() && window()->worksWhenModal();
    // Without a document window the modal test alone decides.
    if (!m_window || !allow)
        return allow;
    // Only presses are held back by a paused trigger; other mouse events go on to the tests below.
    if (isPress && m_window->TriggerAutoPaused())
        return false;
    if (!m_window->IsValidActiveDocWindow())
        return false;
    return m_window->AllowMouseDown();
}

void TNDocWindowTopLevelView::drawRect(CGContext& context, CGRect dirtyRect)
{
    IView* root = getTopLevelView();
    if (!root)
        return;
    // Painted before the flip, in the native view's own coordinates, so what the tree leaves
    // uncovered shows grey.
    context.SetRGBFillColor(0.9f, 0.9f, 0.9f, 1);
    context.FillRect(dirtyRect);
    cairo_t* cr = context.cairo();
    const double height = bounds().size.height;
    cairo_save(cr);
    // Turns the y axis over, as the tree counts from the top: in a view 600 high, the tree's y of
    // 0 lands at 600 and its 600 at 0. The saved state is restored at the end.
    cairo_translate(cr, 0, height);
    cairo_scale(cr, 1, -1);
    {
        // The inner block makes the graphics object go away before the context is restored beneath
        // it.
        IGraphics graphics(cr, bounds().size.width, height);
        graphics.SetTextImplementation(m_text.get());
        // Keeps the root alive in case drawing releases it; the back end is still used after the
        // tree is drawn.
        IViewReference keep(root);
        ITopLevelViewBackEnd* backEnd = root->GetTopLevelBackEnd();
        if (backEnd)
            backEnd->DoPreUpdateBehavior();
        // The tree is drawn whatever the answer, but the end call is made only for a begin that
        // succeeded.
        const bool rendering = backEnd && backEnd->BeginRendering();
        root->DrawTree(graphics, root->GetBounds());
        if (rendering)
            backEnd->EndRendering();
        // The whole tree has been drawn, not just the dirty part, so areas still waiting for
        // display can be dropped.
        if (backEnd)
            backEnd->DiscardPendingDisplay();
        // The emulation belongs to the view and was only lent, so it is taken back before the
        // graphics object is destroyed.
        graphics.SetTextImplementation(nullptr);
    }
    cairo_restore(cr);
}

NSObject* TNDocWindowTopLevelView::accessibilityFocusedUIElement()
{
    if (!m_window) {
        m_focusAccessibility = nullptr;
        return this;
    }
    // The focus is looked for in the view of the active object first. In layout mode, if that
    // gives nothing, the label of the selected part is taken.
    LayoutViewController* controller = m_window->GetLayoutViewController();
    auto* active = controller ? dynamic_cast<IActiveObjectView*>(controller->GetActiveObjectView()) : nullptr;
    IView* focus = active ? active->Automation_GetFocus() : nullptr;
    if (!focus && m_window->GetUserMode() == Vireo::DataEntryView::kLayoutMode)
        if (SelectionViewManager* selection = m_window->GetSelectionViewManager())
            focus = selection->GetPartManager().GetSelectedPartLabel();
    // Focus on the top-most view is the same as none within the tree, so this native view answers
    // for itself and the held object is let go.
    if (!focus || focus == focus->GetTopMostView()) {
        m_focusAccessibility = nullptr;
        return this;
    }
    // While the edited field's drop-down is open, its list has the focus.
    if (dynamic_cast<FieldTextView*>(focus))
        if (NSObject* list = m_window->GetOpenValueList()) {
            // The list answers for itself, so the object held for the earlier focus is no longer
            // needed.
            m_focusAccessibility = nullptr;
            return list;
        }
    Vireo::RefCountedObjPtr<AccessibilityObject> object = AccessibilityObject::createObject(focus->GetViewID());
    if (!object)
        return this;
    // Its parent is this view, which keeps it.
    if (!object->getWrapper())
        object->setWrapper(NSMake<AccessibilityWrapper>(focus->GetViewID(), 0, this));
    // The wrapper is returned as a plain pointer, and the local reference ends with this call.
    // Holding the object in the member keeps it in being until the focus is asked for again.
    m_focusAccessibility = object;
    return dynamic_cast<NSObject*>(object->getWrapper());
}
