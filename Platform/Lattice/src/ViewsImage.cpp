/*
 * Draws a list of view trees into one new image, placed as they lie in a rectangle of a common
 * reference view.
 */
#include "Lattice/ViewsImage.h"

#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Lattice/IView.h"

std::unique_ptr<IImage> CreateImageFromViews(const std::vector<IView*>& views, const IView& in,
    const Vireo::CoordRect& rect, double scale, double alpha, IGraphicsTextImplementation* text)
{
    std::unique_ptr<IImage> image = IImage::CreateWithSize({ 0, 0, rect.width, rect.height }, false, false, scale);
    std::unique_ptr<IGraphics> g = image ? image->CreateGraphics() : nullptr;
    if (!g)
        return image;
    g->SetTextImplementation(text);
    // Alpha applies to the finished group, so overlapping views don't show through one another.
    g->BeginTransparencyLayer(alpha);
    for (IView* view : views) {
        if (!view)
            continue;
        const Vireo::CoordPoint origin = view->ConvertPointToView({ 0, 0 }, &in);
        g->SaveState();
        // With rect.left 100, a view at x 130 is drawn at 30.
        g->Translate(origin.x - rect.left, origin.y - rect.top);
        view->DrawTree(*g, view->GetBounds());
        g->RestoreState();
    }
    g->EndTransparencyLayer();
    g->SetTextImplementation(nullptr);
    return image;
}
