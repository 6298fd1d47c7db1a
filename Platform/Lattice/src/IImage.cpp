#include "Lattice/IImage.h"

#include "Lattice/IGraphics.h"

#include "XPC/GhostscriptJob.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kMaxImageSide = 16384;

struct ByteReader {
    const uint8_t* bytes;
    size_t length;
    size_t offset = 0;
};

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* r = static_cast<ByteReader*>(closure);
    if (r->length - r->offset < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes + r->offset, length);
    r->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}

IImage::IImage(cairo_surface_t* adopted) : m_surface(adopted) {}

IImage::~IImage() { cairo_surface_destroy(m_surface); }

std::unique_ptr<IImage> IImage::CreateWithSize(const Vireo::CoordRect& size, bool, bool, double scale)
{
    if (scale <= 0)
        return nullptr;
    double w = std::ceil(size.width * scale), h = std::ceil(size.height * scale);
    if (!(w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide))
        return nullptr;
    auto* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto img = std::make_unique<IImage>(s);
    img->m_scale = scale;
    return img;
}

std::unique_ptr<IImage> IImage::CreateFromEncodedRawBits(const uint8_t* bytes, size_t length)
{
    static const uint8_t kPNG[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (!bytes || length < 24 || std::memcmp(bytes, kPNG, 8) != 0)
        return nullptr;
    // The header chunk comes first; its size is checked before the decoder
    // allocates the pixels.
    if (std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return nullptr;
    const uint32_t width = BigEndian32(bytes + 16), height = BigEndian32(bytes + 20);
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        return nullptr;
    ByteReader r { bytes, length };
    auto* s = cairo_image_surface_create_from_png_stream(ReadBytes, &r);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return std::make_unique<IImage>(s);
}

std::unique_ptr<IImage> IImage::CreateFromEncodedRawBits(const uint8_t* bytes, size_t length, Vireo::QuadChar type)
{
    if (type != Vireo::QuadChar::kType_EPS && type != Vireo::QuadChar::kType_EPSF)
        return CreateFromEncodedRawBits(bytes, length);
    std::vector<uint8_t> png;
    std::string why;
    if (!bytes || !GhostscriptJob(CGPSConverterGetLimits(), GhostscriptJob::kEPSImage).Run(bytes, length, png, why))
        return nullptr;
    return CreateFromEncodedRawBits(png.data(), png.size());
}

int IImage::GetPixelWidth() const { return cairo_image_surface_get_width(m_surface); }
int IImage::GetPixelHeight() const { return cairo_image_surface_get_height(m_surface); }

std::unique_ptr<IGraphics> IImage::CreateGraphics()
{
    cairo_t* cr = cairo_create(m_surface);
    cairo_scale(cr, m_scale, m_scale);
    auto g = std::make_unique<IGraphics>(cr, GetPixelWidth() / m_scale, GetPixelHeight() / m_scale, m_scale);
    cairo_destroy(cr);
    return g;
}
