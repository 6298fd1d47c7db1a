/*
 * Draws a view once as PNG and once as PDF and keeps both under a key, so later requests skip the
 * drawing until the entry is flushed by table and file.
 */
#include "DesignSurface/ChartRenderer.h"

#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Lattice/IView.h"
#include "Lattice/XMacPDFRecorder.h"

#include <cairo.h>
#include <cmath>

namespace {

// Cairo hands over the PNG in pieces, so each call appends to the vector behind closure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::vector<uint8_t>*>(closure)->insert(static_cast<std::vector<uint8_t>*>(closure)->end(), data,
        data + length);
    return CAIRO_STATUS_SUCCESS;
}

}

// A view under one unit in either direction gives an empty picture. The page is rounded up, so a
// width of 100.2 gets 101 and the edge is not cut off. If one format fails, the other is still
// made.
ChartRenderer::Picture ChartRenderer::Draw(IView& view)
{
    Picture picture;
    const Vireo::CoordRect bounds = view.GetBounds();
    if (bounds.width < 1 || bounds.height < 1)
        return picture;
    const Vireo::CoordRect page { 0, 0, std::ceil(bounds.width), std::ceil(bounds.height) };
    auto drawInto = [&](IGraphics& g) {
        g.SaveState();
        // Moves the view's top left corner to the page's origin.
        g.Translate(-bounds.left, -bounds.top);
        view.DrawTree(g, bounds);
        g.RestoreState();
    };
    if (std::unique_ptr<IImage> image = IImage::CreateWithSize(page, false, false, 1)) {
        {
            // The graphics object must be gone before the surface is read.
            std::unique_ptr<IGraphics> g = image->CreateGraphics();
            if (g)
                drawInto(*g);
        }
        cairo_surface_t* surface = image->GetSurface();
        cairo_surface_flush(surface);
        if (cairo_surface_write_to_png_stream(surface, AppendBytes, &picture.png) != CAIRO_STATUS_SUCCESS)
            picture.png.clear();
    }
    {
        // The recorder writes into picture.pdf, so its scope closes before the picture is
        // returned.
        XMacPDFRecorder recorder(picture.pdf, { page.width, page.height });
        if (IGraphics* g = recorder.BeginPage()) {
            drawInto(*g);
            recorder.EndPage();
        }
    }
    return picture;
}

// Empty pictures are cached too. The reference points into the cache and ends with a flush of its
// entry.
const ChartRenderer::Picture& ChartRenderer::GetPicture(const Key& key, IView& view)
{
    auto it = m_pictures.find(key);
    if (it == m_pictures.end())
        it = m_pictures.emplace(key, Draw(view)).first;
    return it->second;
}

void ChartRenderer::FlushCaches(uint64_t table, const Vireo::DBFieldSpec*, const Vireo::TNFileUser* file)
{
    std::erase_if(m_pictures, [&](const auto& entry) {
        // A null file matches every file. The field is ignored, so all of the table's pictures go.
        return entry.first.table == table && (!file || entry.first.file == file);
    });
}
