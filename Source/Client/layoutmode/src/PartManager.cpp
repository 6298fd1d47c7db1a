/*
 * Builds the views that stand for a layout's parts and columns, and turns drags on them into
 * layout changes. For a part, the press fixes the anchor and the limits, the drag's begin takes
 * the undo snapshot, and moves redo the feedback from the anchor. The release picks an action from
 * that feedback, applies it and clears the drag state. The layout keeps its old sizes until then,
 * so feedback can be recomputed at will. Parts marked removed stay in the list, so indexes here
 * count them too.
 */
#include "layoutmode/PartManager.h"

#include "layoutmode/CPartOptionDlog.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_ContextMenu.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/LayoutBadgeMgr.h"
#include "layoutmode/LayoutBadgeView.h"
#include "layoutmode/MajorColumnHandle.h"
#include "layoutmode/PartLabel.h"
#include "layoutmode/PartLine.h"
#include "layoutmode/PageBreakView.h"
#include "layoutmode/SelectionLayer.h"
#include "layoutmode/PrintColumnView.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"

#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/DocViewController.h"
#include "docwindow/DynamicTooltip.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/NDSDocumentView.h"
#include "docwindow/TNDocWindow.h"
#include "DesignSurface/LayoutView.h"
#include "framework/XResString.h"
#include "Lattice/ScrollView.h"
#include "Plinth/ParamText.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNLayout.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using Part = Vireo::LayoutPart;

// Holds the labels; it takes no clicks itself, so what lies below gets them.
class PartLabelLayer : public IView {
public:
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "PartLabelLayer"; }
};

double TitleWidth(const Vireo::unistring& title)
{
    // One pixel is enough, since just the text metrics are read; the surface is made on the first
    // call and kept.
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    // Must match the face that PartLabel draws with, or flat labels get the wrong width.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, PartLabel::kFontSize);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, title.ToUTF8().c_str(), &ext);
    cairo_destroy(cr);
    return ext.x_advance;
}

int Bottom(const Part& part) { return part.GetTop() + part.GetHeight(); }

}

PartManager::PartManager(TNDocWindow& window, SelectionViewManager& selection)
    : m_window(window), m_selection(selection), m_partLabelWidth(float(window.GetPartWidth()))
{
}

PartManager::~PartManager()
{
    // Labels and lines were given this manager as their delegate, so they leave their parents
    // before it goes.
    RemoveLabelLayer();
    UnInstallPartLines();
    UnInstallLayoutBadges();
    // Puts the window's flags back if a drag is still open.
    RestoreSnapshotFlag();
}

IView* PartManager::DocumentView() const
{
    DocViewController* doc = m_window.GetDocViewController();
    return doc ? doc->GetDocumentView() : nullptr;
}

bool PartManager::LabelsAreVertical() const
{
    const uint32_t flags = m_window.GetLayout() ? m_window.GetLayout()->GetPrintFlags() : 0;
    // A layout without print flags, or no layout at all, counts as having upright labels.
    return flags == 0 || (flags & Vireo::TNLayout::kPartLabelColumn);
}

// Gives a label's frame in layout coordinates, or an empty one for a missing layout or a bad
// index. An upright label fills the column left of its part: with a label width of 20 at zoom 2, a
// part at 100 that is 50 high gets a label at -10, 100, sized 10 by 50.
Vireo::CoordRect PartManager::CalcPartLabelRect(int16_t index, bool vertical, bool transformed) const
{
    const auto& layout = m_window.GetLayout();
    if (!layout || index < 0 || size_t(index) >= layout->GetPartList().Count())
        return {};
    const Part& part = layout->GetPartList().GetPart(size_t(index));
    // A scale of zero or less is read as 1, since it is divided by below.
    const double z = m_window.GetScaleSetting() > 0 ? m_window.GetScaleSetting() : 1;
    const double w = m_partLabelWidth;
    const double bottom = Bottom(part);
    // A window that shows the page puts the labels left of its margin.
    Vireo::CoordRect margins;
    if (m_window.HasFlag(Vireo::TNWindowModel::kFlagPaperMargins))
        m_window.GetPaperMargins(margins);
    const double ox = -margins.left;
    if (vertical)
        return { ox - w / z, double(part.GetTop()), w / z, double(part.GetHeight()) };
    // Above zoom 1 a flat label keeps its screen size; up to 1 it scales with the layout.
    const double h = z > 1 ? w / z : w;
    // The 20 is room around the text. A title 60 wide makes a label of 80, or of 40 at zoom 2.
    double width = TitleWidth(part.GetName()) + 20;
    if (z > 1)
        width /= z;
    // The label's bottom lies on the part's boundary. A transformed label starts at the left of
    // the label column, where its upright form stood; an ordinary flat one starts at the layout's
    // edge.
    return { transformed ? ox - w / z : 0, bottom - h, width, h };
}

void PartManager::RecalcPartLabels()
{
    // The rects are a cache keyed by part index and hold removed parts as well. They go stale when
    // a part, the zoom or the label width changes.
    m_labelRects.clear();
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return;
    const bool vertical = LabelsAreVertical();
    for (size_t i = 0; i < layout->GetPartList().Count(); ++i)
        m_labelRects[int16_t(i)] = CalcPartLabelRect(int16_t(i), vertical, false);
}

void PartManager::RecalcPartLabels(TNDocWindow& window)
{
    if (SelectionViewManager* selection = window.GetSelectionViewManager())
        selection->GetPartManager().RecalcPartLabels();
}

Vireo::CoordRect PartManager::GetPartLabelRect(int16_t index) const
{
    const auto it = m_labelRects.find(index);
    // An index that was not calculated gives an empty rect.
    return it == m_labelRects.end() ? Vireo::CoordRect {} : it->second;
}

void PartManager::InstallPartLines(IView& layer)
{
    // This also takes out the page break marks, so InstallPageBreaks has to run after this method,
    // not before.
    UnInstallPartLines();
    RecalcPartLabels();
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return;
    // The lines span the layout, or the whole page when layout mode shows the paper margins.
    double width = layout->GetLayoutWidth();
    if (m_window.HasFlag(Vireo::TNWindowModel::kFlagPaperMargins)
        && m_window.GetUserMode() == Vireo::DataEntryView::kLayoutMode) {
        Vireo::CoordRect page;
        m_window.GetPageRect(page);
        width = page.width;
    }
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    for (size_t i = 0; i < parts.Count(); ++i) {
        if (parts.GetPart(i).IsRemoved())
            continue;
        auto line = Vireo::MakeRefCounted<PartLine>();
        // The index counts removed parts, as the delegate calls expect when they look the part up
        // again.
        line->Init(int16_t(i), this);
        // Centred on the boundary: for a bottom of 150 and a thickness of 4 the frame starts at
        // 148.
        line->SetFrame({ 0, Bottom(parts.GetPart(i)) - kLineThickness / 2, width, kLineThickness });
        line->SetAutoresizingMask(IView::kWidthSizable);
        layer.AddChild(line.get());
        m_lines.emplace_back(line.get());
    }
}

// Changes widths alone; positions stay as InstallPartLines or the drag feedback left them.
void PartManager::ResizePartLines(double width)
{
    for (PartLine* line : GetPartLines()) {
        Vireo::CoordRect frame = line->GetFrame();
        frame.width = width;
        line->SetFrame(frame);
    }
}

void PartManager::InstallLayoutBadges(IView& layer)
{
    DocViewController* doc = m_window.GetDocViewController();
    LayoutView* lv = doc ? doc->GetLayoutView() : nullptr;
    if (!lv)
        return;
    // A passing manager does the counting, so no view is made for a layout without badges.
    const LayoutBadgeMgr badges(*lv);
    if (badges.GetCornerCount() + badges.GetArrowCount() == 0) {
        UnInstallLayoutBadges();
        return;
    }
    if (!m_badgeView) {
        m_badgeView = Vireo::MakeRefCounted<LayoutBadgeView>();
        m_badgeView->Init(*lv);
    }
    // Moved only when the layer is another one, so repeated calls do not stack the view twice.
    if (m_badgeView->GetParent() != &layer) {
        m_badgeView->RemoveFromParent();
        layer.AddChild(m_badgeView.get());
    }
    // Zeros ask for the layout's own height and width.
    UpdateLayoutBadges(0, 0);
}

void PartManager::UpdateLayoutBadges(double height, double width)
{
    LayoutBadgeMgr* badges = m_badgeView ? m_badgeView->GetManager() : nullptr;
    const auto& layout = m_window.GetLayout();
    IView* lv = m_badgeView ? m_badgeView->GetParent() : nullptr;
    if (!badges || !layout || !lv)
        return;
    const int n = badges->GetCornerCount() + badges->GetArrowCount();
    if (n == 0)
        return;
    if (height == 0)
        height = layout->GetPartList().GetTotalHeight();
    if (width == 0)
        width = layout->GetLayoutWidth();
    const Vireo::CoordRect visible = lv->GetVisibleBounds();
    // The badges sit 2 inside the lower right corner of the layout or of the visible area,
    // whichever comes first on each axis.
    const double x = std::min(width, visible.Right()) - 2, y = std::min(height, visible.Bottom()) - 2;
    const Vireo::CoordRect icon = badges->GetCornerIconSize(false);
    // Icons stand side by side with gaps of 2 between them: three icons 10 wide take 34.
    const double w = n * icon.width + 2 * n - 2;
    m_badgeView->SetFrame({ x - w, y - icon.height, w, icon.height });
}

void PartManager::UnInstallLayoutBadges()
{
    if (m_badgeView)
        m_badgeView->RemoveFromParent();
    m_badgeView.reset();
}

void PartManager::UnInstallPartLines()
{
    // Entries can be empty by now, hence the test on each one here and in the getters.
    for (auto& line : m_lines)
        if (PartLine* view = line.get())
            view->RemoveFromParent();
    m_lines.clear();
    for (auto& mark : m_pageBreaks)
        if (PageBreakView* view = mark.get())
            view->RemoveFromParent();
    m_pageBreaks.clear();
}

void PartManager::InstallPageBreaks(IView& layer)
{
    const auto& layout = m_window.GetLayout();
    // The marks of an earlier call are not removed here; UnInstallPartLines does that.
    if (!layout || !m_window.HasFlag(Vireo::TNWindowModel::kFlagPageBreaks))
        return;
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    // A missing or removed part takes up no height.
    auto heightOf = [&](Vireo::LayoutPart::PartType type) {
        const std::optional<Part> part = GetPart(m_window, type);
        return part ? double(part->GetHeight()) : 0.0;
    };
    // The body of a page: what header and footer leave of its height.
    const TNDocWindow::PageGeometry page = m_window.GetPageGeometry();
    const double frame = heightOf(Part::kHeader) + heightOf(Part::kFooter);
    // With 700 printable, a header of 50 and a footer of 30, the body is 620. If header and footer
    // use up the page it is 0 and no horizontal marks are made.
    double body = page.printableHeight > frame ? page.printableHeight - frame : 0;
    if (body > 0 && (layout->GetPrintFlags() & Vireo::TNLayout::kFixedMargins)) {
        const Vireo::CoordRect& l = layout->GetFixedMargins();
        Vireo::CoordRect d;
        m_window.GetDefaultPaperMargins(d);
        const double lBottom = l.top + l.height;
        body -= (l.top + lBottom - (d.top + d.height)) + l.top - d.top;
    }
    const double z = m_window.GetScaleSetting() > 0 ? m_window.GetScaleSetting() : 1;
    // Above zoom 1 the width is divided by the zoom, so the marks do not thicken on screen: at
    // zoom 4 it is 0.5.
    const float lineWidth = float(z <= 1 ? 2 : 2 / z);
    Vireo::CoordRect pageRect;
    m_window.GetPageRect(pageRect);
    const bool showsPage = m_window.HasFlag(Vireo::TNWindowModel::kFlagPaperMargins);
    auto add = [&](bool horizontal, const Vireo::CoordRect& frame) {
        auto mark = Vireo::MakeRefCounted<PageBreakView>();
        mark->Init(horizontal, lineWidth);
        mark->SetFrame(frame);
        mark->SetAutoresizingMask(IView::kWidthSizable);
        layer.AddChild(mark.get());
        m_pageBreaks.emplace_back(mark.get());
    };
    // Tested again because the margin correction can take the body to zero or below, and it is a
    // divisor in the loop.
    if (body > 0) {
        const double width = showsPage ? pageRect.width : layout->GetLayoutWidth();
        double top = 0;
        for (size_t i = 0; i < parts.Count(); ++i) {
            const Part& part = parts.GetPart(i);
            if (part.IsRemoved())
                continue;
            const int type = part.GetType();
            // Headers and footers get no marks, as they repeat within the frame already taken off
            // the page.
            if (type != Part::kTitleHeader && type != Part::kHeader && type != Part::kFooter && type != Part::kTitleFooter
                && part.GetHeight() >= body) {
                // With a body of 620, a part 1500 high gets two marks, 620 and 1240 below its top.
                // A part exactly one body high gets one at its end. The frame starts 1 higher, so
                // its height of 2 straddles the break.
                const int count = int(part.GetHeight() / body);
                for (int j = 1; j <= count; ++j)
                    add(true, { pageRect.left, pageRect.top + top + j * body - 1, width, 2 });
            }
            // Added for the part types skipped above as well, or the marks in later parts would
            // sit too high.
            top += part.GetHeight();
        }
    }
    // Where the page itself is not shown, a vertical mark shows its right edge over the height of
    // the parts.
    if (!showsPage)
        add(false, { pageRect.Right(), pageRect.top, 2, double(parts.GetTotalHeight()) });
}

std::vector<PageBreakView*> PartManager::GetPageBreaks() const
{
    std::vector<PageBreakView*> marks;
    for (const auto& mark : m_pageBreaks)
        if (PageBreakView* view = mark.get())
            marks.push_back(view);
    return marks;
}

void PartManager::UpdateLabelLayer()
{
    IView* doc = DocumentView();
    if (!doc || !doc->GetParent() || !m_labelLayer)
        return;
    IView* parent = doc->GetParent();
    // The layer is a sibling of the document view, so it must follow when that view gets another
    // parent.
    if (m_labelLayer->GetParent() != parent) {
        m_labelLayer->RemoveFromParent();
        parent->AddChild(m_labelLayer.get());
    }
    // The same mapping as the document view, with bounds reaching left
    // over the label column.
    const Vireo::Coord3x3Matrix t = doc->GetAffineTransform();
    const Vireo::CoordRect docBounds = doc->GetBounds();
    const Vireo::CoordRect docFrame = doc->GetFrame();
    // Guards the division below against a transform without a positive scale.
    const double a = t.a > 0 ? t.a : 1, d = t.d > 0 ? t.d : 1;
    // The label column in layout units; scaled back it has its fixed screen width. For a label
    // width of 20 at scale 2 it is 10, and the frame starts 20 left of the document's.
    const double column = m_partLabelWidth / a;
    const Vireo::CoordRect bounds { docBounds.left - column, docBounds.top, docBounds.width + column, docBounds.height };
    m_labelLayer->SetAffineTransform(t);
    m_labelLayer->SetFrame({ docFrame.left + a * (bounds.left - docBounds.left), docFrame.top, bounds.width * a,
        bounds.height * d });
    m_labelLayer->SetExplicitBounds(bounds);
}

void PartManager::InstallPartLabels()
{
    // Old labels go first, then the layer is made and placed and the rects are computed, since
    // each new label reads its frame from that cache.
    UnInstallPartLabels();
    if (!m_labelLayer)
        m_labelLayer = Vireo::MakeRefCounted<PartLabelLayer>();
    UpdateLabelLayer();
    RecalcPartLabels();
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return;
    const bool vertical = LabelsAreVertical();
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    for (size_t i = 0; i < parts.Count(); ++i) {
        if (parts.GetPart(i).IsRemoved())
            continue;
        auto label = Vireo::MakeRefCounted<PartLabel>();
        label->Init(int16_t(i), this);
        m_labelLayer->AddChild(label.get());
        label->SetFrame(GetPartLabelRect(int16_t(i)));
        label->SetTitle(parts.GetPart(i).GetName());
        label->SetVertical(vertical);
        // Taken from the window, so the highlight survives a rebuild of the labels.
        label->SetSelected(int16_t(i) == m_window.GetSelectedPartIndex());
        // The map keeps the label alive and finds it by part index when a part is selected.
        m_labels[int16_t(i)] = label;
    }
}

void PartManager::UnInstallPartLabels()
{
    for (auto& [index, label] : m_labels)
        label->RemoveFromParent();
    m_labels.clear();
}

// The layer object is kept after it leaves its parent; UpdateLabelLayer attaches it again on the
// next install.
void PartManager::RemoveLabelLayer()
{
    UnInstallPartLabels();
    if (m_labelLayer)
        m_labelLayer->RemoveFromParent();
}

PartLabel* PartManager::GetSelectedPartLabel() const
{
    for (const auto& [index, label] : m_labels)
        if (label->IsSelected())
            return label.get();
    return nullptr;
}

std::vector<PartLabel*> PartManager::GetPartLabels() const
{
    std::vector<PartLabel*> labels;
    for (const auto& [index, label] : m_labels)
        labels.push_back(label.get());
    return labels;
}

std::vector<PartLine*> PartManager::GetPartLines() const
{
    std::vector<PartLine*> lines;
    for (const auto& line : m_lines)
        if (PartLine* view = line.get())
            lines.push_back(view);
    return lines;
}

void PartManager::ClearPartSelection(TNDocWindow& window)
{
    if (window.GetSelectedPartIndex() < 0)
        return;
    // The selection lives in two places, the window's index and the flag of each label, and both
    // have to be cleared together.
    window.SetSelectedPartIndex(-1);
    if (SelectionViewManager* selection = window.GetSelectionViewManager())
        for (PartLabel* label : selection->GetPartManager().GetPartLabels())
            label->SetSelected(false);
    window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
}

void PartManager::SelectPart(PartElementView& view)
{
    // Returning early keeps a press on the part already selected from clearing and announcing the
    // selection again.
    if (view.GetPartIndex() == m_window.GetSelectedPartIndex())
        return;
    ClearPartSelection(m_window);
    // A line selects its part without highlighting the label; only a label passes true here.
    SelectPart(view.GetPartIndex(), dynamic_cast<PartLabel*>(&view) != nullptr);
}

void PartManager::SelectPart(int16_t index, bool isLabel)
{
    m_window.SetSelectedPartIndex(index);
    if (isLabel)
        if (auto it = m_labels.find(index); it != m_labels.end())
            it->second->SetSelected(true);
    // Selecting a part drops the selection of objects, so the two do not stand side by side.
    m_selection.ClearSelection();
    m_window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
    UpdatePartSizeInfo(m_window, index);
}

// Returns a copy, so later edits to the part list do not reach it. No layout, no such part and a
// removed part all give nullopt.
std::optional<Vireo::LayoutPart> PartManager::GetPart(TNDocWindow& window, Part::PartType type)
{
    const auto& layout = window.GetLayout();
    const int index = layout ? layout->GetPartList().FindPart(type) : -1;
    if (index < 0 || layout->GetPartList().GetPart(size_t(index)).IsRemoved())
        return std::nullopt;
    return layout->GetPartList().GetPart(size_t(index));
}

void PartManager::UpdatePartSizeInfo(TNDocWindow& window, int16_t index)
{
    const auto& layout = window.GetLayout();
    // A bad index leaves the shown size as it is.
    if (!layout || index < 0 || size_t(index) >= layout->GetPartList().Count())
        return;
    const Part& part = layout->GetPartList().GetPart(size_t(index));
    Vireo::CoordRect margins;
    window.GetPaperMargins(margins);
    window.GetSelectionPropMgr().SetSizingPosition(
        { 0, double(part.GetTop()), double(layout->GetLayoutWidth()) - margins.width, double(part.GetHeight()) }, false);
}

bool PartManager::ShouldIgnoreMouseEvents()
{
    const int tool = m_window.GetControlMgr().GetCurrentTool();
    // With any other tool the part elements pass their mouse events to the parent view.
    return tool != ControlMgr::kPointerTool && tool != ControlMgr::kFormatPainterTool;
}

bool PartManager::CanModifyLayout()
{
    // OpenLayout answers true when the layout cannot be edited, hence the negation; the other
    // callers here read it the same way.
    return !m_window.OpenLayout(true, false);
}

void PartManager::ContextClickedOnPartLabel(PartLabel&, const Vireo::CoordPoint& screen)
{
    LAY_DisplayContextMenu(m_window, Vireo::LayoutObject::kNoObjectKey, screen);
    PART_ResetSizeInfo(m_window, true, false);
    m_window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
    m_window.GetSelectionPropMgr().AnalyzeSelectedObjects(Vireo::LayoutObject::kNoObjectKey, false);
}

void PartManager::DoubleClickedOnPartLabel(PartLabel& label)
{
    const auto& layout = m_window.GetLayout();
    const int16_t index = label.GetPartIndex();
    if (!layout || index < 0 || size_t(index) >= layout->GetPartList().Count() || m_window.OpenLayout(true, false))
        return;
    // The dialog gets a copy, so the list entry is not changed through this reference.
    Part part = layout->GetPartList().GetPart(size_t(index));
    if (!ShowPartOptionDialog(m_window, kPartModeEdit, part, index, false))
        return;
    m_window.LayoutEdited();
    // A flat label's rect depends on the part's name and any label's on its position, both of
    // which may have changed.
    ForgetLabelRects();
    if (DocViewController* doc = m_window.GetDocViewController())
        doc->LayoutViewNeedsUpdate(true);
    m_window.UpdateWindow();
}

bool PartManager::ShowPartOptionDialog(TNDocWindow& window, TPartMode mode, Part& part, int16_t index, bool clear)
{
    if (window.OpenLayout(true, false))
        return false;
    if (clear) {
        ClearPartSelection(window);
        PART_ResetSizeInfo(window, true, false);
    }
    // Inside a command or a dialog that holds the undo step already, the
    // dialog's change joins it.
    const bool own = !window.IsSnapshotTaken();
    // True means that no snapshot could be made, so the dialog does not open.
    if (own && LMU_Command::SnapShotCommand(window, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, true))
        return false;
    // While the dialog runs the window reports a step as taken, so a nested call of this method
    // joins it instead of making its own. Both flags are put back as found.
    const bool pending = window.IsSnapshotPending(), taken = window.IsSnapshotTaken();
    window.SetSnapshotPending(false);
    window.SetSnapshotTaken(true);
    // Compared after the dialog to tell a real edit from a part confirmed unchanged.
    const Part before = part;
    long answer = 2;
    {
        // The block destroys the dialog before the snapshot flags are restored.
        CPartOptionDlog dialog(window, mode, part, index);
        answer = dialog.DoModal();
    }
    window.SetSnapshotPending(pending);
    window.SetSnapshotTaken(taken);
    // A cancelled dialog, or a part confirmed as it was, leaves no step.
    if (own && (answer != 1 || (mode == kPartModeEdit && part == before)))
        window.GetCommandManager().DeleteLastCommand(false, true);
    return answer == 1;
}

void PartManager::TogglePartLabel()
{
    PART_ToggleLabel(m_window);
}

void PartManager::TransformPartLabel(PartLabel& label, bool transform)
{
    // Transforming swaps the upright rect for the flat one over the label column; turning back
    // asks for the upright rect again.
    Vireo::CoordRect rect = CalcPartLabelRect(label.GetPartIndex(), !transform, transform);
    if (transform) {
        // Kept inside the visible area.
        DocViewController* doc = m_window.GetDocViewController();
        LayoutView* lv = doc ? doc->GetLayoutView() : nullptr;
        const Vireo::CoordRect visible = lv ? lv->GetVisibleBounds() : Vireo::CoordRect {};
        // Moves the label up without changing its size: with a visible bottom of 500, a label 20
        // high that ends at 520 goes to 480.
        if (!visible.IsEmpty() && rect.Bottom() > visible.Bottom())
            rect.top = visible.Bottom() - rect.height;
    }
    label.SetFrame(rect);
    label.SetVertical(!transform);
}

// Over the band at an upright label's bottom the pointer shows that the part
// can be resized.
void PartManager::MouseEnterPartElementResizeArea(PartElementView&) { ChangeCursor(kResizeCursor); }
void PartManager::MouseLeavePartElementResizeArea(PartElementView&) { ChangeCursor(kCursorArrow); }
// Driven by the view's timer with the last screen point, so scrolling can go on while the mouse
// rests. A view other than the dragged one is ignored.
void PartManager::AutoScroll(PartElementView& view, const Vireo::CoordPoint& screen)
{
    ScrollerViewController* scroller = m_window.GetScrollerViewController();
    ScrollView* scroll = scroller ? scroller->GetScrollView() : nullptr;
    IView* content = scroll ? scroll->GetDocumentView() : nullptr;
    if (!content || view.GetPartIndex() != m_dragIndex)
        return;
    const Vireo::CoordPoint p = content->GetLocalCoordinatesFromScreen(screen);
    const Vireo::CoordRect visible = content->GetVisibleBounds();
    // Scrolling starts in a strip of kMinMoveDist inside the visible edges, before the pointer
    // leaves the area.
    const double top = visible.top + kMinMoveDist, bottom = visible.Bottom() - kMinMoveDist;
    // In an area this small the strips on opposite sides would meet, leaving no place to rest.
    if (visible.width < 2 * kMinMoveDist || visible.height < 2 * kMinMoveDist)
        return;
    const bool insideX = p.x >= visible.left + kMinMoveDist && p.x < visible.Right() - kMinMoveDist;
    if (insideX && p.y >= top && p.y < bottom)
        return;
    // The further out, the faster: 5 above the strip's edge scrolls by -20. Only the vertical
    // distance counts; a pointer out to the side scrolls nothing.
    if (p.y < top)
        scroll->ScrollBy(0, 4 * (p.y - top));
    else if (p.y >= bottom)
        scroll->ScrollBy(0, 4 * (p.y - bottom));
    DocViewController* doc = m_window.GetDocViewController();
    LayoutView* lv = doc ? doc->GetLayoutView() : nullptr;
    if (!lv || !m_moved)
        return;
    // After scrolling, the same screen point lies over another spot of the layout, so the feedback
    // is redone from there.
    m_current = lv->GetLocalCoordinatesFromScreen(screen);
    Vireo::CoordPoint delta { m_current.x - m_anchor.x, m_current.y - m_anchor.y };
    UpdateFeedback(m_dragIndex, delta);
}

void PartManager::SuspendSnapshotFlag()
{
    // Ends an earlier suspension first; otherwise the cleared flag would be saved over the value
    // to be restored.
    RestoreSnapshotFlag();
    m_suspended = m_window.IsSnapshotPending();
    m_window.SetSnapshotPending(false);
    m_window.SetSnapshotTaken(false);
}

void PartManager::RestoreSnapshotFlag()
{
    // Holds a value only while suspended, so calling this at any time is harmless.
    if (!m_suspended)
        return;
    m_window.SetSnapshotPending(*m_suspended);
    m_window.SetSnapshotTaken(false);
    m_suspended.reset();
}

Vireo::CoordPoint PartManager::ToLayout(const PartElementView& view, const Vireo::CoordPoint& point) const
{
    DocViewController* doc = m_window.GetDocViewController();
    LayoutView* lv = doc ? doc->GetLayoutView() : nullptr;
    if (!lv)
        return point;
    // A view taken out of its parent can no longer convert through the view tree, so its last root
    // point is used instead.
    if (!view.GetParent())
        return lv->ConvertPointFromView(view.GetLastRootPoint(), nullptr);
    return view.ConvertPointToView(point, lv);
}

void PartManager::WillDragPartElement(PartElementView&)
{
    // One drag makes one undo step, even if its begin is reported again.
    if (m_snapshot)
        return;
    // Snapshot calls answer true on failure. The flag thus means that a step exists, which the
    // release removes if nothing changed.
    m_snapshot = !LMU_Command::SnapShotCommand(m_window, Vireo::kUndoResize, Vireo::kSnapshotPlain, true, true);
    SuspendSnapshotFlag();
}

// Sets up a drag on mouse down, before any movement. The overload without a point comes later,
// when the drag really begins, and takes the snapshot.
void PartManager::WillDragPartElement(PartElementView& view, const Vireo::CoordPoint& point, bool reorder, bool option)
{
    const auto& layout = m_window.GetLayout();
    const int16_t index = view.GetPartIndex();
    if (!layout || index < 0 || size_t(index) >= layout->GetPartList().Count())
        return;
    m_option = option;
    m_moved = false;
    m_dragIndex = index;
    // The feedback moves a flat label from its cached rect, so the cache must be fresh.
    RecalcPartLabels();
    // Every later delta is measured from this anchor in layout coordinates, so scrolling or
    // zooming does not disturb it.
    m_anchor = m_current = ToLayout(view, point);
    LAY_Deselect(m_window, true, false);
    const Part::PartType type = layout->GetPartList().GetPart(size_t(index)).GetType();
    // Parts in the sub-summary range of types, which includes the body's place between them, can
    // be reordered; for others the modifier is dropped and the drag resizes.
    m_reorder = reorder && type >= Part::kLeadingSubSummary && type <= Part::kTrailingSubSummary;
    // Must come before the first feedback, which reads the limits. A delta of zero then shows the
    // part at its present size.
    CalcDragLimits(index, m_reorder);
    Vireo::CoordPoint zero;
    UpdateFeedback(index, zero);
}

// Works out how far the part's bottom may travel. The caller has checked the layout and the index.
void PartManager::CalcDragLimits(int16_t index, bool reorder)
{
    const auto& layout = m_window.GetLayout();
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    const Part& part = parts.GetPart(size_t(index));
    m_dragLimit = { 0, 0, double(layout->GetLayoutWidth()), double(kMaxLayoutHeight) };
    m_minOffset = m_pairHeight = 0;
    if (!reorder) {
        double after = 0;
        for (size_t i = size_t(index) + 1; i < parts.Count(); ++i)
            if (!parts.GetPart(i).IsRemoved())
                after += parts.GetPart(i).GetHeight();
        m_dragLimit.top += part.GetTop();
        // Leaves room for the parts below. With a maximum of 1000, a top of 100 and 300 below, the
        // range is 600 high and the bottom may reach 700.
        m_dragLimit.height -= part.GetTop() + after;
    }
    // The part keeps the objects that start in it.
    const int bottom = Bottom(part);
    int low = 0;
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        const Vireo::LayoutObject& object = store.GetObjectAt(i);
        if (!object.IsTopLevelObject() || object.GetKind() == Vireo::LayoutObject::kPopover)
            continue;
        const Vireo::XRect& b = object.GetBounds();
        // Objects that start above the part's bottom count, even those from parts further up; low
        // ends as their lowest edge.
        if (b.top < bottom)
            low = std::max(low, int(b.bottom));
    }
    // For a part from 100 to 150: objects down to 130 keep 30 of its height, objects past 150 keep
    // all 50, and objects that end above 100 keep none, so it can be dragged shut.
    if (low >= bottom)
        m_minOffset = part.GetHeight();
    else if (low < part.GetTop())
        m_minOffset = 0;
    else
        m_minOffset = low - part.GetTop();
    m_lastPart = index == PART_GetLastIndex(*layout);
    if (m_lastPart) {
        // Negative for the last part, which is why UpdateFeedback reads the offset through abs.
        // There is no part below, so the pair height stays 0.
        m_minOffset = -m_minOffset;
        return;
    }
    // The height shared with the next shown part, which the option drag divides anew without
    // changing the sum.
    m_pairHeight = part.GetHeight();
    for (size_t i = size_t(index) + 1; i < parts.Count(); ++i)
        if (!parts.GetPart(i).IsRemoved()) {
            m_pairHeight += parts.GetPart(i).GetHeight();
            break;
        }
}

// Clamps delta in place and shows the part as it would be after it. Callers that need the allowed
// distance must read delta afterwards. The layout is left alone, so the result depends on the old
// part and delta, not on earlier calls.
Vireo::CoordRect PartManager::UpdateFeedback(int16_t index, Vireo::CoordPoint& delta)
{
    const auto& layout = m_window.GetLayout();
    const Part& part = layout->GetPartList().GetPart(size_t(index));
    Vireo::CoordRect rect { 0, double(part.GetTop()), double(layout->GetLayoutWidth()), double(part.GetHeight()) };
    const double bottom = Bottom(part);
    Vireo::CoordRect limit = m_dragLimit;
    // The top limit moves down and the height shrinks by as much, so the lower limit stays put.
    limit.top += std::abs(m_minOffset);
    limit.height -= std::abs(m_minOffset);
    // With the option the boundary must stay within the pair. For a part from 100 to 150, a next
    // part of 60 and an offset of 30, the limits are 130 and 130 + 80 = 210, where the next part
    // ends.
    if (m_option && !m_lastPart && !m_reorder)
        limit.height = m_pairHeight - std::abs(m_minOffset);
    // The range for the release, a little wider than the limits; letting go above or below it
    // changes nothing.
    m_accept = { limit.left - kDragSlopDist, limit.top - kDragSlopDist, limit.width + 2 * kDragSlopDist,
        limit.height + 2 * kDragSlopDist };
    const double newBottom = bottom + delta.y;
    double end = newBottom;
    if (newBottom < limit.top) {
        delta.y = limit.top - bottom;
        // With no height to keep, a resize pushed above the part's top ends at top + 1, which
        // GetMoveAction reads as removal. An offset of 30 gives top + 31 and remains a resize.
        end = limit.top + 1;
    } else if (newBottom > limit.Bottom()) {
        delta.y = limit.Bottom() - bottom;
        end = limit.Bottom();
    }
    // In a reorder the pointer may be above the part's own top, which would make the height
    // negative.
    rect.height = std::max(0.0, end - rect.top);
    // Kept for GetMoveAction, which chooses the action from it.
    m_feedback = rect;
    // The line being dragged shows where the boundary goes.
    for (PartLine* line : GetPartLines())
        if (line->GetPartIndex() == index) {
            Vireo::CoordRect f = line->GetFrame();
            f.top = end - kLineThickness / 2;
            line->SetFrame(f);
        }
    // Flat labels move with the boundary.
    Vireo::CoordRect label;
    if (!LabelsAreVertical()) {
        label = GetPartLabelRect(index);
        // Starts from the cached rect each time, so the clamped delta does not add up over several
        // moves.
        label.top += delta.y;
    }
    DrawFrames({ rect.left, rect.top, rect.width - 1, rect.height }, label,
        SelectionLayer::kLeftEdge | SelectionLayer::kRightEdge | SelectionLayer::kBottomEdge);
    Vireo::CoordRect sizing = rect;
    m_window.GetSelectionPropMgr().SetSizingPosition(sizing, false);
    return rect;
}

void PartManager::DrawFrames(const Vireo::CoordRect& first, const Vireo::CoordRect& second, uint32_t edges)
{
    if (SelectionLayer* layer = m_selection.GetSelectionLayer())
        layer->SetDrawFrames(first, second, edges);
}

// Empty frames wipe what the selection layer showed for the drag.
void PartManager::ClearFeedback()
{
    m_feedback = {};
    DrawFrames({}, {}, kAllEdges);
}

void PartManager::ShowToolTip(const Vireo::CoordRect& rect)
{
    constexpr int16_t kStrings = 129, kHeight = 1260, kBottom = 1262;
    DocViewController* doc = m_window.GetDocViewController();
    LayoutView* lv = doc ? doc->GetLayoutView() : nullptr;
    if (!lv)
        return;
    // Both edges are rounded before the height is taken, so the tip shows a difference of whole
    // positions.
    const double top = std::round(rect.top), bottom = std::round(rect.Bottom());
    Vireo::unistring text = XGetResString(kStrings, m_option ? kBottom : kHeight);
    // With the option the tip gives the boundary's position, otherwise the part's height.
    Vireo::Unicode::ParamText(text,
        SelectionViewManager::ConvertPixelsToUnitsForDisplay(m_window, m_option ? bottom : bottom - top, true), {}, {}, {});
    const double z = m_window.GetScaleSetting() > 0 ? m_window.GetScaleSetting() : 1;
    // The offset from the pointer is divided by the zoom to stay equal on screen.
    DynamicTooltip::Show(text, *lv, { m_current.x + 7 / z, m_current.y + 7 / z });
}

void PartManager::DraggingPartElement(PartElementView& view, const Vireo::CoordPoint& point)
{
    m_current = ToLayout(view, point);
    Vireo::CoordPoint delta { m_current.x - m_anchor.x, m_current.y - m_anchor.y };
    // Small movement is ignored until the first real move. After that m_moved stays set, so the
    // feedback can also follow the pointer back to the start.
    if (!m_moved && std::abs(delta.y) < kMinMoveDist)
        return;
    m_moved = true;
    ShowToolTip(UpdateFeedback(view.GetPartIndex(), delta));
}

void PartManager::OptionChanged(PartElementView& view, bool option)
{
    // Noted even before the drag has moved, so the first feedback after that already uses it.
    m_option = option;
    if (!m_moved)
        return;
    Vireo::CoordPoint delta { m_current.x - m_anchor.x, m_current.y - m_anchor.y };
    // The option changes the limits, so the feedback is redone at the last point without waiting
    // for the mouse.
    ShowToolTip(UpdateFeedback(view.GetPartIndex(), delta));
}

// Turns the drop position into an offset from the selected part's present place. False means no
// move, and offset may then have been left untouched.
bool PartManager::GetDragReorder(int16_t& offset, double y)
{
    const auto& layout = m_window.GetLayout();
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    const int16_t selected = m_window.GetSelectedPartIndex();
    int target = -1;
    for (size_t i = 0; i < parts.Count(); ++i) {
        const Part& p = parts.GetPart(i);
        // Both edges belong to a part, so on a shared boundary the earlier part is taken. If none
        // contains y, target stays -1 and the drop counts as past the end.
        if (!p.IsRemoved() && y >= p.GetTop() && y <= Bottom(p)) {
            target = int(i);
            break;
        }
    }
    if (selected < 0 || size_t(selected) >= parts.Count())
        return false;
    const Part::PartType type = parts.GetPart(size_t(selected)).GetType();
    const auto movable = [](Part::PartType t) { return t >= Part::kLeadingSubSummary && t <= Part::kTrailingSubSummary; };
    if (!movable(type) || target == selected || (target == -1 && selected == PART_GetLastIndex(*layout)))
        return false;
    int next = selected + 1;
    while (size_t(next) < parts.Count() && parts.GetPart(size_t(next)).IsRemoved())
        ++next;
    // A part dropped in the next shown one would land just before it, where it already is.
    if (target == next)
        return false;
    bool allowed = true;
    // Going up, the target alone must be movable. Going down, so must each shown part on the way,
    // up to the end of the list if the drop was past it.
    if (target >= 0 && target < selected) {
        allowed = movable(parts.GetPart(size_t(target)).GetType());
    } else {
        const int end = target < 0 ? int(parts.Count()) - 1 : target;
        for (int i = selected + 1; i <= end; ++i)
            if (!parts.GetPart(size_t(i)).IsRemoved() && !movable(parts.GetPart(size_t(i)).GetType()))
                allowed = false;
    }
    if (!allowed) {
        TNError::HandleError(TNError(kReorderRefusedError));
        return false;
    }
    const int16_t shownSelected = PART_GetTrueIndex(parts, selected);
    if (target < 0) {
        bool anyRemoved = false;
        for (size_t i = 0; i < parts.Count(); ++i)
            anyRemoved = anyRemoved || parts.GetPart(i).IsRemoved();
        // Moves to the last place: with five parts, none removed, and the selected one at 1, the
        // offset is 3.
        offset = int16_t(int(parts.Count()) - (anyRemoved ? 2 : 1) - shownSelected);
    } else {
        // Going down, taking the part out shifts the target up by one: from 2 to a target of 5 the
        // offset is 2. Going up there is no such shift, so from 2 to 0 it is -2.
        offset = int16_t(PART_GetTrueIndex(parts, int16_t(target)) - (target > selected ? 1 : 0) - shownSelected);
    }
    return PART_ValidReorder(m_window, selected, offset);
}

// Reads m_feedback, so UpdateFeedback must have run with the final delta. No value means that the
// layout stays as it is. Only a reorder writes newIndex, and what it gets is an offset, not an
// index.
std::optional<TPartAction> PartManager::GetMoveAction(int16_t& newIndex)
{
    if (m_reorder)
        return GetDragReorder(newIndex, m_feedback.Bottom()) ? std::optional(kPartActionReorder) : std::nullopt;
    const auto& layout = m_window.GetLayout();
    const Part& part = layout->GetPartList().GetPart(size_t(m_dragIndex));
    // Matches the top + 1 that UpdateFeedback gives a part dragged shut.
    if (m_feedback.Bottom() <= part.GetTop() + 1) {
        // The only part left cannot be dragged away.
        if (PART_OnePartLeft(m_window))
            return std::nullopt;
        return m_option ? kPartActionMerge : kPartActionDelete;
    }
    // The last part has no neighbour to trade height with, so the option does not apply to it.
    return m_option && !m_lastPart ? kPartActionMoveBoundary : kPartActionResize;
}

void PartManager::DidDraggedPartElement(PartElementView& view, const Vireo::CoordPoint& point)
{
    // Done before anything else, so the edits below and each path out see the window's own flags
    // again.
    RestoreSnapshotFlag();
    const auto& layout = m_window.GetLayout();
    const int16_t index = view.GetPartIndex();
    bool changed = false;
    // The index must be the one the drag was set up for; limits and feedback belong to that part.
    if (layout && index >= 0 && size_t(index) < layout->GetPartList().Count() && index == m_dragIndex) {
        Vireo::LayoutPartList& parts = layout->GetPartList();
        const Vireo::CoordPoint at = ToLayout(view, point);
        const double height = parts.GetPart(size_t(index)).GetHeight();
        // Rounds the resulting height, not the distance, so the part ends at a whole size: 50
        // moved by 10.4 gives a delta of 10.
        Vireo::CoordPoint delta { 0, std::round(height + at.y - m_anchor.y) - height };
        const bool inside = at.y >= m_accept.top && at.y <= m_accept.Bottom();
                if (m_moved && delta.y != 0 && inside) {
            // Clamps delta to the limits, so the amount has to be read after this call.
            UpdateFeedback(index, delta);
            int16_t newIndex = 0;
            const std::optional<TPartAction> action = GetMoveAction(newIndex);
            const int amount = int(delta.y);
            const int16_t shown = PART_GetTrueIndex(parts, index);
            if (action == kPartActionResize) {
                Set_PartResize(*layout, index, amount, true);
            } else if (action == kPartActionMoveBoundary) {
                const int16_t selected = m_window.GetSelectedPartIndex();
                // ApplyMoveOp is given no index, so the dragged part is made the selected one
                // around the call.
                m_window.SetSelectedPartIndex(index);
                ApplyMoveOp(m_window, kPartActionMoveBoundary, amount);
                m_window.SetSelectedPartIndex(selected);
            } else if (action == kPartActionDelete || action == kPartActionMerge) {
                PART_Apply_PartDelete(m_window, shown, *action);
            } else if (action == kPartActionReorder) {
                PART_Apply_PartReorder(m_window, shown, double(newIndex));
            }
            if (action) {
                changed = true;
                // Added to the mask, so changes already noted there are kept.
                m_window.SetChangeMask(m_window.GetChangeMask() | kPartsChangedMask);
                m_window.LayoutEdited();
                // The action may have moved or removed parts, so the old index could now mean
                // another one.
                m_window.SetSelectedPartIndex(-1);
            }
            if (DocViewController* doc = m_window.GetDocViewController())
                doc->LayoutViewNeedsUpdate(true);
        }
    }
    // A drag that changed nothing leaves no undo step.
    if (m_snapshot && !changed)
        m_window.GetCommandManager().DeleteLastCommand(true, true);
    // A plain click on a label keeps its part selected; a line or a real drag gives the selection
    // up.
    if (dynamic_cast<PartLine*>(&view) || m_moved) {
        ClearPartSelection(m_window);
        PART_ResetSizeInfo(m_window, true, false);
        m_window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
    }
    // Comes after the tests above, which still need m_snapshot and m_moved.
    ResetDrag();
    // Without a change the lines may still stand where the feedback put them, so a refresh is
    // requested here; after a change it already was.
    if (!changed)
        if (DocViewController* doc = m_window.GetDocViewController())
            doc->LayoutViewNeedsUpdate(true);
}

void PartManager::ResetDrag()
{
    ClearFeedback();
    DynamicTooltip::Hide();
    m_reorder = m_option = m_moved = m_snapshot = false;
    m_dragIndex = -1;
}

Vireo::CoordPoint PartManager::HandleToLayout(const MajorColumnHandle& handle, const Vireo::CoordPoint& point) const
{
    DocViewController* doc = m_window.GetDocViewController();
    LayoutView* lv = doc ? doc->GetLayoutView() : nullptr;
    // Without a layout view or a parent the point comes back unconverted.
    return lv && handle.GetParent() ? handle.ConvertPointToView(point, lv) : point;
}

// The area that the first print column covers: column width across, and the shown parts that take
// part in the columns down. No matching part gives a height of 0, which callers test.
Vireo::CoordRect PartManager::CalcMajorColumnRect() const
{
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return {};
    Vireo::CoordRect rect { 0, 0, layout->GetColumnWidth(), 0 };
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    const bool span = (layout->GetEffectiveLayoutFlags() & Vireo::TNLayout::kDownFirst) != 0;
    bool first = true;
    for (size_t i = 0; i < parts.Count(); ++i) {
        const Part& part = parts.GetPart(i);
        const int type = part.GetType();
        if (part.IsRemoved())
            continue;
        // Down-first layouts run the columns through everything from the leading to the trailing
        // grand summary, others through the body alone.
        if (span ? type < Part::kLeadingGrandSummary || type > Part::kTrailingGrandSummary : type != Part::kBody)
            continue;
        if (first)
            rect.top = part.GetTop();
        first = false;
        rect.height += part.GetHeight();
    }
    return rect;
}

void PartManager::ReInstallPrintColumns(IView& layer)
{
    // Each removal shortens the list that is tested, so this empties the layer before the early
    // return and turning columns off clears the old band.
    while (!layer.GetChildren().empty())
        layer.GetChildren().back()->RemoveFromParent();
    const auto& layout = m_window.GetLayout();
    const Vireo::CoordRect column = CalcMajorColumnRect();
    if (!layout || !(layout->GetEffectiveLayoutFlags() & Vireo::TNLayout::kColumns) || column.height == 0)
        return;
    Vireo::CoordRect page;
    m_window.GetPageRect(page);
    // Columns stop at the page's edge where the page is shown; otherwise at 32000, the width given
    // to the band.
    const double limit = m_window.HasFlag(Vireo::TNWindowModel::kFlagPaperMargins) ? page.Right() : 32000;
    auto band = Vireo::MakeRefCounted<PrintColumnView>();
    band->Init(column.width, layout->GetColumnCount(), limit);
    band->SetFrame({ column.left, column.top, 32000, column.height });
    layer.AddChild(band.get());
    auto handle = Vireo::MakeRefCounted<MajorColumnHandle>();
    handle->Init(this);
    // In the band's own coordinates, hence a top of 0. It straddles the column's right edge: for a
    // width of 200 it spans 198 to 203.
    handle->SetFrame({ column.width - 2, 0, 5, column.height });
    band->AddChild(handle.get());
}

// The width starts from the layout's unchanged column width on every call, so dx is the whole
// distance from the anchor, not the last step.
void PartManager::UpdateColumnFeedback(double dx)
{
    m_columnFeedback = CalcMajorColumnRect();
    m_columnFeedback.width += dx - 1;
    DrawFrames(m_columnFeedback, {}, SelectionLayer::kTopEdge | SelectionLayer::kRightEdge | SelectionLayer::kBottomEdge);
    m_window.GetSelectionPropMgr().SetSizingPosition(m_columnFeedback, false);
}

void PartManager::AutoScroll(MajorColumnHandle& handle, const Vireo::CoordPoint& screen)
{
    ScrollerViewController* scroller = m_window.GetScrollerViewController();
    ScrollView* scroll = scroller ? scroller->GetScrollView() : nullptr;
    IView* content = scroll ? scroll->GetDocumentView() : nullptr;
    if (!content)
        return;
    const Vireo::CoordPoint p = content->GetLocalCoordinatesFromScreen(screen);
    const Vireo::CoordRect visible = content->GetVisibleBounds();
    // Scrolls sideways by four times the distance into the edge strip: with a visible left of 0
    // and a strip of 4, a pointer at -1 scrolls by -20.
    if (p.x < visible.left + kMinMoveDist)
        scroll->ScrollBy(4 * (p.x - visible.left - kMinMoveDist), 0);
    else if (p.x >= visible.Right() - kMinMoveDist)
        scroll->ScrollBy(4 * (p.x - visible.Right() + kMinMoveDist), 0);
    else
        return;
    // The handle has moved under the resting pointer, so the drag is replayed from the same screen
    // point.
    if (handle.GetParent())
        DraggingMajorColumnHandle(handle, handle.GetLocalCoordinatesFromScreen(screen));
}

void PartManager::WillDragMajorColumnHandle(MajorColumnHandle& handle, const Vireo::CoordPoint& point)
{
    m_columnAnchor = HandleToLayout(handle, point);
    UpdateColumnFeedback(0);
    // Paired with the PopCursor in DidDragMajorColumnHandle, so each start needs that call, moved
    // or not.
    PushCursor(IView::kCursorVerticalRuler);
    m_columnMoved = false;
}

void PartManager::DraggingMajorColumnHandle(MajorColumnHandle& handle, const Vireo::CoordPoint& point)
{
    const double dx = HandleToLayout(handle, point).x - m_columnAnchor.x;
    if (!m_columnMoved) {
        if (std::fabs(dx) < kMinMoveDist)
            return;
        m_columnMoved = true;
        // Taken at the first real move, so a click on the handle makes no undo step.
        LMU_Command::SnapShotCommand(m_window, Vireo::kUndoMove, Vireo::kSnapshotPlain, true, true);
        SuspendSnapshotFlag();
    }
    UpdateColumnFeedback(dx);
}

void PartManager::DidDragMajorColumnHandle(MajorColumnHandle& handle, const Vireo::CoordPoint& point)
{
    const double dx = HandleToLayout(handle, point).x - m_columnAnchor.x;
    const auto& layout = m_window.GetLayout();
    if (m_columnMoved && dx != 0 && layout) {
        // Whole and at least 1: 200 dragged by 10.6 becomes 211, and a drag far to the left stops
        // at 1.
        layout->SetColumnWidth(std::max(1.0, std::round(layout->GetColumnWidth() + dx)));
        m_window.LayoutEdited();
        if (IView* layer = m_selection.GetPrintColumnLayer())
            ReInstallPrintColumns(*layer);
    }
    // Does nothing if the handle never moved, as no flag was suspended then.
    RestoreSnapshotFlag();
    m_columnMoved = false;
    PopCursor();
    m_columnFeedback = {};
    DrawFrames({}, {}, kAllEdges);
}
