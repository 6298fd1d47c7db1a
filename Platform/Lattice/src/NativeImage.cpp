/*
 * Loads the first page of a PDF with poppler and draws it through cairo, stretched to a rectangle.
 * Load does the checking and makes an object only for a page of usable size, so that Draw can
 * divide by that size without testing it again.
 */
#include "Lattice/NativeImage.h"

#include <cairo.h>
#include <poppler.h>

#include <cmath>
#include <cstring>

namespace {

// Pages up to 200 inches a side, documents up to 1 GiB.
constexpr double kMaxPageSide = 14400;
constexpr size_t kMaxLength = size_t(1) << 30;

}

// Takes over the caller's references to the document and the page; the destructor gives them up.
NativeImage::NativeImage(PopplerDocument* document, PopplerPage* page, Vireo::QuadChar type, Vireo::CoordSize size)
    : m_document(document), m_page(page), m_type(type), m_size(size)
{
}

NativeImage::~NativeImage()
{
    g_object_unref(m_page);
    g_object_unref(m_document);
}

bool NativeImage::CanLoad(Vireo::QuadChar type) { return type == Vireo::QuadChar::kType_PDF; }

std::unique_ptr<NativeImage> NativeImage::Load(const uint8_t* bytes, size_t length, Vireo::QuadChar type)
{
    // The length is tested before memcmp, which reads five bytes. The marker must stand at the
    // very start of the data.
    if (!CanLoad(type) || !bytes || length < 5 || length > kMaxLength || std::memcmp(bytes, "%PDF-", 5) != 0)
        return nullptr;
    // The bytes are copied here, so the caller's buffer need not outlive the call.
    GBytes* data = g_bytes_new(bytes, length);
    GError* error = nullptr;
    PopplerDocument* document = poppler_document_new_from_bytes(data, nullptr, &error);
    g_bytes_unref(data);
    if (error)
        g_error_free(error);
    if (!document)
        return nullptr;
    PopplerPage* page = poppler_document_get_n_pages(document) > 0 ? poppler_document_get_page(document, 0) : nullptr;
    if (!page) {
        g_object_unref(document);
        return nullptr;
    }
    double w = 0, h = 0;
    poppler_page_get_size(page, &w, &h);
    // The size becomes a divisor in Draw, hence the lower limit of one point and the test for
    // finite values.
    if (!(std::isfinite(w) && std::isfinite(h) && w >= 1 && h >= 1 && w <= kMaxPageSide && h <= kMaxPageSide)) {
        g_object_unref(page);
        g_object_unref(document);
        return nullptr;
    }
    return std::unique_ptr<NativeImage>(new NativeImage(document, page, type, { w, h }));
}

void NativeImage::Draw(cairo_t* cr, const Vireo::CoordRect& r) const
{
    if (!cr || r.width <= 0 || r.height <= 0)
        return;
    cairo_save(cr);
    cairo_rectangle(cr, r.left, r.top, r.width, r.height);
    cairo_clip(cr);
    cairo_translate(cr, r.left, r.top);
    // A page of 612 by 792 points in a rectangle of 306 by 396 is scaled by 0.5. The clip above
    // keeps the page from painting outside the rectangle.
    cairo_scale(cr, r.width / m_size.width, r.height / m_size.height);
    poppler_page_render_for_printing(m_page, cr);
    cairo_restore(cr);
}
