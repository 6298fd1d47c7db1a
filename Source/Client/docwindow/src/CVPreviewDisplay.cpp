#include "docwindow/CVPreviewDisplay.h"

#include "docwindow/CVPreviewContent.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IGraphics.h"
#include "Lattice/igColor.h"
#include "Plinth/RefCountedObj.h"

namespace {

constexpr double kPixel = 1, kHalfPixel = 0.5;

igColor Grey(float level) { return { level, level, level, 1 }; }

}

CVPreviewDisplay::CVPreviewDisplay(TNDocWindow& window) : m_window(window) {}

void CVPreviewDisplay::Init()
{
    auto content = Vireo::MakeRefCounted<CVPreviewContent>(m_window);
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
    if (m_updating)
        return;
    m_updating = true;
    const TNDocWindow::PageGeometry page = m_window.GetPageGeometry();
    if (page.adjustedPaper.width != m_paper.width || page.adjustedPaper.height != m_paper.height)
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
    graphics.FillRect({ paper.left - kPixel, paper.top - kPixel, paper.width + 2 * kPixel, paper.height + 2 * kPixel });
    graphics.SetLineWidth(kPixel);
    graphics.SetStrokeColor(igColor::kBlack);
    graphics.StrokeRect({ paper.left - kHalfPixel, paper.top - kHalfPixel, paper.width + kPixel, paper.height + kPixel });
}
