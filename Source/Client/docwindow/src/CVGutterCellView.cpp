/*
 * Paints the gutter cell beside one row and turns clicks on it into actions on that row.
 * SetAssociatedPartsView works out whether the row is current or stands for a new record, and
 * drawing, highlighting and clicks rely on those stored flags. The row itself is kept as a view ID
 * and looked up at each use, so the lookup gives null once the row no longer exists. The owning
 * gutter is the parent view, which supplies the style and the window.
 */
#include "docwindow/CVGutterCellView.h"

#include "app/AppCommand.h"
#include "docwindow/CVGutterView.h"
#include "GutterColours.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XSound.h"

#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNSession.h"
#include "Plinth/CommandIds.h"

#include <cmath>

namespace {

const igColor kSign { 0.4f, 0.4f, 0.4f, 1 };

void Line(IGraphics& g, Vireo::CoordPoint a, Vireo::CoordPoint b)
{
    g.BeginPath();
    g.MoveTo(a);
    g.AddLineTo(b);
    g.StrokePath();
}

}

// At most one flag is set: a body row with record ID 0 is the new record row, one with ID 7 is
// current if the row says so, and a null row clears both.
void CVGutterCellView::SetAssociatedPartsView(PartsView* row)
{
    m_row = row ? row->GetViewID() : kNullViewID;
    bool current = false, newRecord = false;
    if (row) {
        const Vireo::LayoutPart* part = row->GetLayoutPart(-1);
        const bool body = part && part->GetType() == Vireo::LayoutPart::kBody;
        const bool hasRecord = row->GetRow().recordID != 0;
        current = body && hasRecord && row->IsCurrentRow();
        newRecord = body && !hasRecord;
    }
    // The row ID is stored before this return, so a cell moved to another row in the same state
    // needs no repaint yet still acts on the right row.
    if (current == m_current && newRecord == m_newRecord)
        return;
    m_current = current;
    m_newRecord = newRecord;
    // SetDrawHighlighted ignores cells that are not for a new record, so a highlight left on here
    // could not be switched off by the mouse leaving.
    if (!m_newRecord)
        m_highlighted = false;
    NeedsDisplay();
}

PartsView* CVGutterCellView::GetAssociatedPartsView() const
{
    return dynamic_cast<PartsView*>(IView::ViewByIDIfExists(m_row));
}

void CVGutterCellView::SetDrawHighlighted(bool on)
{
    if (!m_newRecord || on == m_highlighted)
        return;
    m_highlighted = on;
    NeedsDisplay();
}

CVGutterView* CVGutterCellView::GetOwningGutterView() const
{
    return dynamic_cast<CVGutterView*>(GetParent());
}

void CVGutterCellView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    const CVGutterView* gutter = GetOwningGutterView();
    const int32_t style = gutter ? gutter->GetGutterStyle() : CVGutterView::kListStyle;
    const Vireo::CoordRect b = GetBounds();
    g.SaveState();
    g.SetLineWidth(1);
    g.SetStrokeColor(kGutterCellBorderColor);
    bool rightEdge = true;
    if (style == CVGutterView::kListStyle) {
        // A solid bar marks the current record.
        g.SetFillColor(m_current ? igColor::kBlack : igColor::kWhite);
        g.FillRect(b);
        // The black bar takes the full width, so the border line is left out for the current
        // record.
        rightEdge = !m_current;
    } else if (style == CVGutterView::kTableStyle) {
        const bool lit = m_newRecord && m_highlighted;
        const igColor& c1 = m_current ? kGutterCellTableViewCurrentRowFillColor1
            : lit                     ? kGutterCellTableViewNewRecordRowHighlightFillColor1
                                      : kGutterCellTableViewRegularFillColor1;
        const igColor& c2 = m_current ? kGutterCellTableViewCurrentRowFillColor2
            : lit                     ? kGutterCellTableViewNewRecordRowHighlightFillColor2
                                      : kGutterCellTableViewRegularFillColor2;
        // Rounding puts the seam on a whole unit: a width of 15 gives 8 on the left and 7 on the
        // right, with no gap or overlap.
        const double half = std::round(b.width * 0.5);
        g.SetFillColor(c1);
        g.FillRect({ b.left, b.top, half, b.height });
        g.SetFillColor(c2);
        g.FillRect({ b.left + half, b.top, b.width - half, b.height });
        Line(g, { b.left, b.Bottom() - 0.5 }, { b.Right(), b.Bottom() - 0.5 });
        if (m_newRecord)
            DrawIndicator(g, b, 1);
    } else {
        rightEdge = false;
    }
    if (rightEdge) {
        g.SetStrokeColor(kGutterCellBorderColor);
        g.SetLineWidth(1);
        Line(g, { b.Right() - 0.5, b.top }, { b.Right() - 0.5, b.Bottom() });
    }
    g.RestoreState();
}

// Draws a plus sign, each stroke first in white and then in grey, so that a light edge shows
// beside the grey.
void CVGutterCellView::DrawIndicator(IGraphics& g, const Vireo::CoordRect& rect, double scale)
{
    if (scale <= 0)
        return;
    const double cx = rect.left + rect.width / 2, cy = rect.top + rect.height / 2;
    // With scale 1 the arm is 4.5 long. In a cell 5 high, 4.5 + 0.75 is more than 5, so the arm
    // shrinks to 4.25.
    double r = scale >= 1 ? 3.5 + scale : 3.5 - scale;
    if ((r + 0.75) / scale > rect.height)
        r = rect.height * scale - 0.75;
    g.SaveState();
    g.SetLineWidth(0.75);
    g.SetStrokeColor(igColor::kWhite);
    Line(g, { cx - r, cy + 0.75 }, { cx + r, cy + 0.75 });
    g.SetStrokeColor(kSign);
    Line(g, { cx - r, cy }, { cx + r, cy });
    g.SetLineWidth(scale);
    g.SetStrokeColor(igColor::kWhite);
    Line(g, { cx, cy - r / scale }, { cx, cy + r / scale + 0.75 });
    g.SetStrokeColor(kSign);
    Line(g, { cx, cy - r / scale }, { cx, cy + r / scale });
    g.RestoreState();
}

void CVGutterCellView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    CVGutterView* gutter = GetOwningGutterView();
    if (!gutter || !event)
        return;
    TNDocWindow& window = gutter->GetWindow();
    const Vireo::ScriptRuntimeBase* runtime = window.GetSession().GetScriptRuntime();
    // A refused click returns before updates are suspended, so nothing has to be undone.
    if (!window.AllowMouseDown() || (runtime && runtime->IsScriptPaused())) {
        XSound::SysBeep(1);
        return;
    }
    if (window.IsTableView()) {
        // The actions below may ask for a gutter update, which could detach or reassign this very
        // cell while its handler runs. Such requests return early until the suspension ends, and
        // the call at the end catches up.
        gutter->SetUpdatesSuspended(true);
        PartsView* row = GetAssociatedPartsView();
        // The order decides: the secondary button on a row opens the menu even for a new record,
        // the primary button on a new record cell creates the record, and other rows go to the
        // active object.
        if (event->button == 1 && row) {
            const Vireo::LayoutPart* part = row->GetLayoutPart(-1);
            window.DoContextMenu(GetScreenCoordinatesFromLocal(event->location), part ? int16_t(part->GetType()) : -1, -1);
        } else if (m_newRecord && event->button == 0) {
            AppExecuteCommand(&window, cmd::kNewRecord, Scripted::No, Confirm::Yes);
        } else if (row && !m_newRecord) {
            LayoutView* lv = row->GetLayoutView();
            auto* active = lv ? dynamic_cast<IActiveObjectView*>(lv->GetActiveObjectView()) : nullptr;
            // Field frames appear only when the active object declines the primary click;
            // OnMouseUp hides them again.
            if (active && !active->EnterObject(*row, event) && event->button == 0)
                row->SetShowFieldFrames(true);
        }
        gutter->SetUpdatesSuspended(false);
    }
    EventSystem::Get().CaptureMouseForView(nullptr, false);
    if (window.IsTableView())
        gutter->UpdateGutterIfNeeded();
}

void CVGutterCellView::OnMouseUp(const IMouseButtonUpEvent*)
{
    // The row is looked up again because the action on mouse down may have removed it.
    if (PartsView* row = GetAssociatedPartsView())
        row->SetShowFieldFrames(false);
}

void CVGutterCellView::OnMouseEnter(const IMouseEnterEvent*) { SetDrawHighlighted(true); }

void CVGutterCellView::OnMouseLeave(const IMouseLeaveEvent*) { SetDrawHighlighted(false); }
