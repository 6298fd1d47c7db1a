/*
 * Handles the mouse for one column header cell: hover, selection, context menu, resize and move.
 * The cell keeps little state of its own; drag mode, guide position, selection anchor and the
 * new-field press flag live in the parent header view, which the handlers fetch again on each
 * event and do without if it is missing. A press selects or puts up the guide, drag begin picks
 * resizing or moving, each drag step moves the guide, and drag end hands the result to the
 * document window, rebuilding the header if the window reports a change.
 */
#include "docwindow/NovaColumnHeaderCellView.h"

#include "NovaColumnHeaderLayoutObjectView.h"
#include "docwindow/NovaColumnHeaderView.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IEvent.h"
#include "Trellis/ScriptRuntimeBase.h"

#include <cmath>

namespace {

constexpr uint32_t kToggleKeys = IEvent::kCommandKey | IEvent::kControlKey;
// The view system's left-right resize cursor.
constexpr IView::CursorType kResizeCursor = IView::CursorType(12);

}

NovaColumnHeaderView* NovaColumnHeaderCellView::GetNovaHeaderView() const
{
    return dynamic_cast<NovaColumnHeaderView*>(GetParent());
}

// Tests the cell's right edge, with p in cell coordinates. The left edge is not tested, so a
// resize always concerns the column that ends at the border.
bool NovaColumnHeaderCellView::MouseInBorder(const Vireo::CoordPoint& p) const
{
    TNDocWindow* window = GetDocumentWindow();
    const Vireo::CoordRect b = GetBounds();
    return IsFieldColumn() && window && window->CanResizeTableColumns() && std::abs(p.x - b.Right()) <= kBorderSlop
        && p.y >= b.top && p.y <= b.Bottom();
}

// A cell without a window accepts the press. Otherwise the window must agree and its script
// runtime, if there is one, must not be paused.
bool NovaColumnHeaderCellView::AllowMouseDown() const
{
    TNDocWindow* window = GetDocumentWindow();
    if (!window)
        return true;
    const Vireo::ScriptRuntimeBase* runtime = window->GetScriptRuntime();
    return window->AllowMouseDown() && !(runtime && runtime->IsScriptPaused());
}

// With clearFirst the cell becomes the selection before the menu opens; without it the menu works
// on the selection as it stands.
void NovaColumnHeaderCellView::ShowContextMenu(const Vireo::CoordPoint& point, bool clearFirst)
{
    NovaColumnHeaderView* header = GetNovaHeaderView();
    TNDocWindow* window = GetDocumentWindow();
    if (!header || !window)
        return;
    if (clearFirst) {
        header->ClearSelection();
        Select(true);
    }
    // OnMouseLeave tests this flag, so a leave event that arrives during the menu call does not
    // hide the icon.
    m_menuOpen = true;
    window->ShowColumnHeaderMenu(ConvertPointToView(point, nullptr));
    m_menuOpen = false;
}

void NovaColumnHeaderCellView::InitView(LayoutObjectRenderProxyManager* manager)
{
    CVColumnHeaderCellView::InitView(manager);
    // A cell with neither field nor title gets no icon, so m_menuIcon stays null and every later
    // use has to test it.
    if (!IsFieldColumn() && GetTitle().empty())
        return;
    m_menuIcon = Vireo::MakeRefCounted<NovaColumnHeaderPopupView>();
    AddChild(m_menuIcon.get());
    m_menuIcon->Init(GetBounds());
    m_menuIcon->SetAutoresizingMask(1);
}

bool NovaColumnHeaderCellView::IsMouseDownOnCreateNewFieldHeader() const
{
    const NovaColumnHeaderView* header = GetNovaHeaderView();
    return header && header->IsPressedCreateNewField();
}

Vireo::RefCountedObjPtr<CVColumnHeaderLayoutObjectView> NovaColumnHeaderCellView::CreateColumnHeaderTextView()
{
    auto view = Vireo::MakeRefCounted<NovaColumnHeaderLayoutObjectView>();
    view->SetControlViewFactory(GetNovaHeaderView() ? GetNovaHeaderView()->GetControlViewFactory() : nullptr);
    return view;
}

void NovaColumnHeaderCellView::EnterActiveTextView()
{
    if (CVColumnHeaderLayoutObjectView* title = GetTitleView(); title && title->CanEnterActiveText())
        title->EnterActiveText(nullptr);
}

void NovaColumnHeaderCellView::HeaderCellPressed()
{
    if (NovaColumnHeaderView* header = GetNovaHeaderView())
        header->CreateNewField();
}

// Icon and resize cursor exclude each other: on the border the icon is hidden and the cursor
// changes. The hot rectangle is passed in header coordinates, and only while the icon shows.
void NovaColumnHeaderCellView::ShowMenuIconFor(const Vireo::CoordPoint& point)
{
    TNDocWindow* window = GetDocumentWindow();
    if (!m_menuIcon || !window)
        return;
    const bool onBorder = MouseInBorder(point);
    const bool shown = !onBorder && window->ShouldShowColumnHeaderMenuIcon();
    m_menuIcon->SetVisible(shown);
    if (CVColumnHeaderView* header = GetHeaderView(); header && shown)
        window->UpdateHotColumnHeaderIconRect(m_menuIcon->ConvertRectToView(m_menuIcon->GetBounds(), header));
    m_cursor = onBorder ? kResizeCursor : IView::kCursorDefault;
}

void NovaColumnHeaderCellView::OnMouseEnter(const IMouseEnterEvent* event)
{
    NovaColumnHeaderView* header = GetNovaHeaderView();
    TNDocWindow* window = GetDocumentWindow();
    // Hover feedback is held back in an inactive window and during a drag, when the guide is the
    // feedback.
    if (!event || !header || !window || !window->IsWindowActive() || header->GetDragMode() != NovaColumnHeaderView::kNoDrag)
        return;
    if (!IsFieldColumn() && GetTitle().empty()) {
        SetHighlighted(true);
        return;
    }
    ShowMenuIconFor(event->location);
}

void NovaColumnHeaderCellView::OnMouseMove(const IMouseMoveEvent* event)
{
    NovaColumnHeaderView* header = GetNovaHeaderView();
    TNDocWindow* window = GetDocumentWindow();
    if (event && header && IsFieldColumn() && window && window->IsWindowActive()
        && header->GetDragMode() == NovaColumnHeaderView::kNoDrag)
        ShowMenuIconFor(event->location);
}

void NovaColumnHeaderCellView::OnMouseLeave(const IMouseLeaveEvent*)
{
    // The highlight goes even when the menu is open or the cell has no icon; the rest of the
    // clean-up depends on both.
    SetHighlighted(false);
    if (m_menuOpen || !m_menuIcon)
        return;
    m_menuIcon->SetVisible(false);
    if (TNDocWindow* window = GetDocumentWindow())
        window->UpdateHotColumnHeaderIconRect({});
    NeedsDisplay();
}

void NovaColumnHeaderCellView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    NovaColumnHeaderView* header = GetNovaHeaderView();
    if (!header)
        return;
    // Clears what an earlier press may have left, since the drag handlers ignore events while this
    // flag is set.
    header->SetPressedCreateNewField(false);
    if (!IsFieldColumn()) {
        if (event->button == 0 && event->clickCount <= 1) {
            // Set before the field is created, so that drag events following this press are
            // ignored.
            header->SetPressedCreateNewField(true);
            HeaderCellPressed();
        }
        return;
    }
    // A secondary click selects the column and shows its menu.
    if (event->button == 1) {
        if (!AllowMouseDown())
            return;
        if (event->modifiers & IEvent::kShiftKey)
            header->SelectHeaders(*this);
        // Any modifier keeps the selection, and so does a click on a selected cell. With columns 2
        // and 3 selected, a plain secondary click on 3 keeps both, while one on 5 selects 5
        // instead.
        const bool keep = event->modifiers & (IEvent::kShiftKey | kToggleKeys);
        ShowContextMenu({ event->location.x, GetBounds().Bottom() }, !keep && !IsSelected());
        return;
    }
    if (event->button != 0 || event->clickCount > 1)
        return;
    // Comes before the selection code, so starting a resize leaves the selection alone. The guide
    // shows at once, before any drag.
    if (MouseInBorder(event->location)) {
        header->CreateGuideView(*this);
        return;
    }
    const bool shift = event->modifiers & IEvent::kShiftKey;
    const bool toggle = event->modifiers & kToggleKeys;
    // A plain press on a cell that is already selected keeps the other selected columns.
    if (!toggle && !shift && !IsSelected())
        header->ClearSelection();
    // Shift wins over the toggle keys. Returning here leaves the anchor in place, so the next
    // shift click extends from the same column.
    if (shift) {
        header->SelectHeaders(*this);
        return;
    }
    Select(toggle ? !IsSelected() : true);
    header->SetAnchorColumn(GetColumn().columnIndex);
    // A press on the menu icon opens the column's menu.
    TNDocWindow* window = GetDocumentWindow();
    if (m_menuIcon && window && window->ShouldShowColumnHeaderMenuIcon()) {
        // The frame is in cell coordinates, like the event. The popup expects its own coordinates,
        // hence the converted copy of the event. Selection is already settled here, so a plain
        // press on the icon finds the cell selected and clears nothing.
        const Vireo::CoordRect icon = m_menuIcon->GetFrame();
        const Vireo::CoordPoint p = event->location;
        if (p.x >= icon.left && p.x < icon.Right() && p.y >= icon.top && p.y < icon.Bottom()) {
            m_menuIcon->SetVisible(true);
            IMouseButtonDownEvent inIcon(*event);
            inIcon.location = m_menuIcon->ConvertPointFromView(p, this);
            m_menuIcon->OnMouseDown(&inIcon);
            m_menuIcon->SetVisible(false);
        }
    }
}

void NovaColumnHeaderCellView::OnMouseUp(const IMouseButtonUpEvent*)
{
    NovaColumnHeaderView* header = GetNovaHeaderView();
    if (!header)
        return;
    if (!header->IsPressedCreateNewField())
        header->RemoveGuideView();
    header->SetPressedCreateNewField(false);
}

void NovaColumnHeaderCellView::OnEndMouseTracking()
{
    if (NovaColumnHeaderView* header = GetNovaHeaderView())
        header->RemoveGuideView();
}

// Decides the mode from where the button went down, because the pointer may have left the border
// by the time the drag is recognised. After a border press the guide already exists and
// CreateGuideView returns early.
void NovaColumnHeaderCellView::OnMouseDragBegin(const IMouseDragEvent* event)
{
    NovaColumnHeaderView* header = GetNovaHeaderView();
    TNDocWindow* window = GetDocumentWindow();
    if (!header || !window || event->button != 0 || !IsFieldColumn() || IsMouseDownOnCreateNewFieldHeader())
        return;
    if (MouseInBorder(event->downLocation))
        header->SetDragMode(NovaColumnHeaderView::kResizing);
    else
        header->SetDragMode(NovaColumnHeaderView::kMoving);
    header->CreateGuideView(*this);
}

void NovaColumnHeaderCellView::OnMouseDrag(const IMouseDragEvent* event)
{
    NovaColumnHeaderView* header = GetNovaHeaderView();
    if (!header || event->button != 0 || IsMouseDownOnCreateNewFieldHeader())
        return;
    const Vireo::CoordPoint p = ConvertPointToView(event->location, header);
    // A resize guide follows the pointer in whole units of header coordinates.
    if (header->GetDragMode() == NovaColumnHeaderView::kResizing) {
        header->MoveGuide(std::round(p.x));
        return;
    }
    if (header->GetDragMode() != NovaColumnHeaderView::kMoving)
        return;
    for (CVColumnHeaderCellView* cell : header->GetMoveTargets()) {
        const Vireo::CoordRect f = cell->GetFrame();
        if (p.x < f.left || p.x >= f.Right())
            continue;
        // A move guide snaps to the nearer edge of the cell under the pointer. For a cell from 100
        // to 180, x = 150 gives 180, while 130 and the exact middle, 140, give 100. Over no target
        // the guide stays where it was.
        header->MoveGuide(p.x > f.left + f.width / 2 ? f.Right() : f.left);
        return;
    }
}

void NovaColumnHeaderCellView::OnMouseDragEnd(const IMouseDragEvent* event)
{
    NovaColumnHeaderView* header = GetNovaHeaderView();
    TNDocWindow* window = GetDocumentWindow();
    if (!header || !window || event->button != 0 || IsMouseDownOnCreateNewFieldHeader())
        return;
    // Mode and guide position are copied first because RemoveGuideView resets both.
    const int32_t mode = header->GetDragMode();
    const std::optional<double> guide = header->GetGuidePosition();
    header->RemoveGuideView();
    if (mode == NovaColumnHeaderView::kResizing) {
        // The width changes by the distance dragged, not to the pointer position. A 120 wide cell
        // pressed at 118 and released at 143.4 gives 145.4, rounded to 145, unless kMinimumWidth
        // is larger.
        const double width = std::max(kMinimumWidth, std::round(GetFrame().width + event->location.x - event->downLocation.x));
        // A toggle key or an unselected cell passes this column's key; otherwise kNoObjectKey is
        // passed, which singles out no column.
        const bool alone = (event->modifiers & kToggleKeys) || !IsSelected();
        // Keeps the cell while the resize rebuilds the header.
        Vireo::RefCountedObjPtr<IView> keep(this);
        if (window->ResizeTableColumns(width, alone ? GetColumn().objectKey : Vireo::LayoutObject::kNoObjectKey))
            header->CreateHeaderViews();
        return;
    }
    if (mode == NovaColumnHeaderView::kMoving && guide) {
        const Vireo::CoordPoint p = ConvertPointToView(event->location, header);
        // Passes the snapped guide position rather than the pointer's x, so the column lands where
        // the guide was drawn.
        header->ReorderChildWindows({ *guide, p.y });
    }
}
