/*
 * Paints the preview page in layers: white paper, the preview controller's cached picture, then a
 * dashed outline of the printable area. With no controller or picture, the white page and outline
 * still appear.
 */
#include "CVPreviewContent.h"

#include "docwindow/CVPreviewDisplay.h"
#include "docwindow/NovaDocPreviewController.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IGraphics.h"
#include "Lattice/igColor.h"

// DrawView asks for the picture again, so this call only moves the work ahead of the drawing pass.
void CVPreviewContent::PrepareForPendingDisplay()
{
    if (NovaDocPreviewControllerBase* preview = m_window.GetPreviewController())
        preview->EnsureCachedPicture();
}

void CVPreviewContent::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    const Vireo::CoordRect bounds = GetBounds();
    graphics.SetFillColor(igColor::kWhite);
    graphics.FillRect(bounds);
    NovaDocPreviewControllerBase* preview = m_window.GetPreviewController();
    if (preview && preview->EnsureCachedPicture())
        preview->DrawCachedPicture(graphics, bounds);
    // The printable area, dashed, one device pixel wide.
    const auto* display = dynamic_cast<const CVPreviewDisplay*>(GetParent());
    const double pixel = display ? display->GetPixel() : 1;
    const Vireo::CoordRect area = CVPreviewDisplay::PrintableArea(m_window);
    // The outline is pushed out by half its width, so the line lies just outside the printable
    // area.
    graphics.SetLineWidth(pixel);
    graphics.SetStrokeColor({ 0.5f, 0.5f, 0.5f, 1 });
    graphics.SetLineDash(0, std::vector<double> { pixel, 2 * pixel });
    graphics.StrokeRect({ area.left - pixel / 2, area.top - pixel / 2, area.width + pixel, area.height + pixel });
    // The dash pattern is cleared so that later strokes on this graphics object come out solid.
    graphics.SetLineDash(0, std::vector<double> {});
}
