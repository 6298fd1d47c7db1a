/*
 * Draws a small preview of a grid: a framed white box with short coloured bars centred in it, one
 * for each cell drawn. OnDraw paints into the shared drawing context and rectangle, so both must
 * be set before it runs.
 */
#include "layoutmode/CGroupSampleCtrl.h"

#include "CoreGraphics/CGContext.h"

#include <cairo.h>

MAC_IMPLEMENT_DYNCREATE(CGroupSampleCtrl, XSampleControl)

namespace {

constexpr double kCellWidth = 10, kCellHeight = 2, kColumnStep = 13, kRowStep = 6;

}

CGroupSampleCtrl::CGroupSampleCtrl() { m_cells.fill(kGrey); }

void CGroupSampleCtrl::OnDraw()
{
    CGContext* context = sContextRef;
    if (!context)
        return;
    const Vireo::XRect& r = sContextRect;
    const double width = r.right - r.left, height = r.bottom - r.top;
    // The flip and the antialiasing change below last until RestoreGState, so a return added in
    // between would leave them set for later drawing.
    context->SaveGState();
    // Drawn from the control's top left downwards.
    cairo_t* cr = context->cairo();
    cairo_translate(cr, r.left, r.top + height);
    cairo_scale(cr, 1, -1);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The box leaves the top row and the right column of the control.
    const CGRect box = CGRectMake(0, 1, width - 1, height - 1);
    context->SetRGBFillColor(1, 1, 1);
    context->FillRect(box);
    context->SetRGBStrokeColor(0, 0, 0);
    context->SetLineWidth(1);
    // The half-unit inset puts the one-unit line wholly inside the box: its left edge covers 0 to
    // 1, not -0.5 to 0.5.
    context->StrokeRect(CGRectMake(box.origin.x + 0.5, box.origin.y + 0.5, box.size.width - 1, box.size.height - 1));
    const double left = box.origin.x + (box.size.width - kGridWidth) / 2;
    const double top = box.origin.y + (box.size.height - kGridHeight) / 2;
    // Cells count from 1. Column 2 starts 13 units after column 1, which leaves a gap of 3 between
    // bars 10 wide.
    for (int row = 1; row < kRows; ++row) {
        for (int column = 1; column < kColumns; ++column) {
            switch (GetCell(row, column)) {
            case kBlank:
                context->SetRGBFillColor(1, 1, 1);
                break;
            case kGrey:
                context->SetRGBFillColor(0.8, 0.8, 0.8);
                break;
            case kTeal:
                context->SetRGBFillColor(0, 0.7, 0.7);
                break;
            default:
                context->SetRGBFillColor(0, 0, 1);
                break;
            }
            context->FillRect(
                CGRectMake(left + (column - 1) * kColumnStep, top + (row - 1) * kRowStep, kCellWidth, kCellHeight));
        }
    }
    context->RestoreGState();
}
