#include "docwindow/CVPreviewContent.h"

#include "docwindow/NovaDocPreviewController.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IGraphics.h"
#include "Lattice/igColor.h"

void CVPreviewContent::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    const Vireo::CoordRect bounds = GetBounds();
    graphics.SetFillColor(igColor::kWhite);
    graphics.FillRect(bounds);
    NovaDocPreviewControllerBase* preview = m_window.GetPreviewController();
    if (preview && preview->EnsureCachedPicture())
        preview->DrawCachedPicture(graphics, bounds);
    // The printable area, dashed.
    Vireo::CoordRect margins;
    m_window.GetPaperMargins(margins);
    const TNDocWindow::PageGeometry page = m_window.GetPageGeometry();
    graphics.SetLineWidth(1);
    graphics.SetStrokeColor({ 0.5f, 0.5f, 0.5f, 1 });
    graphics.SetLineDash(0, std::vector<double> { 1, 2 });
    graphics.StrokeRect({ margins.left - 0.5, margins.top - 0.5, page.printableWidth + 1, page.printableHeight + 1 });
    graphics.SetLineDash(0, std::vector<double> {});
}
