/*
 * Converts between image files and drawable images. An icon file is decoded and redrawn at an
 * exact pixel size, a held image is shrunk where needed and encoded as PNG or JPEG, and the TIFF
 * preview is cut out of a DOS EPS file. Each job checks its input first and reports failure by a
 * null pointer, an error or false. The two that fill a vector clear it before anything else, so
 * old contents do not survive a refused call.
 */
#include "Lattice/Image2D.h"

#include "Lattice/IImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace Vireo {

namespace {

constexpr int16_t kNotAPicture = 734;
// Icon files are small; a larger one is no icon.
constexpr std::streamsize kMaxIconFile = 4 << 20;
constexpr uint8_t kDOSEPSMagic[4] = { 0xC5, 0xD0, 0xD3, 0xC6 };
constexpr size_t kDOSEPSHeader = 30;

// Built byte by byte, so it needs no alignment and gives the same result on any host: 01 02 00 00
// reads as 513.
uint32_t LittleEndian32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Cairo calls this several times for one picture, so the bytes are appended; the closure is the
// output vector.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}

Image2D::Image2D(std::unique_ptr<IImage> image) : m_image(std::move(image)) {}

Image2D::~Image2D() = default;

std::unique_ptr<Image2D> Image2D::LoadFileIconImage(const std::string& iconFile, const CoordSize& pixels)
{
    const int w = int(std::lround(pixels.width)), h = int(std::lround(pixels.height));
    // Sizes are rounded before the test, so 0.4 becomes 0 and is refused.
    if (w <= 0 || h <= 0)
        return nullptr;
    std::ifstream in(iconFile, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (bytes.empty() || std::streamsize(bytes.size()) > kMaxIconFile)
        return nullptr;
    std::unique_ptr<IImage> icon = IImage::CreateFromEncodedRawBits(bytes.data(), bytes.size());
    if (!icon)
        return nullptr;
    if (icon->GetPixelWidth() == w && icon->GetPixelHeight() == h)
        return std::make_unique<Image2D>(std::move(icon));
    std::unique_ptr<IImage> sized = IImage::CreateWithSize({ 0, 0, double(w), double(h) }, false, false, 1);
    if (!sized)
        return nullptr;
    cairo_t* cr = cairo_create(sized->GetSurface());
    // Each axis has its own factor, so the icon is stretched to fill: 32 by 16 asked for at 64 by
    // 64 scales by 2 and 4. The scale must come before the source is set, because cairo fixes the
    // source to the coordinates in force at that moment.
    cairo_scale(cr, double(w) / icon->GetPixelWidth(), double(h) / icon->GetPixelHeight());
    cairo_set_source_surface(cr, icon->GetSurface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(sized->GetSurface());
    return std::make_unique<Image2D>(std::move(sized));
}

Error Image2D::CreateThumbnail(QuadChar type, double quality, const CoordSize& pixels, std::vector<uint8_t>& out) const
{
    out.clear();
    if (!m_image || (type != QuadChar::kType_PNG && type != QuadChar::kType_JPEG))
        return Error(kNotAPicture);
    const IImage* source = m_image.get();
    std::unique_ptr<IImage> scaled;
    // Only ever shrinks. A width or height of zero or less means the image is encoded at its own
    // size.
    if (pixels.width > 0 && pixels.height > 0
        && (pixels.width < source->GetPixelWidth() || pixels.height < source->GetPixelHeight())) {
        scaled = source->CreateScaledToFit(int(pixels.width), int(pixels.height));
        if (!scaled)
            return Error(kNotAPicture);
        source = scaled.get();
    }
    if (type == QuadChar::kType_JPEG) {
        // Quality is a fraction: 0.8 becomes 80, and 0 is raised to 1.
        const int q = std::clamp(int(std::lround(quality * 100)), 1, 100);
        return source->GetJPEGEncoding(out, q) ? Error() : Error(kNotAPicture);
    }
    cairo_surface_flush(source->GetSurface());
    if (cairo_surface_write_to_png_stream(source->GetSurface(), AppendBytes, &out) != CAIRO_STATUS_SUCCESS) {
        out.clear();
        return Error(kNotAPicture);
    }
    return {};
}

bool Image2D::GetEPSPreview(const uint8_t* bytes, size_t length, std::vector<uint8_t>& tiff)
{
    tiff.clear();
    if (!bytes || length < kDOSEPSHeader || !std::equal(kDOSEPSMagic, kDOSEPSMagic + 4, bytes))
        return false;
    const uint32_t offset = LittleEndian32(bytes + 20), size = LittleEndian32(bytes + 24);
    // The offset is tested first so that the subtraction cannot wrap, and nothing is added, since
    // offset + size could overflow 32 bits. With 100 bytes and an offset of 40, a size of 60
    // passes and 61 fails.
    if (offset < kDOSEPSHeader || size == 0 || offset > length || size > length - offset)
        return false;
    tiff.assign(bytes + offset, bytes + offset + size);
    return true;
}

}
