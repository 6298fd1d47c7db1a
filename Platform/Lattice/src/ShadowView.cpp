/*
 * Draws a blurred shadow of another view. The source is drawn in black into a bitmap, its alpha is
 * blurred and kept as a mask, and DrawView paints the shadow colour through that mask. Colour,
 * scale and offset are applied while painting, so changing them costs only a repaint; the blur
 * radius is part of the mask and discards it. DrawView makes the mask again when there is none or
 * the source has changed size, but a source that changes its look at the same size needs a call to
 * InvalidateShadowImage.
 */
#include "Lattice/ShadowView.h"

#include "Lattice/IGraphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One pass of a running-sum box blur over the rows, then over the columns.
void BoxBlur(std::vector<float>& a, int w, int h, int r)
{
    if (r <= 0)
        return;
    std::vector<float> tmp(a.size());
    // The window covers the pixel and r neighbours on each side: a radius of 2 averages five
    // values.
    const float n = float(2 * r + 1);
    for (int y = 0; y < h; ++y) {
        float sum = 0;
        // The window for the first pixel. Positions outside the row repeat the edge pixel, so the
        // picture does not fade towards its borders.
        for (int x = -r; x <= r; ++x)
            sum += a[size_t(y * w + std::clamp(x, 0, w - 1))];
        for (int x = 0; x < w; ++x) {
            tmp[size_t(y * w + x)] = sum / n;
            // Slides the window by one: with a radius of 1, going from x = 3 to 4 adds pixel 5 and
            // drops pixel 2. The cost per pixel is therefore the same for any radius.
            sum += a[size_t(y * w + std::min(x + r + 1, w - 1))] - a[size_t(y * w + std::max(x - r, 0))];
        }
    }
    // The columns read the finished rows from tmp and write back to a. Working in place would feed
    // blurred values into the running sum.
    for (int x = 0; x < w; ++x) {
        float sum = 0;
        for (int y = -r; y <= r; ++y)
            sum += tmp[size_t(std::clamp(y, 0, h - 1) * w + x)];
        for (int y = 0; y < h; ++y) {
            a[size_t(y * w + x)] = sum / n;
            sum += tmp[size_t(std::min(y + r + 1, h - 1) * w + x)] - tmp[size_t(std::max(y - r, 0) * w + x)];
        }
    }
}

}

// A blur of 4 asks for 6 pixels on each side, a blur of 5 for 8 after rounding up, and a negative
// one for none.
int GetPaddingRequiredForConvolvedIImageWithCSSGausianBlur(float blur)
{
    // Three box passes of radius about blur / 2 reach 1.5 times the blur.
    return int(std::ceil(std::max(0.0f, blur) * 1.5f));
}

// The blurred silhouette as an alpha mask, and the source rectangle (in the
// source's coordinates) it was made for, padding not included.
struct ShadowView::Image {
    cairo_surface_t* mask = nullptr;
    Vireo::CoordRect sourceBounds;
    int padding = 0;
    ~Image()
    {
        if (mask)
            cairo_surface_destroy(mask);
    }
};

ShadowView::ShadowView() = default;
ShadowView::~ShadowView() = default;

void ShadowView::Init(IView::ViewID source)
{
    // Only the ID is kept, so the source may be destroyed before this view.
    m_source = source;
    InvalidateShadowImage();
}

void ShadowView::SetBlurRadius(int radius)
{
    if (radius == m_blur)
        return;
    m_blur = std::max(0, radius);
    InvalidateShadowImage();
}

void ShadowView::SetShadowColor(const igColor& color)
{
    m_color = color;
    NeedsDisplay();
}

void ShadowView::SetAutoUpdateShadowSpreadAndOffset(bool on, const Vireo::CoordSize& scale,
    const Vireo::CoordPoint& offset)
{
    m_autoUpdate = on;
    m_scale = scale;
    m_offset = offset;
    NeedsDisplay();
}

void ShadowView::InvalidateShadowImage()
{
    m_image.reset();
    NeedsDisplay();
}

void ShadowView::RenderShadowImage(IView& source)
{
    const Vireo::CoordRect bounds = source.GetBounds();
    const int pad = GetPaddingRequiredForConvolvedIImageWithCSSGausianBlur(float(m_blur));
    // Partial pixels round up and the padding counts on both sides: a width of 100.5 with a blur
    // of 4 makes 101 + 12 = 113.
    const int w = int(std::ceil(bounds.width)) + 2 * pad, h = int(std::ceil(bounds.height)) + 2 * pad;
    if (bounds.width <= 0 || bounds.height <= 0 || w > 8192 || h > 8192)
        return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    {
        // The source's own drawing, every colour black: its silhouette.
        IGraphics g(cr, w, h);
        g.SetDrawsBlack(true);
        // Puts the source's top left corner at (pad, pad), which leaves a margin for the blur to
        // spread into.
        g.Translate(pad - bounds.left, pad - bounds.top);
        source.DrawView(g, bounds);
    }
    // The inner block has already ended the IGraphics, which draws through this context.
    cairo_destroy(cr);
    // Cairo must finish its drawing before the pixels are read directly.
    cairo_surface_flush(s);
    std::vector<float> alpha(size_t(w) * size_t(h));
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // An ARGB32 pixel is one 32-bit word in the host's byte order with alpha in the top byte, so
    // the shift finds it on any host. Rows lie stride bytes apart.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            alpha[size_t(y * w + x)] = float(reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24) / 255.0f;
    cairo_surface_destroy(s);
    // Three box passes approximate a Gaussian of standard deviation blur / 2.
    for (int pass = 0; pass < 3; ++pass)
        BoxBlur(alpha, w, h, (m_blur + 1) / 2);
    auto image = std::make_unique<Image>();
    image->mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    unsigned char* out = cairo_image_surface_get_data(image->mask);
    const int outStride = cairo_image_surface_get_stride(image->mask);
    // The running sums can drift slightly outside 0 to 1 by rounding, hence the clamp before the
    // value is narrowed to a byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[y * outStride + x] = static_cast<unsigned char>(std::lround(std::clamp(alpha[size_t(y * w + x)], 0.0f, 1.0f) * 255));
    // Tells cairo that the pixels were changed without it, so that it does not use older cached
    // contents.
    cairo_surface_mark_dirty(image->mask);
    image->sourceBounds = bounds;
    image->padding = pad;
    m_image = std::move(image);
}

void ShadowView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    IView* source = IView::ViewByIDIfExists(m_source);
    if (!source || m_color.alpha <= 0)
        return;
    // Only the size is compared; a change of the bounds origin alone keeps the mask.
    if (!m_image || m_image->sourceBounds.width != source->GetBounds().width
        || m_image->sourceBounds.height != source->GetBounds().height)
        RenderShadowImage(*source);
    if (!m_image)
        return;
    // The source's box in this view, scaled about its centre and moved by the offset.
    const Vireo::CoordRect box = ConvertRectFromView(m_image->sourceBounds, source);
    const double cx = box.left + box.width / 2 + m_offset.x, cy = box.top + box.height / 2 + m_offset.y;
    cairo_t* cr = graphics.GetCairoContext();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, m_scale.width, m_scale.height);
    // The transforms act on the mask in reverse order: its centre goes to the origin, it is scaled
    // there, then moved into place. A box at 10, 100 wide, with an offset of 5 has its centre at
    // 65; at scale 1 with a padding of 6 the mask starts at 9 and the unblurred silhouette at 15,
    // which is 10 plus the offset.
    cairo_translate(cr, -box.width / 2 - m_image->padding, -box.height / 2 - m_image->padding);
    cairo_set_source_rgba(cr, m_color.red, m_color.green, m_color.blue, m_color.alpha);
    cairo_mask_surface(cr, m_image->mask, 0, 0);
    cairo_restore(cr);
}
