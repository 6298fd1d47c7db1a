#pragma once

#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Lattice/IView.h"

#include <cairo.h>

#include <memory>

namespace tn::test {

// A rectangle of a view tree, in the view's own coordinates, drawn over
// white into an image of the rectangle's size (its top left corner at the
// image's), through the text engine given where there is one.
inline std::unique_ptr<IImage> DrawOverWhite(IView& view, const Vireo::CoordRect& rect, IGraphicsTextImplementation* text = nullptr)
{
    std::unique_ptr<IImage> image = IImage::CreateWithSize({ 0, 0, rect.width, rect.height }, true, false, 1);
    {
        std::unique_ptr<IGraphics> g = image->CreateGraphics();
        if (text)
            g->SetTextImplementation(text);
        g->SetFillColor(igColor::kWhite);
        g->FillRect({ 0, 0, rect.width, rect.height });
        g->Translate(-rect.left, -rect.top);
        view.DrawTree(*g, rect);
        if (text)
            g->SetTextImplementation(nullptr);
    }
    cairo_surface_flush(image->GetSurface());
    return image;
}

}
