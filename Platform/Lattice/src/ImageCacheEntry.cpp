/*
 * Draws an image over a destination of another size without distorting its corners, by cutting it
 * into nine slices. An entry either starts from a view, which is rendered into a bitmap on first
 * use, or wraps an image that already exists. Draw fetches the bitmap through GetRenderedImage,
 * works out its size in drawing units, and then either copies it whole or hands it to
 * DrawNineSlice with source and destination insets.
 */
#include "Lattice/ImageCacheEntry.h"

#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace {

using Vireo::CoordPoint;
using Vireo::CoordRect;

// One slice of the source drawn over one part of the destination.
void DrawPiece(IGraphics& g, const IImage& image, double imageW, double imageH, const CoordRect& src,
    const CoordRect& dst)
{
    // Zero insets give slices without extent, which are skipped here; this also keeps the
    // divisions below from dividing by zero.
    if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0)
        return;
    const double sx = dst.width / src.width, sy = dst.height / src.height;
    g.SaveState();
    g.ClipToRect(dst);
    // The whole image is placed so that the slice falls on dst, and the clip hides the rest. A
    // slice at 10, 20 wide, going to 100, 40 wide, scales by 2; the image then starts at 80, which
    // puts source 10 at 100.
    g.DrawImage(image, { dst.left - src.left * sx, dst.top - src.top * sy, imageW * sx, imageH * sy });
    g.RestoreState();
}

// Cuts both rectangles into three by three and draws slice for slice. Insets
// that do not fit the destination shrink in proportion.
void DrawNineSlice(IGraphics& g, const IImage& image, double imageW, double imageH, const double s[4],
    double d[4], const CoordRect& dst)
{
    // s and d: left, top, right, bottom.
    if (d[0] + d[2] > dst.width && d[0] + d[2] > 0) {
        // Insets of 30 and 10 in a width of 20 give a factor of 0.5 and become 15 and 5. The
        // centre column is then empty and DrawPiece skips it. The array is changed in place, so
        // callers pass a copy of their own.
        const double f = dst.width / (d[0] + d[2]);
        d[0] *= f;
        d[2] *= f;
    }
    if (d[1] + d[3] > dst.height && d[1] + d[3] > 0) {
        const double f = dst.height / (d[1] + d[3]);
        d[1] *= f;
        d[3] *= f;
    }
    // Cut lines, each slice lying between two neighbours: an image 100 wide with insets of 10 and
    // 20 is cut at 0, 10, 80 and 100.
    const double sxs[4] = { 0, s[0], imageW - s[2], imageW };
    const double sys[4] = { 0, s[1], imageH - s[3], imageH };
    const double dxs[4] = { dst.left, dst.left + d[0], dst.left + dst.width - d[2], dst.left + dst.width };
    const double dys[4] = { dst.top, dst.top + d[1], dst.top + dst.height - d[3], dst.top + dst.height };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            DrawPiece(g, image, imageW, imageH,
                { sxs[col], sys[row], sxs[col + 1] - sxs[col], sys[row + 1] - sys[row] },
                { dxs[col], dys[row], dxs[col + 1] - dxs[col], dys[row + 1] - dys[row] });
}

}

// Keeps the ID of the view and not a pointer, so the view may be gone by the time of rendering.
// The bounds are taken now; a later resize of the view does not change this entry. The insets come
// in the order top, left, bottom, right.
ImageCacheEntry::ImageCacheEntry(IView& view, Vireo::Coord top, Vireo::Coord left, Vireo::Coord bottom,
    Vireo::Coord right, float scale, CenterTileType tile, bool allowMultiPass)
    : m_view(view.GetViewID()), m_top(top), m_left(left), m_bottom(bottom), m_right(right),
      m_scale(scale > 0 ? scale : 1), m_tile(tile), m_allowMultiPass(allowMultiPass), m_bounds(view.GetBounds())
{
}

// Both slice and width carry four insets in a rectangle: left and top as named, the right inset in
// width and the bottom one in height. The first is measured on the image, the second on the
// destination.
ImageCacheEntry::ImageCacheEntry(std::shared_ptr<IImage> image, const CoordRect& slice, const CoordRect& width,
    const CoordRect& bounds, float scale)
    : m_scale(scale > 0 ? scale : 1), m_image(std::move(image)), m_slice(slice), m_width(width), m_bounds(bounds)
{
}

ImageCacheEntry::~ImageCacheEntry() = default;

// Renders at most once and then returns the kept bitmap. When the view is gone, the bounds are
// empty or no bitmap can be made, nothing is kept, so the next call tries again.
const IImage* ImageCacheEntry::GetRenderedImage()
{
    if (m_image)
        return m_image.get();
    IView* view = IView::ViewByIDIfExists(m_view);
    if (!view || m_bounds.IsEmpty())
        return nullptr;
    std::unique_ptr<IImage> bitmap = IImage::CreateWithSize({ 0, 0, m_bounds.width, m_bounds.height }, false, false,
        m_scale);
    if (!bitmap)
        return nullptr;
    if (auto g = bitmap->CreateGraphics()) {
        // Brings the top left corner of the bounds to the origin of the bitmap, as the bounds need
        // not start at zero.
        g->Translate(-m_bounds.left, -m_bounds.top);
        if (m_renderer)
            m_renderer(*view, *g);
        else
            view->DrawTree(*g, m_bounds);
    }
    m_image = std::move(bitmap);
    return m_image.get();
}

// Maps the origin and the two unit vectors to device space. The result is true if the origin lands
// on a whole pixel and both axes are scaled by exactly m_scale, without rotation, skew or flip. At
// a scale of 2 with no translation an origin of 10.5 lands on 21 and passes, while 10.25 lands on
// 20.5 and fails.
bool ImageCacheEntry::IsOnPixelGrid(const IGraphics& graphics, const CoordPoint& origin) const
{
    cairo_t* cr = graphics.GetCairoContext();
    if (!cr)
        return false;
    double x = origin.x, y = origin.y, dx = 1, dy = 0, ex = 0, ey = 1;
    cairo_user_to_device(cr, &x, &y);
    cairo_user_to_device_distance(cr, &dx, &dy);
    cairo_user_to_device_distance(cr, &ex, &ey);
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-3; };
    return near(x, std::round(x)) && near(y, std::round(y)) && near(dx, m_scale) && near(dy, 0) && near(ex, 0)
        && near(ey, m_scale);
}

bool ImageCacheEntry::Draw(IGraphics& graphics, const CoordRect& destination)
{
    const bool viewEntry = IsViewEntry();
    const IImage* image = GetRenderedImage();
    if (!image || destination.IsEmpty())
        return false;
    // Pixels divided by the scale give drawing units: 200 pixels at scale 2 are 100 units wide.
    const double scale = viewEntry ? m_scale : image->GetScale();
    const double w = image->GetPixelWidth() / scale, h = image->GetPixelHeight() / scale;
    if (viewEntry && destination.width == m_bounds.width && destination.height == m_bounds.height) {
        // At its own size the image is copied as it is.
        graphics.SaveState();
        graphics.ClipToRect(destination);
        graphics.DrawImage(*image, { destination.left, destination.top, w, h });
        graphics.RestoreState();
        return true;
    }
    if (viewEntry) {
        // A centre that cannot stretch is drawn only at the size it was rendered.
        if (m_tile == kCenterFixed && (destination.width != m_bounds.width || destination.height != m_bounds.height))
            return false;
        const double s[4] = { m_left, m_top, m_right, m_bottom };
        // Two copies of the same insets: the source cuts stay fixed while DrawNineSlice may shrink
        // the destination ones. As long as they fit, the corners keep their size.
        double d[4] = { m_left, m_top, m_right, m_bottom };
        DrawNineSlice(graphics, *image, w, h, s, d, destination);
        return true;
    }
    const double s[4] = { m_slice.left, m_slice.top, m_slice.width, m_slice.height };
    double d[4] = { m_width.left, m_width.top, m_width.width, m_width.height };
    DrawNineSlice(graphics, *image, w, h, s, d, destination);
    return true;
}
