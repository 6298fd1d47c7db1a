/*
 * Connects a document window's layout view to editing: it rebuilds the view and turns presses,
 * drags and drops into new objects, marquee selections, inserted items and new parts. Drawing
 * spans several events: OnMouseDown prepares, HandleDrag adds and resizes the object, OnMouseUp
 * completes it, and m_newObjectKey tells them whether an object exists. TrackNewField and
 * TrackNewPart instead run their own event loops until the button is released. Drops keep their
 * state in the m_drop fields from entry to exit or drop. Editing depends on the
 * SelectionViewManager, which is handed out in layout mode only.
 */
#include "docwindow/NovaLayoutViewController.h"

#include "dialogs/TNError.h"
#include "cocoa/XCocoaDragReference.h"
#include "cocoa/XInternalDragReference.h"
#include "docwindow/CVPreviewDisplay.h"
#include "docwindow/DeviceGuideManager.h"
#include "docwindow/DocViewController.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TopLevelViewMac.h"
#include "DesignSurface/LayoutBackgroundView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewBuilder.h"
#include "DesignSurface/MultiRowViewBuilder.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/NovaLayoutObjectViewFactory.h"
#include "DesignSurface/LayoutObjectView.h"
#include "Lattice/EventSystem.h"
#include "Lattice/ScrollView.h"
#include "Lattice/IEvent.h"
#include "Lattice/igColor.h"
#include "docwindow/ControlMgr.h"
#include "layoutmode/DesignModeLayoutViewBuilder.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/LAY_Paste.h"
#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/PART.h"
#include "layoutmode/PAGE.h"
#include "layoutmode/PartManager.h"
#include "layoutmode/SelectionLayer.h"
#include "layoutmode/SnappingManager.h"
#include "layoutmode/SelectionViewManager.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNLayout.h"
#include "text/XGraphicsTextStyle.h"
#include "text/XScrap.h"
#include "app/CTNNovaApp.h"
#include "docwindow/DocWinControllerMac.h"
#include "AppKit/NSDragging.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSRunLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "Stratum/DBError.h"

namespace {

using LO = Vireo::LayoutObject;

constexpr int kTextTool = 2, kLineTool = 3, kShapeTool = 4, kButtonTool = 5, kFieldTool = 6, kPanelTool = 7,
              kChartTool = 8, kWebViewerTool = 9, kPortalTool = 10, kSegmentedBarTool = 12;

// Stays below 32767, the largest int16_t, because object bounds are stored in that type.
constexpr double kLayoutLimit = 32000;

// Every edge and the centres take part in snapping a dropped frame.
constexpr unsigned int kAllEdges = 63;
// Values of m_dropConstraint; zero there means that no axis is kept.
constexpr int kHorizontalOnly = 3, kVerticalOnly = 7;

bool DragHas(XInternalDragReference* drag, uint32_t type)
{
    // Asking for the flags serves as a test for presence: their value is not used. Only the drag's
    // first item is looked at, and a null drag has nothing.
    uint32_t flags = 0;
    return drag && drag->GetFlavorFlags(1, Vireo::QuadChar(type), &flags) == kXDragNoErr;
}

// The window whose view began the drag; null for a drag from elsewhere.
const NSWindow* DragSourceWindow(XInternalDragReference* drag)
{
    // A step that fails gives null and carries through to the result: another kind of drag
    // reference, no dragging info, or no source view, as when the drag began in another
    // application.
    auto* cocoa = dynamic_cast<XCocoaDragReference*>(drag);
    NSDraggingInfo* info = cocoa ? cocoa->DraggingInfo() : nullptr;
    auto* view = info ? dynamic_cast<NSView*>(info->draggingSource()) : nullptr;
    return view ? view->window() : nullptr;
}

const NSWindow* NativeWindowOf(const Vireo::TNWindowModel* model)
{
    // A null model is allowed, since dynamic_cast of a null pointer gives null.
    auto* window = dynamic_cast<const TNDocWindow*>(model);
    DocWinControllerMac* controller = window ? window->GetWindowController() : nullptr;
    return controller ? controller->GetNativeWindowPtr() : nullptr;
}

// The rectangle between the two corners, at least one unit each way
// except for a line, and inside the layout.
Vireo::CoordRect DrawnRect(const Vireo::CoordPoint& a, Vireo::CoordPoint b, uint8_t kind, double layoutHeight)
{
    // Only the moving corner is limited here. Corners (100, 50) and (40, 90) give left 40, top 50,
    // width 60 and height 40, whichever way the drag went. A line may keep a width or height of
    // zero, or it could not be exactly vertical or horizontal.
    b.x = std::min(b.x, kLayoutLimit);
    b.y = std::min(b.y, layoutHeight);
    Vireo::CoordRect r { std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y) };
    if (kind != LO::kLine) {
        r.width = std::max(r.width, 1.0);
        r.height = std::max(r.height, 1.0);
    }
    r.left = std::max(r.left, 0.0);
    r.top = std::max(r.top, 0.0);
    return r;
}

// A line drawn down to the right, or up to the left, falls.
bool Falls(const Vireo::CoordPoint& a, const Vireo::CoordPoint& b) { return (b.x >= a.x) == (b.y >= a.y); }

void UninstallObjectViews(LayoutView* view)
{
    if (!view)
        return;
    // Uninstalling comes before the removal because the traversal finds only views that are still
    // in the tree.
    NovaLayoutViewController::UninstallObjectViewsIn(view);
    view->RemoveAllLayoutChildren();
}

}

void NovaLayoutViewController::UninstallObjectViewsIn(IView* view)
{
    // Views of other kinds are passed over, but their descendants are still visited, so object
    // views nested in them are found.
    IView::TraverseViewAndDescendants(view, [](IView* v) {
        if (auto* object = dynamic_cast<LayoutObjectView*>(v))
            object->Uninstall();
    });
}

NovaLayoutViewController::NovaLayoutViewController(TNDocWindow& window)
    : m_window(window), m_factory(std::make_unique<NovaLayoutObjectViewFactory>())
{
}

LayoutObjectViewFactory* NovaLayoutViewController::GetLayoutObjectViewFactory() const
{
    return m_factory.get();
}

NovaLayoutViewController::~NovaLayoutViewController()
{
    // The object views are uninstalled here, while the factory and the selection manager still
    // exist: members are destroyed only after this body has ended. The view may be null.
    LayoutView* view = GetView();
    UninstallObjectViews(view);
    if (view)
        view->RemoveFromParent();
}

void NovaLayoutViewController::Init(IView* parent)
{
    LayoutViewController::Init(parent);
    LayoutView* view = GetView();
    if (!view)
        return;
    view->SetPlainTextStyle(std::make_unique<XGraphicsTextStyle>(0, 12, 0, igColor::kBlack, false));
    if (LayoutBackgroundView* background = view->GetBackgroundView()) {
        TNDocWindow* window = &m_window;
        // The colour is read from the window whenever the background asks, so a later change needs
        // no new source. A style colour marked none becomes fully transparent.
        background->SetTableViewBackgroundColorSource([window] {
            const Vireo::TNStyle::Color c = window->GetTableViewBackgroundColor();
            return igColor { c.red, c.green, c.blue, c.none ? 0.f : c.alpha };
        });
    }
}

// Outside a form view in layout mode the base class chooses the builder. The design builder is
// made on first use, from the view and manager of that moment, and then reused. A null result, for
// want of a view or manager, makes Rebuild do nothing.
LayoutViewBuilder* NovaLayoutViewController::GetLayoutViewBuilder()
{
    if (m_window.GetUserMode() != Vireo::DataEntryView::kLayoutMode
        || m_window.GetViewStyle() != Vireo::DataEntryView::kFormView)
        return LayoutViewController::GetLayoutViewBuilder();
    LayoutObjectRenderProxyManager* manager = GetRenderProxyManager();
    LayoutView* view = GetView();
    if (!manager || !view)
        return nullptr;
    if (!m_designBuilder)
        m_designBuilder = std::make_unique<DesignModeLayoutViewBuilder>(m_window, *view, GetLayoutObjectViewFactory(),
            *manager);
    return m_designBuilder.get();
}

// Null outside layout mode, and the event methods use that as their test of the mode. The manager
// is made on first use and kept when the mode changes, so m_selection can be set while this
// returns null; Rebuild relies on the difference.
SelectionViewManager* NovaLayoutViewController::GetSelectionViewManager() const
{
    if (m_window.GetUserMode() != Vireo::DataEntryView::kLayoutMode)
        return nullptr;
    if (!m_selection)
        m_selection = std::make_unique<SelectionViewManager>(m_window);
    return m_selection.get();
}

// Null outside layout mode, so object views have this delegate only while the layout is edited.
ILayoutObjectViewDelegate* NovaLayoutViewController::GetObjectViewDelegate() const
{
    return GetSelectionViewManager();
}

// Zero means the tool draws no object, and DrawNewObject stops on it. Some kinds also depend on
// the tool's mode: the shape tool gives a rectangle for mode 0, a rounded rectangle for 1 and an
// oval for other values. Charts and web viewers share one kind.
uint8_t NovaLayoutViewController::GetTypeFromTool(TNDocWindow& window, int tool)
{
    ControlMgr& controls = window.GetControlMgr();
    switch (tool) {
    case kTextTool:
        return LO::kText;
    case kLineTool:
        return LO::kLine;
    case kShapeTool:
        return controls.GetCurrentShapeToolMode() == 0 ? LO::kRectangle
            : controls.GetCurrentShapeToolMode() == 1  ? LO::kRoundedRectangle
                                                       : LO::kOval;
    case kButtonTool:
        return controls.GetCurrentButtonToolMode() == 1 ? LO::kPopoverButton : LO::kButton;
    case kFieldTool:
        return LO::kField;
    case kPanelTool:
        return controls.GetCurrentPanelToolMode() == 1 ? LO::kSlideControl : LO::kTabControl;
    case kChartTool:
    case kWebViewerTool:
        return LO::kExternal;
    case kPortalTool:
        return LO::kPortal;
    case kSegmentedBarTool:
        return LO::kSegmentedBar;
    default:
        return 0;
    }
}

// Wider than GetTypeFromTool: a tool that maps to no kind still counts as drawing here. Its press
// clears the selection and its drag is claimed, but nothing is added.
bool NovaLayoutViewController::IsDrawingTool() const
{
    const int tool = m_window.GetControlMgr().GetCurrentTool();
    return tool != ControlMgr::kPointerTool && tool != ControlMgr::kFormatPainterTool;
}

// The result tells whether the press was taken. Buttons above 1, and presses outside layout mode,
// are left to others.
bool NovaLayoutViewController::OnMouseDown(const IMouseButtonDownEvent* event)
{
    SelectionViewManager* selection = GetSelectionViewManager();
    LayoutView* view = GetView();
    if (!selection || !event || !view || event->button > 1)
        return false;
    // When the layout may not be modified the press is still claimed, so nothing else acts on it.
    if (!selection->WillModifyLayout())
        return true;
    selection->SetLastMouseDown(event->location);
    const bool drawing = IsDrawingTool();
    // Button 1 opens the context handling, but with a drawing tool it is taken without effect.
    if (event->button == 1) {
        if (!drawing)
            selection->LayoutContextClicked(event->location);
        return true;
    }
    // The text tool acts at the press itself; the drag that may follow is turned away in
    // DrawNewObject.
    if (drawing && m_window.GetControlMgr().GetCurrentTool() == kTextTool) {
        TextToolClick(event->location);
        return true;
    }
    // No object is added yet: the first drag does that, so a click without movement draws nothing.
    // Clearing the refusal gives this press a fresh try.
    if (drawing) {
        selection->ClearSelection();
        m_drawRefused = false;
        return true;
    }
    // With Shift held the present selection survives the start of the marquee.
    if (!(event->modifiers & IEvent::kShiftKey))
        selection->ClearSelection();
    selection->BeforeStartMarqueeSelection();
    selection->StartMarqueeSelection(event->location);
    return true;
}

// A running marquee takes the drag before the tool is looked at. Its rectangle is normalised, so a
// drag from (80, 60) to (20, 90) gives left 20, top 60, width 60 and height 30.
bool NovaLayoutViewController::HandleDrag(const Vireo::CoordPoint& from, const Vireo::CoordPoint& to, uint32_t)
{
    SelectionViewManager* selection = GetSelectionViewManager();
    if (!selection)
        return false;
    if (selection->IsMarqueeActive()) {
        const double left = std::min(from.x, to.x), top = std::min(from.y, to.y);
        selection->UpdateMarqueeSelection({ left, top, std::max(from.x, to.x) - left, std::max(from.y, to.y) - top });
        return true;
    }
    if (!IsDrawingTool())
        return false;
    DrawNewObject(from, to);
    return true;
}

// Asked again on entry, on updates and at the drop, since mode, access or the file's state can
// change during a drag. A drag begun by the selection itself skips the paste test. The answer is
// also written into the drag as its action, 1 or 0.
bool NovaLayoutViewController::AcceptsDrop(XInternalDragReference* drag)
{
    SelectionViewManager* selection = GetSelectionViewManager();
    const auto& layout = m_window.GetLayout();
    const bool accepts = drag && selection && layout && m_window.GetUserMode() == Vireo::DataEntryView::kLayoutMode
        && layout->GetLayoutAccess() == Vireo::TNLayout::kFullAccess && LAY_FileCanTakeWrites(m_window)
        && (selection->IsSystemDragging() || LAY_CanPaste(drag, 1));
    if (drag)
        drag->SetDragDropAction(accepts ? 1 : 0);
    return accepts;
}

// When set, this is called in place of CTNNovaApp::TopDocumentWindow to find the front document
// window.
std::function<Vireo::TNWindowModel*()> NovaLayoutViewController::sFrontDocumentWindow;

// The result is no position: width and height hold the size of the dragged objects, while left and
// top hold the pointer's offset inside them. The data is two floats for the size, 8 bytes,
// optionally followed by two for the offset. The flavor calls return nonzero on failure.
bool NovaLayoutViewController::ReadDragSize(XInternalDragReference* drag, Vireo::CoordRect& size)
{
    long length = 0;
    if (!drag || drag->GetFlavorDataSize(1, Vireo::QuadChar(XScrap::kType_XMLD), &length) || length < 8)
        return false;
    float values[4] = {};
    // Goes in as the buffer's capacity of 16 bytes and is then read as the number of bytes
    // received, which decides whether the offset was given.
    long read = long(sizeof values);
    if (drag->GetFlavorData(1, Vireo::QuadChar(XScrap::kType_XMLD), values, &read, 0) || read < 8)
        return false;
    // The floats come from outside this view, so NaN, infinity, zero, negative sizes and sizes
    // above the limit are refused before they can become a frame.
    const auto usable = [](float v) { return std::isfinite(v) && v > 0 && v <= float(kLayoutLimit); };
    if (!usable(values[0]) || !usable(values[1]))
        return false;
    // The pointer's hold on the objects, when given and inside them.
    float x = 0, y = 0;
    if (read >= long(sizeof values) && std::isfinite(values[2]) && std::isfinite(values[3]) && values[2] >= 0
        && values[3] >= 0 && values[2] <= values[0] && values[3] <= values[1]) {
        // Otherwise both stay zero, which puts the pointer at the objects' top left corner.
        x = values[2];
        y = values[3];
    }
    size = { x, y, values[0], values[1] };
    return true;
}

// With the pointer at (210.4, 95) and an offset of (30, 15) the frame starts at (180, 80). Without
// a readable size the result is an empty rectangle at the pointer, and the callers take a width of
// zero to mean that there is no frame to snap or describe.
Vireo::CoordRect NovaLayoutViewController::DropRectAtPointer(XInternalDragReference* drag) const
{
    Vireo::CoordPoint mouse;
    if (drag)
        drag->GetDragMouse(&mouse, nullptr);
    Vireo::CoordRect size;
    if (!ReadDragSize(drag, size))
        return { std::max(0.0, mouse.x), std::max(0.0, mouse.y), 0, 0 };
    return { std::max(0.0, std::round(mouse.x - size.left)), std::max(0.0, std::round(mouse.y - size.top)),
        size.width, size.height };
}

// Leaves m_dropRefused alone: the exit and drop methods reset that themselves. Outside layout mode
// only the ruler marks and the stored rectangles are cleared.
void NovaLayoutViewController::ClearDropFeedback()
{
    PAGE_HideRulerHilite(m_window);
    if (SelectionViewManager* selection = GetSelectionViewManager()) {
        if (SelectionLayer* layer = selection->GetSelectionLayer())
            layer->SetDrawMarqueeSelection({}, 0);
        selection->ClearDynamicGuides(true, true);
    }
    m_dropRect = m_dropStart = {};
    m_dropConstraint = 0;
}

bool NovaLayoutViewController::OnDragTargetEntered(XInternalDragReference*& drag)
{
    m_dropConstraint = 0;
    // Layout objects are taken only from the front document window.
    const NSWindow* source = DragHas(drag, XScrap::kType_XMLD) ? DragSourceWindow(drag) : nullptr;
    // The front window is looked up only when a source window is known. With no source or no front
    // window, m_dropRefused becomes false and the drag goes on to the ordinary test.
    const NSWindow* front = !source ? nullptr
        : NativeWindowOf(sFrontDocumentWindow ? sFrontDocumentWindow() : CTNNovaApp::TopDocumentWindow(false, true));
    m_dropRefused = front && source != front;
    if (m_dropRefused) {
        drag->SetDragDropAction(0);
        return false;
    }
    if (!AcceptsDrop(drag))
        return false;
    SelectionViewManager* selection = GetSelectionViewManager();
    if (selection && DragHas(drag, kScrapTypeLayoutXML)) {
        // The entry frame is remembered as the origin from which later updates measure both the
        // snapping distance and the axis that Shift keeps.
        m_dropRect = m_dropStart = DropRectAtPointer(drag);
        selection->ReCalcDynamicGuidesMatchMapIfNeed(false, true);
        if (SelectionLayer* layer = selection->GetSelectionLayer())
            layer->SetDrawMarqueeSelection(m_dropRect, 0);
        // Objects that come from a different window bring this one forward.
        if (DragHas(drag, XScrap::kType_XMLD) && source != NativeWindowOf(&m_window))
            m_window.SelectWindow(true);
    }
    return true;
}

bool NovaLayoutViewController::OnDragTargetUpdated(XInternalDragReference*& drag)
{
    // The refusal made on entry holds until the drag leaves or drops, even if the front window
    // changes meanwhile.
    if (m_dropRefused) {
        if (drag)
            drag->SetDragDropAction(0);
        return false;
    }
    if (!AcceptsDrop(drag))
        return false;
    SelectionViewManager* selection = GetSelectionViewManager();
    // Items without layout XML are accepted but get no frame, guides or ruler marks.
    if (!selection || !DragHas(drag, kScrapTypeLayoutXML))
        return true;
    Vireo::CoordRect rect = DropRectAtPointer(drag);
    uint16_t modifiers = 0;
    drag->GetDragModifiers(&modifiers, nullptr, nullptr);
    // Command turns off snapping and guides for this update. Shift is separate: from a start of
    // (100, 100) a frame at (130, 110) has gone 30 across and 10 down, so the horizontal axis is
    // kept and top stays 100. A tie keeps the vertical one, and releasing Shift forgets the
    // choice.
    const bool free = modifiers & kXDragCmdKey;
    // Shift keeps the axis the drag first went along.
    if (!(modifiers & kXDragShiftKey))
        m_dropConstraint = 0;
    else if (m_dropConstraint == 0 && (rect.left != m_dropStart.left || rect.top != m_dropStart.top))
        m_dropConstraint = std::abs(rect.left - m_dropStart.left) > std::abs(rect.top - m_dropStart.top) ? kHorizontalOnly
                                                                                                      : kVerticalOnly;
    SnappingManager& snapping = selection->GetSnappingManager();
    // As a move does: the whole way from where the drag came in.
    if (!free && snapping.ShouldSnap() && rect.width > 0 && rect.height > 0) {
        const Vireo::CoordPoint delta { rect.left - m_dropStart.left, rect.top - m_dropStart.top };
        Vireo::CoordPoint snapped = delta;
        if (snapping.Snap(kAllEdges, m_dropStart, 0, delta, false, snapped)) {
            rect.left = m_dropStart.left + snapped.x;
            rect.top = m_dropStart.top + snapped.y;
        }
    }
    // Applied after snapping, which could otherwise have moved the frame along the axis that is
    // held.
    if (m_dropConstraint == kHorizontalOnly)
        rect.top = m_dropStart.top;
    else if (m_dropConstraint == kVerticalOnly)
        rect.left = m_dropStart.left;
    if (free)
        selection->ClearDynamicGuides(false, false);
    else if (snapping.ShouldSnap() && rect.width > 0)
        selection->UpdateDynamicGuides(kAllEdges, false, rect, false);
    // The marquee and the tooltip are refreshed only when the frame has changed, since updates
    // also arrive while the pointer rests.
    if (rect != m_dropRect) {
        m_dropRect = rect;
        if (SelectionLayer* layer = selection->GetSelectionLayer())
            layer->SetDrawMarqueeSelection(m_dropRect, 0);
        if (m_dropRect.width > 0)
            selection->ShowDynamicTooltip(m_dropRect, true, -1);
    }
    PAGE_TrackRulerHilite(m_window, m_dropRect);
    if (m_dropRect.width > 0)
        drag->SetDragItemDropBounds(1, m_dropRect);
    return true;
}

bool NovaLayoutViewController::OnDragTargetExited(XInternalDragReference*& drag)
{
    (void)drag;
    ClearDropFeedback();
    m_dropRefused = false;
    return true;
}

bool NovaLayoutViewController::OnDragTargetDrop(XInternalDragReference*& drag)
{
    // The flag is copied and cleared first, so whichever way this method returns, the next drag
    // starts without it.
    const bool refused = m_dropRefused;
    m_dropRefused = false;
    if (refused || !AcceptsDrop(drag) || m_window.OpenLayout(true)) {
        ClearDropFeedback();
        return false;
    }
    Vireo::CoordRect size;
    // The size is read only to name the undo step: objects that carry a usable size count as an
    // insert, other items as a drop.
    const Vireo::UndoOperations operation = DragHas(drag, kScrapTypeLayoutXML) && ReadDragSize(drag, size)
        ? Vireo::kUndoInsert
        : Vireo::kUndoDrop;
    ClearDropFeedback();
    // DropItems returns an error value, so success is its negation.
    return !LMU_DropItemsCommand::DropItems(m_window, drag, 1, operation);
}

// The first call of a drag takes the undo snapshot and adds the object; the later ones change the
// bounds of that same object, so the whole drag is one undo step.
void NovaLayoutViewController::DrawNewObject(const Vireo::CoordPoint& from, const Vireo::CoordPoint& to)
{
    SelectionViewManager* selection = GetSelectionViewManager();
    const auto& layout = m_window.GetLayout();
    const uint8_t kind = GetTypeFromTool(m_window, m_window.GetControlMgr().GetCurrentTool());
    // The text tool makes its object at the press.
    if (!selection || !layout || !kind || kind == LO::kText || m_drawRefused)
        return;
    Vireo::CoordPoint end = to;
    LAY_GridifyPt(m_window, {}, end);
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    const double height = layout->GetPartList().GetTotalHeight();
    // The tests below run in order and stop at the first refusal, so the snapshot is taken last,
    // once the others have passed. A refusal is kept until the button is released, or each further
    // movement would try again.
    if (m_newObjectKey == LO::kNoObjectKey) {
        // A drag that starts below the layout's last part draws nothing.
        m_drawRefused = from.y >= height || !selection->WillModifyLayout()
            || LMU_Command::SnapShotCommand(m_window, Vireo::kUndoInsert, Vireo::kSnapshotPlain, true, true);
        if (m_drawRefused)
            return;
        // The anchor is adjusted once and kept; the resizing calls use it in place of the raw
        // starting point.
        m_newObjectAnchor = from;
        LAY_GridifyPt(m_window, {}, m_newObjectAnchor);
        m_newObjectKey = LAY_AddDrawnObject(m_window, kind, DrawnRect(m_newObjectAnchor, end, kind, height), Falls(from, to));
        if (m_newObjectKey == LO::kNoObjectKey) {
            // Nothing was added, so the snapshot just taken is removed; otherwise Undo would offer
            // a step that changes nothing.
            m_window.GetCommandManager().DeleteLastCommand(true, true);
            m_drawRefused = true;
            return;
        }
        // The press may have gone to a parts view that the rebuild replaces:
        // the rest of the drag comes to the layout view.
        if (IView* capture = EventSystem::Get().GetMouseCaptureView(); capture && capture != GetView())
            EventSystem::Get().RedirectMouseCapture(capture, GetView());
        m_window.UpdateWindow(true, false);
        return;
    }
    // The object can be gone from the store between two drag events; the drag then has no further
    // effect.
    if (!store.GetObject(m_newObjectKey))
        return;
    const Vireo::CoordRect r = DrawnRect(m_newObjectAnchor, end, kind, height);
    // The edges are rounded, not the size: left 10.4 with width 20.4 becomes 10 and 31. The order
    // is top, left, bottom, right.
    store.SetBounds(m_newObjectKey, { int16_t(std::lround(r.top)), int16_t(std::lround(r.left)),
                                        int16_t(std::lround(r.Bottom())), int16_t(std::lround(r.Right())) });
    if (kind == LO::kLine) {
        // Worked out again on each movement because the pointer may cross the anchor. From (10,
        // 10) to (50, 40) the line falls and the vertical flag is set; from (10, 40) to (50, 10)
        // it rises and the flag is cleared. The horizontal flag is set in both cases.
        const uint32_t flags = store.GetObject(m_newObjectKey)->GetFlags() | LO::kLineFlippedHorizontally;
        store.SetFlags(m_newObjectKey,
            Falls(m_newObjectAnchor, end) ? flags | LO::kLineFlippedVertically : flags & ~uint32_t(LO::kLineFlippedVertically));
    }
    // The store holds the new bounds, but the view on screen has to be told to take them up; this
    // avoids a rebuild for each movement.
    if (auto* object = dynamic_cast<LayoutObjectView*>(GetView()->GetView(m_newObjectKey, 1, false)))
        object->UpdateFrame();
    selection->UpdateKnobs();
}

void NovaLayoutViewController::TextToolClick(const Vireo::CoordPoint& point)
{
    // A click on a text object edits its text; elsewhere a new one is made.
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return;
    // The first match in the store's order wins. Objects inside a group are passed over, and the
    // right and bottom edges do not belong to an object, so a click at b.right misses it.
    for (const LO* object : layout->GetObjectStore().GetAllObjects()) {
        const Vireo::XRect& b = object->GetBounds();
        if (object->GetKind() == LO::kText && !object->GetOwningGroup() && point.x >= b.left && point.x < b.right
            && point.y >= b.top && point.y < b.bottom) {
            if (Vireo::Error e = LAY_EnterLayoutText(m_window, object->GetKey(), false, true))
                TNError::HandleError(TNError(e));
            return;
        }
    }
    // Cancelling is the user's choice and shows no error message.
    if (Vireo::Error e = LMU_LAY_TrackNewTextObjectCommand::LAY_TrackNewTextObject(m_window, point); e && e.Code() != Vireo::DBErr::kCancelled)
        TNError::HandleError(TNError(e));
}

// Follows the mouse in its own loop and returns whether a field was kept. The point passed in is
// not used: positions are taken from the events.
bool NovaLayoutViewController::TrackNewField(const Vireo::CoordPoint&)
{
    // The field goes where a press would have put it, in the window's field tool mode.
    constexpr uint8_t kCurrentFieldToolMode = 6;
    LayoutView* layoutView = GetView();
    auto* root = layoutView ? dynamic_cast<TopLevelViewMac*>(layoutView->GetTopLevelBackEnd()) : nullptr;
    SelectionViewManager* selection = GetSelectionViewManager();
    const auto& layout = m_window.GetLayout();
    if (!root || !selection || !layout || !NSApp)
        return false;
    const double height = layout->GetPartList().GetTotalHeight(), width = double(m_window.GetShownLayoutWidth());
    // An event's location is in window coordinates, so it goes through the top-level view before
    // it can be turned into a layout point.
    const auto toLayout = [&](const NSEvent& e) {
        return layoutView->ConvertPointFromView(root->LocationInView(e.locationInWindow()), root);
    };
    const auto inside = [&](const Vireo::CoordPoint& p) { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; };
    // If the button is already up, its event is the current one. Waiting for another release would
    // block, so the loop is skipped.
    NSRef<NSEvent> up;
    if (NSEvent* current = NSApp->currentEvent(); current && current->type() == NSEventTypeLeftMouseUp)
        up = NSRef<NSEvent>(current);
    const NSEventMask follow = NSEventMaskFromType(NSEventTypeLeftMouseDragged) | NSEventMaskFromType(NSEventTypeLeftMouseUp);
    LO::Key key = LO::kNoObjectKey;
    Vireo::CoordRect start;
    Vireo::CoordPoint anchor;
    while (!up) {
        // Matching events are taken off the queue, so the views do not see this drag as well. The
        // distant date makes the call wait for the next one.
        NSRef<NSEvent> next = NSApp->nextEventMatchingMask(follow, NSClock::kDistantFuture, NSEventTrackingRunLoopMode, true);
        if (!next)
            break;
        if (next->type() == NSEventTypeLeftMouseUp) {
            up = next;
            break;
        }
        const Vireo::CoordPoint p = toLayout(*next);
        if (key == LO::kNoObjectKey) {
            // The field appears once the pointer is over the layout.
            if (!inside(p) || (key = LAY_AddTrackedField(m_window, p, kCurrentFieldToolMode)) == LO::kNoObjectKey)
                continue;
            // The first bounds and the pointer at that moment stay fixed; later positions are
            // worked out from them, so rounding and snapping do not add up from one movement to
            // the next.
            const Vireo::XRect b = layout->GetObjectStore().GetObject(key)->GetBounds();
            start = { double(b.left), double(b.top), double(b.Width()), double(b.Height()) };
            anchor = p;
            selection->SetSelection({ key });
            m_window.UpdateWindow(true, false);
            continue;
        }
        TrackNewField_HandleDrag(key, start, anchor, p, (next->modifierFlags() & NSEventModifierFlagCommand) != 0);
    }
    // If the loop ended without a release, the point (-1, -1) counts as outside the layout, and a
    // field already added is removed below.
    const Vireo::CoordPoint at = up ? toLayout(*up) : Vireo::CoordPoint { -1, -1 };
    // No drag event placed a field, but the release may still be over the layout. The point is
    // stored first because LAY_InsertNewField is not given one.
    if (key == LO::kNoObjectKey) {
        if (!up || !inside(at))
            return false;
        selection->SetLastMouseDown(at);
        const bool kept = LAY_InsertNewField(m_window, kCurrentFieldToolMode);
        m_window.UpdateWindow(true, false);
        return kept;
    }
    // Let go outside the layout the field goes again.
    if (!inside(at)) {
        // The selection lets go of the field before the object is removed, so it does not refer to
        // a key that no longer exists.
        selection->ClearDynamicGuides(true, false);
        selection->ForgetSelection();
        layout->GetObjectStore().RemoveObject(key);
        m_window.GetDocViewController()->LayoutViewNeedsUpdate(true);
        m_window.UpdateWindow(true, false);
        return false;
    }
    // The release can be at another point than the last drag event, so the field is moved once
    // more before it is completed.
    TrackNewField_HandleDrag(key, start, anchor, at, (up->modifierFlags() & NSEventModifierFlagCommand) != 0);
    // The last move shows its guides again: they go with the drag.
    selection->ClearDynamicGuides(true, false);
    selection->ReparentSelection();
    const bool kept = LAY_CompleteTrackedField(m_window, key, kCurrentFieldToolMode);
    m_window.UpdateWindow(true, false);
    return kept;
}

void NovaLayoutViewController::TrackNewField_HandleDrag(LO::Key key, const Vireo::CoordRect& start,
    const Vireo::CoordPoint& anchor, const Vireo::CoordPoint& point, bool free)
{
    SelectionViewManager* selection = GetSelectionViewManager();
    const auto& layout = m_window.GetLayout();
    if (!selection || !layout || !layout->GetObjectStore().GetObject(key))
        return;
    const double height = layout->GetPartList().GetTotalHeight();
    // Measured from the anchor: a field at (100, 40) picked up at (110, 45) and dragged to (150,
    // 65) moves by (40, 20) to (140, 60), unless snapping changes the distance.
    Vireo::CoordPoint delta { point.x - anchor.x, point.y - anchor.y };
    SnappingManager& snapping = selection->GetSnappingManager();
    if (!free && snapping.ShouldSnap()) {
        selection->ReCalcDynamicGuidesMatchMapIfNeed(false, false);
        Vireo::CoordPoint snapped = delta;
        if (snapping.Snap(kAllEdges, start, 0, delta, false, snapped))
            delta = snapped;
    }
    Vireo::CoordRect r { start.left + delta.x, start.top + delta.y, start.width, start.height };
    // The field may not leave the layout to the left, above or below. The inner max keeps the
    // upper limit from falling below zero, which std::clamp does not allow; a field taller than
    // the layout gets top 0.
    r.left = std::max(0.0, r.left);
    r.top = std::clamp(r.top, 0.0, std::max(0.0, height - r.height));
    layout->GetObjectStore().SetBounds(key, { int16_t(std::lround(r.top)), int16_t(std::lround(r.left)),
                                                int16_t(std::lround(r.Bottom())), int16_t(std::lround(r.Right())) });
    if (auto* view = dynamic_cast<LayoutObjectView*>(GetView()->GetView(key, 1, false)))
        view->UpdateFrame();
    if (free)
        selection->ClearDynamicGuides(false, false);
    else if (snapping.ShouldSnap())
        selection->UpdateDynamicGuides(kAllEdges, false, r, false);
    selection->UpdateKnobs();
    // Near the visible area's edges the window scrolls by four times the
    // distance past its inner margin.
    constexpr double kMargin = 8;
    ScrollerViewController* scroller = m_window.GetScrollerViewController();
    ScrollView* scroll = scroller ? scroller->GetScrollView() : nullptr;
    IView* content = scroll ? scroll->GetDocumentView() : nullptr;
    if (!content)
        return;
    const Vireo::CoordPoint q = GetView()->ConvertPointToView(point, content);
    const Vireo::CoordRect visible = content->GetVisibleBounds();
    // In an area lower than 16 points the two margins would overlap, so it is not scrolled.
    if (visible.height < 2 * kMargin)
        return;
    // With the visible bottom at 500 the margin starts at 492, so a pointer at 495 is 3 past it
    // and scrolls by 12. The upper margin works the same way with a negative distance.
    if (q.y >= visible.Bottom() - kMargin)
        scroll->ScrollBy(0, 4 * (q.y - (visible.Bottom() - kMargin)));
    else if (q.y < visible.top + kMargin)
        scroll->ScrollBy(0, 4 * (q.y - (visible.top + kMargin)));
}

// Both edges count as inside, so a point on the border of two parts finds the one with the lower
// index. Removed parts are skipped, and -1 stands for a point in no part or for no layout.
int16_t NovaLayoutViewController::TrackNewPart_GetTargetPart(double y) const
{
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return -1;
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    for (size_t i = 0; i < parts.Count(); ++i) {
        const Vireo::LayoutPart& part = parts.GetPart(i);
        if (!part.IsRemoved() && y >= part.GetTop() && y <= part.GetTop() + part.GetHeight())
            return int16_t(i);
    }
    return -1;
}

// Works out where a dropped part would go and how high it would be. An index of -1 on success
// means after the last part. On a refusal the user has already seen the error, so the caller only
// has to stop.
bool NovaLayoutViewController::TrackNewPart_GetNewPart(int16_t& index, int& height, double y) const
{
    using Part = Vireo::LayoutPart;
    constexpr int16_t kPartCannotGoThere = 3752;
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return false;
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    auto has = [&](Part::PartType type) {
        int16_t unused = 0;
        return PART_Get(m_window, type, kPartInfoNone, unused);
    };
    index = TrackNewPart_GetTargetPart(y);
    bool refused = false;
    int offset = 0;
    if (index < 0) {
        // Below the parts the height is measured from the end of the last one, or from zero in a
        // layout without parts. A bottom navigation part has to stay last, so nothing goes after
        // it.
        const int16_t last = PART_GetLastIndex(*layout);
        refused = has(Part::kBottomNavigation);
        offset = last < 0 ? 0 : parts.GetPart(size_t(last)).GetTop() + parts.GetPart(size_t(last)).GetHeight();
    } else {
        const Part& target = parts.GetPart(size_t(index));
        offset = target.GetTop();
        // The part above which a new part of the target's type could not go.
        static constexpr std::pair<Part::PartType, Part::PartType> kPaired[] = {
            { Part::kTitleHeader, Part::kTopNavigation }, { Part::kHeader, Part::kTitleHeader },
            { Part::kLeadingGrandSummary, Part::kHeader }, { Part::kFooter, Part::kTrailingGrandSummary },
            { Part::kTitleFooter, Part::kFooter }, { Part::kBottomNavigation, Part::kTitleFooter } };
        // A drop within one unit of the target's lower edge is refused, and so is a drop into the
        // top navigation part, since a new part would go above it.
        if (std::abs(target.GetTop() + target.GetHeight() - y) < 1 || target.GetType() == Part::kTopNavigation)
            refused = true;
        // For example, a drop into the header is refused when the layout has a title header,
        // because no part fits between the two.
        for (const auto& [type, paired] : kPaired)
            if (target.GetType() == type && has(paired))
                refused = true;
    }
    // The new part reaches from the offset to the pointer: a pointer at 160 in a part that starts
    // at 100 gives 60. Zero or less leaves no part to add.
    height = int(std::lround(y)) - offset;
    if (refused || height <= 0) {
        TNError::HandleError(TNError(kPartCannotGoThere));
        return false;
    }
    return true;
}

// Sets the two frames that show the new part during the drag, then places them with a first
// movement to the origin. TrackNewPart_HandleDrag moves these frames, so this has to run before
// it.
void NovaLayoutViewController::TrackNewPart_StartFrames()
{
    const auto& layout = m_window.GetLayout();
    SelectionViewManager* selection = GetSelectionViewManager();
    if (!layout || !selection)
        return;
    // A scale setting of zero or less is taken as 1.
    const double z = m_window.GetScaleSetting() > 0 ? m_window.GetScaleSetting() : 1;
    const double labelWidth = m_window.GetPartWidth();
    const double t = z < 1 ? labelWidth * z - 1 : labelWidth - 4;
    Vireo::CoordRect page;
    m_window.GetPageRect(page);
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    const double top = std::max(0.0, parts.Count() > 0 ? parts.GetPart(0).GetTop() - 1.0 : 0.0);
    double width = layout->GetLayoutWidth();
    if (m_window.HasFlag(Vireo::TNWindowModel::kFlagPaperMargins))
        width = std::min(width, page.width);
    // With scale 1 and a label width of 20, t is 16 and the frame's height is 17 less the page's
    // top.
    m_newPartFrame = { 0, top, width, t + 1 - page.top * z };
    const double labelLeft = std::max(page.left, 0.0);
    const double labelSpan = selection->GetPartManager().LabelsAreVertical() ? 0 : 50;
    // The label frame starts at zero and is as high as the part frame's bottom, so both end at the
    // same line. Later movements shift the two equally and keep it so.
    m_newPartLabelFrame = { labelLeft, 0, labelSpan, m_newPartFrame.Bottom() };
    m_newPartStart = { m_newPartLabelFrame.left, m_newPartLabelFrame.top };
    TrackNewPart_HandleDrag({ 0, 0 });
}

void NovaLayoutViewController::TrackNewPart_HandleDrag(const Vireo::CoordPoint& point)
{
    // The frames' bottom follows the pointer, never above the layout's top.
    const double y = point.y < 0 ? 0 : point.y - m_newPartFrame.height;
    // Only the change since the last call is added to the frames, so m_newPartStart has to be
    // brought up to date each time. With a frame 17 high that began at top 0, a pointer at 120
    // gives y 103, and the frame spans 103 to 120.
    const double dy = y - m_newPartStart.y;
    m_newPartFrame.top += dy;
    m_newPartLabelFrame.top += dy;
    m_newPartStart = { point.x, y };
    if (SelectionViewManager* selection = GetSelectionViewManager())
        selection->GetPartManager().DrawFrames(m_newPartFrame, m_newPartLabelFrame, 8);
}

// Returns true only when a part was added. The layout is opened first, and the part list stays
// unchanged until the release point, the target and the option dialog have been passed.
bool NovaLayoutViewController::TrackNewPart(const Vireo::CoordPoint&)
{
    if (m_window.OpenLayout(true, false))
        return false;
    IView* layoutView = GetView();
    auto* root = layoutView ? dynamic_cast<TopLevelViewMac*>(layoutView->GetTopLevelBackEnd()) : nullptr;
    if (!root || !NSApp)
        return false;
    auto inLayout = [&](NSEvent* e) { return layoutView->ConvertPointFromView(root->LocationInView(e->locationInWindow()), root); };
    NSRef<NSEvent> up;
    if (NSEvent* current = NSApp->currentEvent(); current && current->type() == NSEventTypeLeftMouseUp)
        up = NSRef<NSEvent>(current);
    TrackNewPart_StartFrames();
    // Its destructor clears the frames on the way out, whichever return below is taken, so they
    // also stay in place while the option dialog is open.
    struct ClearFrames {
        NovaLayoutViewController& c;
        ~ClearFrames()
        {
            c.m_newPartFrame = c.m_newPartLabelFrame = {};
            if (SelectionViewManager* selection = c.GetSelectionViewManager())
                selection->GetPartManager().DrawFrames({}, {}, PartManager::kAllEdges);
        }
    } clear { *this };
    const NSEventMask follow = NSEventMaskFromType(NSEventTypeLeftMouseDragged) | NSEventMaskFromType(NSEventTypeLeftMouseUp);
    while (!up) {
        NSRef<NSEvent> next = NSApp->nextEventMatchingMask(follow, NSClock::kDistantFuture, NSEventTrackingRunLoopMode, true);
        // Without an event there is no release point, so the drag ends with nothing added.
        if (!next)
            return false;
        if (next->type() == NSEventTypeLeftMouseUp)
            up = next;
        else
            TrackNewPart_HandleDrag(inLayout(next.get()));
    }
    const Vireo::CoordPoint at = inLayout(up.get());
    const Vireo::CoordRect bounds = layoutView->GetBounds();
    // A release beside the view, above it or below the greatest layout height drops the part.
    if (at.x < bounds.left || at.x >= bounds.Right() || at.y < 0 || at.y > kMaxLayoutHeight)
        return false;
    int16_t index = -1;
    int height = 0;
    if (!TrackNewPart_GetNewPart(index, height, at.y))
        return false;
    // The type and height are starting values for the dialog; the height is replaced below by the
    // dropped one.
    Vireo::LayoutPart part(Vireo::LayoutPart::kHeader, 40);
    if (!PART_OptionDialog(m_window, kPartModeDrop, part, index))
        return false;
    // Fetched only after the dialog has closed, so the part list is the one in place at that time.
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return false;
    Vireo::LayoutPartList& parts = layout->GetPartList();
    // The index is translated before the list changes; -1 stays as it is and appends the part.
    const int16_t at16 = index < 0 ? -1 : PART_GetTrueIndex(parts, index);
    part.SetHeight(int16_t(height));
    if (parts.AddPart(part, at16))
        return false;
    // An appended part is the last one: three parts before the call make four, and the new one has
    // index 3.
    const int16_t added = at16 < 0 ? int16_t(parts.Count() - 1) : at16;
    // The part it was dropped into gives up the new part's height.
    PART_Apply_PartDelete(m_window, added, kPartActionMerge, -height);
    if (DocViewController* doc = m_window.GetDocViewController())
        doc->LayoutViewNeedsUpdate(true);
    m_window.UpdateWindow(true, false);
    return true;
}

// Ends a drawing drag: the object's details are settled, the tool is released and the window
// redrawn.
void NovaLayoutViewController::CompleteNewObject()
{
    // The key is cleared before the object is specified, so an event that arrives during that step
    // is not taken for part of the same drag.
    const LO::Key key = m_newObjectKey;
    m_newObjectKey = LO::kNoObjectKey;
    // A field whose Specify Field was cancelled leaves no undo step.
    if (!LAY_SpecifyNewObject(m_window, key, false))
        m_window.GetCommandManager().DeleteLastCommand(true, true);
    ControlMgr& controls = m_window.GetControlMgr();
    // A tool that is not locked serves for one object and is then toggled off; the text tool is
    // left as it is.
    if (!controls.IsToolLocked() && controls.GetCurrentTool() != kTextTool)
        controls.SetCurrentTool(ControlMgr::kToggleTool, true);
    m_window.UpdateWindow(true, false);
}

// A drawn object is completed first, otherwise a marquee is ended. False means that neither was
// going on.
bool NovaLayoutViewController::OnMouseUp(const IMouseButtonUpEvent*)
{
    SelectionViewManager* selection = GetSelectionViewManager();
    if (!selection)
        return false;
    m_drawRefused = false;
    if (m_newObjectKey != LO::kNoObjectKey) {
        CompleteNewObject();
        return true;
    }
    if (!selection->IsMarqueeActive())
        return false;
    selection->EndMarqueeSelection();
    selection->AfterEndMarqueeSelection();
    return true;
}

IView* NovaLayoutViewController::GetActiveObjectView() const { return m_window.GetActiveObjectView(); }

Vireo::TNWindowModel* NovaLayoutViewController::GetWindowModel() const
{
    return &m_window;
}

LayoutObjectRenderProxyManager* NovaLayoutViewController::GetRenderProxyManager() const
{
    return m_window.GetLayoutObjectRenderProxyManager();
}

// The scroller works in scaled units, the layout view in unscaled ones. At scale 2 a scroll
// position of 300 and a frame width of 800 become 150 and 400.
Vireo::CoordRect NovaLayoutViewController::GetScrollableViewportBoundsInTermsOfLayoutView() const
{
    ScrollerViewController* scroller = m_window.GetScrollerViewController();
    if (!scroller)
        return LayoutViewController::GetScrollableViewportBoundsInTermsOfLayoutView();
    const ScrollView* view = scroller->GetScrollView();
    const double scale = m_window.GetScaleSetting() > 0 ? m_window.GetScaleSetting() : 1.0;
    const Vireo::CoordPoint at = view->GetScrollPosition();
    const Vireo::CoordRect frame = view->GetContentFrame();
    return { at.x / scale, at.y / scale, frame.width / scale, frame.height / scale };
}

void NovaLayoutViewController::SetDocumentBoundsInTermsOfLayoutView(const Vireo::CoordRect& bounds)
{
    m_window.SetDocumentBoundsInTermsOfLayoutView(bounds);
}

void NovaLayoutViewController::NeedsToUpdateMultiRowView(bool refresh)
{
    m_window.GetConsolidator().NeedsToUpdateMultiRowView(refresh);
}

// Replaces the contents of the layout view for the window's present mode and sets its size.
// Without a view or a builder the old contents stay as they are.
void NovaLayoutViewController::Rebuild(double viewportHeight)
{
    LayoutView* view = GetView();
    LayoutViewBuilder* builder = GetLayoutViewBuilder();
    if (!view || !builder)
        return;
    // Done before either branch below, so that neither preview nor layout contents are put on top
    // of old object views.
    UninstallObjectViews(view);
    // Preview mode shows the page, not the layout's objects.
    if (m_window.GetUserMode() == Vireo::DataEntryView::kPreviewMode && m_window.GetPreviewController()) {
        // The preview display sets the size of the view and the document itself, so the layout
        // steps below are skipped, but the rebuild is still counted.
        CVPreviewDisplay* display = Preview_CreateAndInstallDisplayView(view, m_window);
        view->SetFrame(display->GetFrame());
        m_window.SetDocumentBoundsInTermsOfLayoutView(display->GetFrame());
        ++m_rebuilds;
        return;
    }
    view->Rebuild(*builder);
    // Only a multi-row builder needs its viewport updated, and only then is the height below
    // turned into the height its rows span.
    auto* rows = dynamic_cast<MultiRowViewBuilder*>(builder);
    if (rows)
        rows->UpdateViewport();
    const Vireo::CoordRect bg = view->GetBackgroundRect(false);
    // The view is at least as high as the viewport, so a short layout still fills it.
    const double height = std::max(bg.height, viewportHeight);
    // Layout mode reaches beyond the layout: its width edge and the room to
    // widen it take the pointer there.
    const bool layoutMode = m_window.GetUserMode() == Vireo::DataEntryView::kLayoutMode;
    const double width = layoutMode ? std::max(bg.width, double(Vireo::TNLayout::kMaxCoordinate)) : bg.width;
    view->SetFrame({ 0, 0, width, rows ? rows->SpannedHeight(height) : height });
    ++m_rebuilds;
    // The rebuild replaces the view's contents, so the selection and device guide views are
    // installed again on top. Outside layout mode a manager kept from earlier has its label layer
    // taken away instead.
    if (SelectionViewManager* selection = GetSelectionViewManager()) {
        selection->InstallViews();
        DeviceGuideManager::ReInstallDeviceGuideViews(m_window);
    }
    else if (m_selection)
        m_selection->GetPartManager().RemoveLabelLayer();
    // Runs last, so the text being edited is attached to the views that the rebuild has just made.
    LAY_ReattachLayoutText(m_window);
}
