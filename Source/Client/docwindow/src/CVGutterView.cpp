/*
 * Keeps a column of cells lined up with the rows visible in the scrolling stack.
 * UpdateGutterIfNeeded compares the present cells with the rows, reuses what it can and ties each
 * cell to its row; the cells then do their own drawing and click handling. This view paints only
 * the background and right edge, and handles the clicks that reach it directly. Cells suspend
 * updates while they handle a click, then ask for one.
 */
#include "docwindow/CVGutterView.h"

#include "docwindow/CVGutterCellView.h"
#include "GutterColours.h"
#include "docwindow/DocViewController.h"
#include "docwindow/NovaLayoutViewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XSound.h"

#include "DesignSurface/MultiRowViewBuilder.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/ScrollableViewStackManager.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNSession.h"

#include <map>

CVGutterView::CVGutterView(TNDocWindow& window) : m_window(window)
{
    SetAutoresizingMask(kWidthSizable | kHeightSizable);
}

// Layout mode gets the list style even when the view style is table.
int32_t CVGutterView::GetGutterStyle() const
{
    return m_window.GetViewStyle() == Vireo::DataEntryView::kTableView
            && m_window.GetUserMode() != Vireo::DataEntryView::kLayoutMode
        ? kTableStyle
        : kListStyle;
}

Vireo::RefCountedObjPtr<CVGutterCellView> CVGutterView::CreateCellView()
{
    ++m_cellsMade;
    return Vireo::MakeRefCounted<CVGutterCellView>();
}

std::vector<CVGutterCellView*> CVGutterView::GetCells() const
{
    std::vector<CVGutterCellView*> cells;
    for (const auto& c : GetChildren())
        if (auto* cell = dynamic_cast<CVGutterCellView*>(c.get()))
            cells.push_back(cell);
    return cells;
}

// Works in two passes: the first finds the cells that already fit a row, the second gives every
// visible row a cell, in order. Without a row stack the existing cells stay as they are.
void CVGutterView::UpdateGutterIfNeeded()
{
    ++m_updates;
    if (m_suspended)
        return;
    DocViewController* doc = m_window.GetDocViewController();
    NovaLayoutViewController* controller = doc ? doc->GetLayoutViewController() : nullptr;
    MultiRowViewBuilder* builder = controller ? controller->GetExistingMultiRowViewBuilder() : nullptr;
    ScrollableViewStackManager* stack = builder ? builder->GetStackManager() : nullptr;
    if (!stack)
        return;
    struct Place {
        PartsView* row;
        Vireo::CoordRect rect; // in the gutter's coordinates
    };
    std::vector<Place> rows;
    for (IView* v : stack->GetViewsInViewport())
        if (auto* row = dynamic_cast<PartsView*>(v))
            rows.push_back({ row, row->ConvertRectToView(row->GetBounds(), this) });

    // Cells that still sit on a row of their top and height keep it; the
    // others are spare, by height.
    std::vector<Vireo::RefCountedObjPtr<CVGutterCellView>> matched;
    // These references keep cells alive while they are detached and moved; height is the key
    // because a spare cell of equal height needs no resizing vertically.
    std::multimap<double, Vireo::RefCountedObjPtr<CVGutterCellView>> spare;
    size_t next = 0;
    for (CVGutterCellView* cell : GetCells()) {
        const Vireo::CoordRect f = cell->GetFrame();
        // Cells and rows are walked together, so both must run from top to bottom. With rows at 0,
        // 20 and 40 and cells at 0 and 40, all 20 high, the second cell skips the row at 20 and
        // both cells are kept.
        while (next < rows.size() && rows[next].rect.top < f.top)
            ++next;
        if (next < rows.size() && rows[next].rect.top == f.top && rows[next].rect.height == f.height) {
            matched.emplace_back(cell);
            ++next;
        } else {
            spare.emplace(f.height, Vireo::RefCountedObjPtr<CVGutterCellView>(cell));
        }
    }
    const Vireo::CoordRect b = GetBounds();
    size_t cursor = 0;
    for (const Place& place : rows) {
        Vireo::RefCountedObjPtr<CVGutterCellView> cell;
        // In the same example the row at 20 finds the kept cell at 40 next in line, so it takes a
        // spare or new cell.
        if (cursor < matched.size() && matched[cursor]->GetFrame().top == place.rect.top) {
            cell = matched[cursor++];
        } else {
            if (auto it = spare.find(place.rect.height); it != spare.end()) {
                // The local reference is taken before the map entry is erased and the cell leaves
                // its parent, otherwise the cell could be destroyed here.
                cell = it->second;
                spare.erase(it);
                cell->RemoveFromParent();
            } else {
                cell = CreateCellView();
            }
            // Inserting next to the following kept cell preserves the top to bottom child order
            // that the first pass depends on at the next update.
            if (cursor < matched.size())
                InsertChildViewBelowChildView(cell.get(), matched[cursor].get());
            else
                AddChild(cell.get());
        }
        if (const Vireo::CoordRect frame { b.left, place.rect.top, b.width, place.rect.height }; !(cell->GetFrame() == frame))
            cell->SetFrame(frame);
        // Kept cells are tied again too, since a different row or record may now be at the same
        // position.
        cell->SetAssociatedPartsView(place.row);
    }
    // What is left matched no visible row, for instance after the window became shorter.
    for (auto& [height, cell] : spare)
        cell->RemoveFromParent();
}

void CVGutterView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    const Vireo::CoordRect b = GetBounds();
    graphics.SaveState();
    // In table style the cells paint their own tones, so no background is filled here.
    if (GetGutterStyle() == kListStyle) {
        graphics.SetFillColor(igColor::kWhite);
        graphics.FillRect(b);
    }
    graphics.SetLineWidth(1);
    graphics.SetStrokeColor(kGutterCellBorderColor);
    graphics.BeginPath();
    graphics.MoveTo({ b.Right() - 0.5, b.top });
    graphics.AddLineTo({ b.Right() - 0.5, b.Bottom() });
    graphics.StrokePath();
    graphics.RestoreState();
}

void CVGutterView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    const Vireo::ScriptRuntimeBase* runtime = m_window.GetSession().GetScriptRuntime();
    if (!m_window.AllowMouseDown() || (runtime && runtime->IsScriptPaused())) {
        XSound::SysBeep(1);
        return;
    }
    // Only the secondary button has an effect on the bare gutter; it is passed on in screen
    // coordinates.
    if (event && event->button == 1)
        m_window.GutterViewMouseDown(GetScreenCoordinatesFromLocal(event->location));
    EventSystem::Get().CaptureMouseForView(nullptr, false);
}
