/*
 * Draws the small menu button at the right end of a header cell and turns a press on it into the
 * cell's context menu. The owning cell decides when the button is visible and forwards presses to
 * it; the button asks that cell whether a press is allowed and has it show the menu.
 */
#include "docwindow/NovaColumnHeaderPopupView.h"

#include "docwindow/NovaColumnHeaderCellView.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"

namespace {

const igColor kUpper { 0.745f, 0.878f, 0.968f, 1 }, kLower { 0.58f, 0.807f, 0.956f, 1 };
const igColor kEdge { 0.705f, 0.705f, 0.705f, 1 };

}

// Cells up to 21.5 wide get an empty rectangle and so no usable icon. A cell at the origin, 100
// wide and 20 high, gives left 84.5, top 0.5, width 15 and height 19.
Vireo::CoordRect NovaColumnHeaderPopupView::GetColumnHeaderIconRect(const Vireo::CoordRect& b)
{
    constexpr double kWidth = 15;
    if (b.width <= 21.5)
        return {};
    return { b.Right() - kWidth - 0.5, b.top + 0.5, kWidth, b.height - 1 };
}

void NovaColumnHeaderPopupView::Init(const Vireo::CoordRect& cellBounds)
{
    SetFrame(GetColumnHeaderIconRect(cellBounds));
    SetVisible(false);
}

void NovaColumnHeaderPopupView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    Vireo::CoordRect b = GetBounds();
    b.width -= 0.5;
    const double middle = b.top + b.height / 2;
    g.SaveState();
    g.SetFillColor(kUpper);
    g.FillRect({ b.left, b.top, b.width, middle - b.top });
    g.SetFillColor(kLower);
    // Starts half a unit above the middle so that the two halves overlap and leave no gap.
    g.FillRect({ b.left, middle - 0.5, b.width, b.Bottom() - middle + 0.5 });
    // A small arrow pointing down.
    const double cx = b.left + b.width / 2, cy = middle;
    g.SetFillColor(igColor::kBlack);
    g.BeginPath();
    g.MoveTo({ cx - 3, cy - 1 });
    g.AddLineTo({ cx + 3, cy - 1 });
    g.AddLineTo({ cx, cy + 3 });
    g.ClosePath();
    g.FillPath();
    g.SetFillColor(kEdge);
    g.FillRect({ b.left, b.top, 0.75, b.height });
    g.RestoreState();
}

void NovaColumnHeaderPopupView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    auto* cell = dynamic_cast<NovaColumnHeaderCellView*>(GetParent());
    // The icon reaches into the strip where the cell detects its border, and a press there belongs
    // to resizing, so it is ignored here.
    if (!cell || !event || !cell->AllowMouseDown() || cell->MouseInBorder(ConvertPointToView(event->location, cell)))
        return;
    const bool keep = event->modifiers & (IEvent::kShiftKey | IEvent::kCommandKey | IEvent::kControlKey);
    const Vireo::CoordRect b = cell->GetBounds();
    // The menu hangs from the cell's bottom right corner. The selection is replaced only if no
    // modifier is held and the cell is not yet selected.
    cell->ShowContextMenu({ b.Right(), b.Bottom() }, !keep && !cell->IsSelected());
}
