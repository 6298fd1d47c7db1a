/*
 * Shows the preview page as a sheet of paper on a grey desk and opens the context menu over it.
 * Init must run once after construction, as it creates the content view that paints the page.
 * UpdateDisplay compares the window's page geometry with the stored paper size, refits the frames
 * if needed and repaints both views.
 */
#include "docwindow/CVPreviewDisplay.h"

#include "CVPreviewContent.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Lattice/igColor.h"
#include "Plinth/RefCountedObj.h"
#include "Trellis/TNFileUser.h"

namespace {

// The right to the context menu.
constexpr uint32_t kContextMenuAccess = 0x6000;

igColor Grey(float level) { return { level, level, level, 1 }; }

// A scale of zero or less counts as 1, which keeps the divisions in the constructor finite.
double Scale(const TNDocWindow& window) { return window.GetScaleSetting() > 0 ? window.GetScaleSetting() : 1.0; }

}

// Line widths are in unscaled units: at scale 2 a pixel is 0.5 and half a pixel 0.25.
CVPreviewDisplay::CVPreviewDisplay(TNDocWindow& window)
    : m_window(window), m_pixel(1 / Scale(window)), m_halfPixel(0.5 / Scale(window))
{
}

Vireo::CoordRect CVPreviewDisplay::PrintableArea(const TNDocWindow& window)
{
    Vireo::CoordRect margins;
    window.GetPaperMargins(margins);
    Vireo::CoordRect page;
    window.GetPageRect(page);
    return { margins.left, margins.top, page.width, page.height };
}

void CVPreviewDisplay::Init()
{
    auto content = Vireo::MakeRefCounted<CVPreviewContent>(m_window);
    // The content must be stored before SyncPaperSize, which gives it a frame only if it is set.
    m_content = content.get();
    AddChild(content.get());
    SyncPaperSize();
}

void CVPreviewDisplay::SyncPaperSize()
{
    const TNDocWindow::PageGeometry page = m_window.GetPageGeometry();
    m_paper = { page.adjustedPaper.width, page.adjustedPaper.height };
    SetFrame({ 0, 0, m_paper.width + 2 * kDesk, m_paper.height + 2 * kDesk });
    if (m_content)
        m_content->SetFrame({ kDesk, kDesk, m_paper.width, m_paper.height });
}

void CVPreviewDisplay::UpdateDisplay()
{
    // A call that arrives while an update is under way, such as one caused by the resizing, is
    // dropped.
    if (m_updating)
        return;
    m_updating = true;
    const TNDocWindow::PageGeometry page = m_window.GetPageGeometry();
    // Facing pages are refitted at every update, even when the paper size is unchanged.
    if (page.adjustedPaper.width != m_paper.width || page.adjustedPaper.height != m_paper.height
        || m_window.HasFacingPages())
        SyncPaperSize();
    NeedsDisplay();
    if (m_content)
        m_content->NeedsDisplay();
    m_updating = false;
}

void CVPreviewDisplay::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    graphics.SetFillColor(Grey(0.625f));
    graphics.FillRect(dirty);
    const Vireo::CoordRect paper { kDesk, kDesk, m_paper.width, m_paper.height };
    graphics.SetFillColor(Grey(0.9375f));
    // The border lies one pixel outside the paper, because the content view covers the paper
    // exactly and would hide a line drawn inside it.
    graphics.FillRect({ paper.left - m_pixel, paper.top - m_pixel, paper.width + 2 * m_pixel, paper.height + 2 * m_pixel });
    graphics.SetLineWidth(m_pixel);
    graphics.SetStrokeColor(igColor::kBlack);
    graphics.StrokeRect({ paper.left - m_halfPixel, paper.top - m_halfPixel, paper.width + m_pixel, paper.height + m_pixel });
}

void CVPreviewDisplay::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!event)
        return;
    // Control with the primary button counts as a secondary click, and other clicks are ignored.
    const bool contextual = event->button == 1 || (event->button == 0 && (event->modifiers & IEvent::kControlKey));
    if (!contextual || !m_window.GetFileUser().HasAccess(kContextMenuAccess))
        return;
    m_window.Preview_TrackContextMenu(GetScreenCoordinatesFromLocal(event->location));
}
