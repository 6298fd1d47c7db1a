/*
 * Shows the layout parts that belong to one row of a window: from a list of part indexes it builds
 * a block view and a controller per usable part, and works out each part's rectangle, style and
 * row shading. The index list may name parts that are hidden or gone, so lookups filter it through
 * IsUsablePart. InstallPartViewsIfNeeded creates the controllers that ScheduleComponentLayout and
 * LayoutComponentsIfNeeded walk, so those two do nothing before it has run. Scheduling hands the
 * request to the controllers; the later layout call handles and redraws just the blocks that need
 * it.
 */
#include "DesignSurface/PartsView.h"

#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"

#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutPartBlockView.h"
#include "DesignSurface/LayoutPartBlockViewController.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/IEvent.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <cmath>

namespace {

using Part = Vireo::LayoutPart;
using DEV = Vireo::DataEntryView;

// Parts with this flag are hidden from every lookup.
constexpr uint32_t kHiddenPartFlag = 0x20;

// Null when the window has no layout. Callers that dereference the result directly have first
// passed IsUsablePart, which rules that out.
const Vireo::LayoutPartList* PartsOf(const Vireo::TNWindowModel& window)
{
    const auto& layout = window.GetLayout();
    return layout ? &layout->GetPartList() : nullptr;
}

// Neighbouring parts abut on whole device pixels.
Vireo::CoordRect SnapToPixels(const Vireo::CoordRect& r, double scale)
{
    // The edges are rounded, not the sizes. At scale 1, parts spanning 0 to 10.4 and 10.4 to 20.8
    // become 0 to 10 and 10 to 21; rounding each height to 10 instead would leave a gap before a
    // part starting at 20.8. The scale must not be zero.
    const double top = std::round(r.top * scale) / scale, left = std::round(r.left * scale) / scale;
    const double bottom = std::round(r.Bottom() * scale) / scale, right = std::round(r.Right() * scale) / scale;
    return { left, top, right - left, bottom - top };
}

}

// With ownRow the view stores its own row, which SetRow changes; without it GetRow follows the
// window's current record and SetRow does nothing.
PartsView::PartsView(Vireo::TNWindowModel& window, LayoutObjectRenderProxyManager& manager, bool ownRow)
    : m_window(window), m_manager(manager)
{
    if (ownRow)
        m_ownRow = std::make_unique<Row>();
}

PartsView::~PartsView()
{
    ClearPartViews();
}

void PartsView::Init(LayoutView& layoutView)
{
    m_layoutView = &layoutView;
    SetDoesDrawContent(false);
}

// A true result means that the layout exists, the index is in range and the part is not hidden, so
// callers can go straight to GetPart.
bool PartsView::IsUsablePart(int16_t index) const
{
    const auto* parts = PartsOf(m_window);
    return parts && index >= 0 && size_t(index) < parts->Count()
        && !(parts->GetPart(size_t(index)).GetFlags() & kHiddenPartFlag);
}

bool PartsView::HasPartIndex(const int16_t& index) const
{
    return std::find(m_partIndexes.begin(), m_partIndexes.end(), index) != m_partIndexes.end();
}

// Index -1 stands for the first usable part in this view's list. An index that is not in the list
// gives null even when the layout has such a part.
const Vireo::LayoutPart* PartsView::GetLayoutPart(int16_t index) const
{
    for (int16_t i : m_partIndexes)
        if ((index == -1 || i == index) && IsUsablePart(i))
            return &PartsOf(m_window)->GetPart(size_t(i));
    return nullptr;
}

// Searches the whole layout, not just the parts this view shows, so a view without the body can
// still find it for row shading.
const Vireo::LayoutPart* PartsView::GetLayoutPartOfType(Part::PartType type) const
{
    const auto* parts = PartsOf(m_window);
    if (!parts)
        return nullptr;
    int i = parts->FindPart(type);
    return i < 0 ? nullptr : &parts->GetPart(size_t(i));
}

// Tests the last index only: when that part is unusable the result is null, with no step back to
// an earlier one.
const Vireo::LayoutPart* PartsView::GetLastLayoutPart() const
{
    if (m_partIndexes.empty() || !IsUsablePart(m_partIndexes.back()))
        return nullptr;
    return &PartsOf(m_window)->GetPart(size_t(m_partIndexes.back()));
}

// Distance from the top of the layout to this view's first part, which GetPartBounds subtracts to
// turn layout positions into positions in this view. It is 0 when the list is empty or its first
// part is unusable.
double PartsView::GetLayoutPartOffset() const
{
    if (m_partIndexes.empty() || !IsUsablePart(m_partIndexes.front()))
        return 0;
    return PartsOf(m_window)->GetPart(size_t(m_partIndexes.front())).GetTop();
}

double PartsView::GetTotalHeight(bool, bool withNavigation) const
{
    // The solution model keeps no height extensions: with or without them the sum is the same.
    double total = 0;
    // Unusable parts add nothing. A navigation part of 40 and a body of 100 give 140 with
    // navigation and 100 without.
    for (int16_t i : m_partIndexes) {
        if (!IsUsablePart(i))
            continue;
        const Part& p = PartsOf(m_window)->GetPart(size_t(i));
        if (p.IsNavigationPart() && !withNavigation)
            continue;
        total += m_window.GetShownPartHeight(size_t(i));
    }
    return total;
}

// Sets only rect.width, but reads rect.left, so the caller must fill in the left edge first.
void PartsView::SetPartWidth(Vireo::CoordRect& rect, Part::PartType type, bool forPreview) const
{
    const auto& layout = m_window.GetLayout();
    double width = layout ? m_window.GetShownLayoutWidth() : 0;
    const bool layoutMode = m_window.GetUserMode() == DEV::kLayoutMode;
    if (m_window.GetViewStyle() == DEV::kTableView && !layoutMode) {
        // Headers and footers of a table span the view; its rows span the layout.
        if (type == Part::kHeader || type == Part::kFooter)
            width = std::max(width, GetFrame().width);
    }
    // Navigation parts widen with the data entry scale, except in preview. A factor of zero or
    // less counts as 1, so it can't collapse the width.
    if ((type == Part::kTopNavigation || type == Part::kBottomNavigation) && !forPreview)
        width *= m_window.GetDataEntryScaleFactor() > 0 ? m_window.GetDataEntryScaleFactor() : 1.0;
    // Keeps the right edge at the frame's left plus the width, wherever the rect starts: width
    // 500, frame left 20 and rect left 0 give 520.
    rect.width = width + GetFrame().left - rect.left;
}

// Begins with the view's own left and width and the layout's top and height, corrects these for
// the mode and view style, then makes the top relative to the first part and snaps the result to
// pixels.
Vireo::CoordRect PartsView::GetPartBounds(const Part& part, bool forPreview) const
{
    const Vireo::CoordRect own = GetBounds();
    Vireo::CoordRect r { own.left, double(part.GetTop()), own.width, double(part.GetHeight()) };
    const auto& layout = m_window.GetLayout();
    const int16_t viewStyle = m_window.GetViewStyle();
    if (forPreview) {
        // In preview a part takes the full height of the view instead of its layout height.
        r.height = own.height;
        SetPartWidth(r, part.GetType(), true);
    } else if (m_window.GetUserMode() == DEV::kLayoutMode) {
        SetPartWidth(r, part.GetType(), false);
    } else {
        // Outside form view the body uses the height the window shows for it; other parts keep
        // their layout height.
        if (part.GetType() == Part::kBody && viewStyle != DEV::kFormView && layout)
            r.height = m_window.GetShownPartHeight(size_t(layout->GetPartList().FindPart(Part::kBody)));
        bool horizontal = false;
        if (m_layoutView)
            m_layoutView->LayoutHasAutoresizingObject(&horizontal, nullptr);
        // Tables take the layout's width, as do non-classic themes where no object resizes
        // horizontally. A list does so only if its layout is at least as wide as the view. In the
        // remaining cases the part keeps the view's width.
        if (viewStyle == DEV::kTableView || (layout && !layout->IsClassicTheme() && !horizontal))
            SetPartWidth(r, part.GetType(), false);
        else if (viewStyle == DEV::kListView && layout && layout->GetLayoutWidth() >= r.width)
            SetPartWidth(r, part.GetType(), false);
    }
    // With parts at 50 and 90 and the first one at 50, the tops become 0 and 40.
    r.top -= GetLayoutPartOffset();
    const double scale = m_window.GetDataEntryScaleFactor() > 0 ? m_window.GetDataEntryScaleFactor() : 1.0;
    return SnapToPixels(r, scale);
}

PartsView::Row PartsView::GetRow() const
{
    if (m_ownRow)
        return *m_ownRow;
    // The offset counts from one, so cursor 0 gives row 1.
    return { m_window.GetCurrentRowKey(), m_window.GetCursor() + 1 };
}

void PartsView::SetRow(const Row& row)
{
    if (!m_ownRow || *m_ownRow == row)
        return;
    // Must be read before the new row is stored, as IsAltInstance works from the row offset. Only
    // a change of shading needs new styles: going from offset 3 to 5 keeps it, going from 3 to 4
    // flips it.
    const bool wasAlt = IsAltInstance(nullptr);
    *m_ownRow = row;
    if (IsAltInstance(nullptr) != wasAlt) {
        ScheduleComponentLayout(true, true);
        // The blocks are marked now and laid out when this message reaches OnMessage.
        PostMessage(GetViewID(), {}, kLayoutComponentsMessage);
    }
}

bool PartsView::IsCurrentRow() const
{
    // Record ID 0 never counts as current, even if the window's own key is 0 as well.
    return GetRow().recordID != 0 && GetRow().recordID == m_window.GetCurrentRowKey();
}

// A null part stands for the layout's body. Rows with an even offset are the alternate ones,
// provided the part has the alternate rows flag.
bool PartsView::IsAltInstance(const Part* part) const
{
    if (!part)
        part = GetLayoutPartOfType(Part::kBody);
    if (!part)
        return false;
    return (part->GetFlags() & Part::kAlternateRows) && GetRecOffset() % 2 == 0;
}

Vireo::TNStyle::State PartsView::GetPartState(int16_t index) const
{
    // The solution model has no current-row styling, and no inspector previews states.
    (void)index;
    return Vireo::TNStyle::kNormal;
}

const Vireo::ObjectStyle* PartsView::GetPartStyle(int16_t index) const
{
    const Part* part = GetLayoutPart(index);
    if (!part)
        return nullptr;
    // Alternate styling applies to the body alone, in list and table views outside layout mode.
    // GetPartState returns kNormal for any index, so the kChecked test lets every row through.
    const bool rows = m_window.GetViewStyle() != DEV::kFormView && m_window.GetUserMode() != DEV::kLayoutMode;
    if (part->GetType() == Part::kBody && rows && GetPartState(index) != Vireo::TNStyle::kChecked
        && IsAltInstance(part))
        return &part->GetAlternateStyle();
    return &part->GetStyle();
}

void PartsView::SetShowFieldFrames(bool show)
{
    // OnMouseUp and OnEndMouseTracking can both switch the frames off for one click; this check
    // keeps the second call from notifying the manager again.
    if (show == m_showFieldFrames)
        return;
    m_showFieldFrames = show;
    m_manager.NotifyChangeInLayoutObjectFieldRenderState();
}

// Works once, guarded by m_partViewsInstalled. ClearPartViews does not lower that flag, so
// clearing alone does not make the next call rebuild the views.
void PartsView::InstallPartViewsIfNeeded()
{
    if (m_partViewsInstalled)
        return;
    m_partViewsInstalled = true;
    ClearPartViews();
    const int16_t mode = m_window.GetUserMode();
    const bool forPreview = mode == DEV::kPreviewMode || mode == DEV::kPrintingMode;
    const auto& layout = m_window.GetLayout();
    for (int16_t index : m_partIndexes) {
        // The count check gives an index that is listed twice a single block and controller.
        if (!IsUsablePart(index) || m_controllers.count(index))
            continue;
        const Vireo::CoordRect bounds = GetPartBounds(PartsOf(m_window)->GetPart(size_t(index)), forPreview);
        Vireo::RefCountedObjPtr<LayoutPartBlockView> block(new LayoutPartBlockView(index, *this));
        block->Init(nullptr, Vireo::TNStyle::kSelf, bounds, nullptr, false);
        auto controller = std::make_unique<LayoutPartBlockViewController>(index, *this, *block, bounds);
        // Non-classic themes get a second block for the inner border. It is initialised with the
        // controller, which therefore has to exist before it.
        if (layout && !layout->IsClassicTheme()) {
            Vireo::RefCountedObjPtr<CSSBlockView> inner(new CSSBlockView);
            inner->Init(controller.get(), Vireo::TNStyle::kInnerBorder, bounds, nullptr, false);
            block->AddChild(inner.get());
        }
        controller->ScheduleComponentLayout(true, true);
        m_controllers[index] = std::move(controller);
        AddChild(block.get());
        SendChildViewToBack(block.get());
    }
    ScheduleComponentLayout(true, true);
}

void PartsView::ClearPartViews()
{
    // The blocks are reached through their controllers, so they must leave the parent before the
    // map is emptied.
    for (auto& [index, controller] : m_controllers)
        controller->GetBlockView().RemoveFromParent();
    m_controllers.clear();
}

void PartsView::ScheduleComponentLayout(bool layoutNeeded, bool styleChanged)
{
    // A controller may outlive its part's usability; it then stays in the map but is skipped.
    for (auto& [index, controller] : m_controllers)
        if (IsUsablePart(index))
            controller->ScheduleComponentLayout(layoutNeeded, styleChanged);
}

void PartsView::LayoutComponentsIfNeeded()
{
    for (auto& [index, controller] : m_controllers) {
        if (!IsUsablePart(index))
            continue;
        LayoutPartBlockView& block = controller->GetBlockView();
        if (!block.NeedsLayout())
            continue;
        block.LayoutIfNeeded(false);
        block.NeedsDisplay();
    }
}

LayoutPartBlockViewController* PartsView::GetPartController(int16_t index) const
{
    auto it = m_controllers.find(index);
    return it == m_controllers.end() ? nullptr : it->second.get();
}

void PartsView::SetRetiredToPool(bool retired)
{
    m_retired = retired;
    // A retired view leaves its parent only while printing; at other times just the flag changes
    // and it stays attached.
    if (retired && m_layoutView && m_layoutView->IsPrinting())
        RemoveFromParent();
}

void PartsView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    const int16_t mode = m_window.GetUserMode();
    if (mode == DEV::kPreviewMode)
        return;
    if (mode == DEV::kLayoutMode) {
        PassEventToView(m_layoutView, *event);
        return;
    }
    if (m_window.GetViewStyle() == DEV::kTableView && GetRecOffset() == 0)
        return;
    // The secondary button opens the context menu of the part under it,
    // which the window shows.
    if (event->button == 1) {
        // These values go to the menu when the click hits no part: index -1 with the body type.
        int16_t part = -1;
        Vireo::LayoutPart::PartType type = Vireo::LayoutPart::kBody;
        const Vireo::CoordPoint at = event->location;
        for (int16_t index : m_partIndexes) {
            const Vireo::LayoutPart* p = GetLayoutPart(index);
            if (!p)
                continue;
            const Vireo::CoordRect r = GetPartBounds(*p, false);
            // The bottom edge is excluded, so with parts at 0 to 40 and 40 to 100 a click at y 40
            // belongs to the second one alone.
            if (at.y >= r.top && at.y < r.Bottom()) {
                part = index;
                type = p->GetType();
                break;
            }
        }
        m_window.DoContextMenu(event->location, int16_t(type), part);
        return;
    }
    // The frames stay on until OnMouseUp or OnEndMouseTracking turns them off.
    SetShowFieldFrames(true);
    // A click beside the objects leaves the one being edited.
    if (auto* active = dynamic_cast<IActiveObjectView*>(m_layoutView ? m_layoutView->GetActiveObjectView() : nullptr))
        LayoutObjectBehavior::ReportError(m_window, active->EnterObject(*this, event));
}

bool PartsView::CanAcceptEvent(const IEvent*) const
{
    return m_window.GetUserMode() == DEV::kBrowseMode;
}

void PartsView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    SetShowFieldFrames(false);
    if (m_window.GetUserMode() == DEV::kLayoutMode)
        PassEventToView(m_layoutView, *event);
}

void PartsView::OnMouseDrag(const IMouseDragEvent* event)
{
    if (m_window.GetUserMode() == DEV::kLayoutMode)
        PassEventToView(m_layoutView, *event);
}

void PartsView::OnEndMouseTracking()
{
    SetShowFieldFrames(false);
}

void PartsView::NeedsDisplayInRect(const Vireo::CoordRect& rect, bool fromChild)
{
    BaseBackedView::NeedsDisplayInRect(rect, fromChild);
}

void PartsView::OnMessage(int32_t message, const std::vector<uint8_t>& data)
{
    // Message 1 marks everything for new styles before laying out; kLayoutComponentsMessage lays
    // out only what was marked earlier, as SetRow does.
    if (message == 1) {
        ScheduleComponentLayout(true, true);
        LayoutComponentsIfNeeded();
        return;
    }
    if (message == kLayoutComponentsMessage) {
        LayoutComponentsIfNeeded();
        return;
    }
    BaseBackedView::OnMessage(message, data);
}

std::string PartsView::DebugStr() const
{
    std::string s = BaseBackedView::DebugStr() + " record: " + std::to_string(GetRecOffset());
    if (GetRecOffset() == m_window.GetCursor() + 1)
        s += " CurrentRow!";
    return s;
}
