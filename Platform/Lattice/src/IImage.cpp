/*
 * Turns encoded bytes into Cairo image surfaces and wraps them in IImage, which can then be
 * scaled, turned, drawn on and written out as JPEG. The typed CreateFromEncodedRawBits chooses a
 * path by the given type and then by the leading bytes; types it has no branch for go to the PNG
 * overload, and EPS reaches that overload too after Ghostscript has made a PNG of it. The decoders
 * compare the declared sides with kMaxImageSide before pixels are allocated, and return either a
 * finished surface that the caller owns or null. An IImage adopts that surface and releases it
 * when destroyed. Its m_scale relates pixels to drawing units and matters to CreateGraphics.
 */
#include "Lattice/IImage.h"

#include "Lattice/GIFFrames.h"
#include "Lattice/IGraphics.h"

#include "PDFPageRaster.h"

#include "XPC/GhostscriptJob.h"

#include <cairo.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <tiffio.h>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Limit in pixels for one side. At four bytes a pixel the largest bitmap is 16384 * 16384 * 4
// bytes, exactly 1 GiB, which is why row offsets below are computed in size_t.
constexpr int kMaxImageSide = 16384;

// Cursor over borrowed bytes for ReadBytes. The offset never passes length, so length - offset
// cannot wrap; the bytes must outlive the decoding call.
struct ByteReader {
    const uint8_t* bytes;
    size_t length;
    size_t offset = 0;
};

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Cairo's PNG reader wants exactly the requested count, so a short remainder is an error rather
// than a partial read, and the offset then stays where it was.
cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* r = static_cast<ByteReader*>(closure);
    if (r->length - r->offset < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes + r->offset, length);
    r->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// libjpeg reports a fatal error by a jump back to the call; its warnings
// (a truncated stream among them) are not written anywhere.
struct JPEGError {
    // Must stay the first member: libjpeg hands back a pointer to this manager, and JPEGFail casts
    // it to the enclosing JPEGError to find the jump buffer.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return. The jump buffer must already have been filled
// by setjmp in a function that is still running.
[[noreturn]] void JPEGFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JPEGError*>(info->err)->jump, 1); }
void JPEGQuiet(j_common_ptr) {}

void InstallJPEGError(JPEGError& error)
{
    // Fills in the whole manager with defaults, so the two overrides have to come after it.
    jpeg_std_error(&error.manager);
    error.manager.error_exit = JPEGFail;
    error.manager.output_message = JPEGQuiet;
}

bool IsJPEG(const uint8_t* bytes, size_t length) { return bytes && length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF; }

// Cairo's RGB24 pixels lie in memory as blue, green, red and a pad byte.
cairo_surface_t* DecodeJPEG(const uint8_t* bytes, size_t length)
{
    jpeg_decompress_struct info {};
    JPEGError error {};
    InstallJPEGError(error);
    info.err = &error.manager;
    // Volatile because it is assigned after setjmp and read after a longjmp; without it the branch
    // below could see a stale value and leak the surface.
    cairo_surface_t* volatile surface = nullptr;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface)
            cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
    // Reading the header allocates no picture, so the sides are checked here, before
    // jpeg_start_decompress sets up its working buffers.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0
        || info.image_width > kMaxImageSide || info.image_height > kMaxImageSide) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // Has to sit between the header read, which sets a default output colour space, and the start
    // of decompression, which acts on it. BGRX matches the RGB24 layout, so rows are decoded
    // straight into the surface.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(info.output_width), int(info.output_height));
    // Cairo returns an error surface instead of null. Going through JPEGFail reuses the setjmp
    // branch, which destroys both the decompressor and that surface.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        JPEGFail(reinterpret_cast<j_common_ptr>(&info));
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // jpeg_read_scanlines advances output_scanline itself. Rows are placed by Cairo's stride, not
    // by width * 4.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = data + size_t(info.output_scanline) * size_t(stride);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Cairo has to be told after its pixels were written directly, or it may go on using what it
    // knew of the surface before.
    cairo_surface_mark_dirty(surface);
    return surface;
}

// A TIFF read from memory; its messages are not written anywhere.
struct TIFFSource {
    const uint8_t* bytes;
    size_t length;
    toff_t offset = 0;
};

tmsize_t TIFFRead(thandle_t h, void* data, tmsize_t size)
{
    auto* s = static_cast<TIFFSource*>(h);
    // A seek may leave the offset beyond the end; the remainder is then zero and the read returns
    // 0 bytes, which libtiff sees as a short read.
    const size_t left = s->offset < s->length ? s->length - size_t(s->offset) : 0;
    const size_t n = size < 0 ? 0 : std::min(left, size_t(size));
    std::memcpy(data, s->bytes + s->offset, n);
    s->offset += n;
    return tmsize_t(n);
}
tmsize_t TIFFNoWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t TIFFSeek(thandle_t h, toff_t offset, int whence)
{
    auto* s = static_cast<TIFFSource*>(h);
    // Any other whence counts from the start. toff_t is unsigned, so a negative distance arrives
    // as a huge number and the addition wraps round to the intended position: from 100, a seek by
    // -20 gives 80.
    const toff_t base = whence == SEEK_CUR ? s->offset : whence == SEEK_END ? toff_t(s->length) : 0;
    s->offset = base + offset;
    return s->offset;
}
int TIFFNoClose(thandle_t) { return 0; }
toff_t TIFFLength(thandle_t h) { return toff_t(static_cast<TIFFSource*>(h)->length); }
int TIFFNoMap(thandle_t, void**, toff_t*) { return 0; }
void TIFFNoUnmap(thandle_t, void*, toff_t) {}
int TIFFQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

bool IsTIFF(const uint8_t* bytes, size_t length)
{
    // The two byte orders of the format: 42 is stored low byte first after "II" and high byte
    // first after "MM". Eight bytes is the size of the file header.
    return bytes && length >= 8
        && ((bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42 && bytes[3] == 0)
            || (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 42));
}

// The first image of the file, at most a bitmap's size, premultiplied.
cairo_surface_t* DecodeTIFF(const uint8_t* bytes, size_t length)
{
    TIFFSource source { bytes, length };
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, TIFFQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, TIFFQuiet, nullptr);
    // Caps a single allocation by libtiff at 1 GiB, the size of the largest bitmap accepted here,
    // so that a false count in a tag cannot ask for more.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kMaxImageSide) * kMaxImageSide * 4);
    // The "m" in the mode turns memory mapping off, so data comes through TIFFRead. The source is
    // on this stack frame and must last until TIFFClose.
    TIFF* tiff = TIFFClientOpenExt("memory", "rm", &source, TIFFRead, TIFFNoWrite, TIFFSeek, TIFFNoClose, TIFFLength,
        TIFFNoMap, TIFFNoUnmap, options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return nullptr;
    // Starting from zero makes a file without these tags fail the size test below.
    uint32_t w = 0, h = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
    cairo_surface_t* surface = nullptr;
    if (w > 0 && h > 0 && w <= uint32_t(kMaxImageSide) && h <= uint32_t(kMaxImageSide)) {
        std::vector<uint32_t> rgba(size_t(w) * h);
        // The top-left orientation puts the upper row first in rgba, as Cairo stores it. The final
        // 1 stops at the first error, so a damaged image yields null rather than a partial
        // picture.
        if (TIFFReadRGBAImageOriented(tiff, w, h, rgba.data(), ORIENTATION_TOPLEFT, 1))
            surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
        if (surface && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            for (uint32_t y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
                for (uint32_t x = 0; x < w; ++x) {
                    const uint32_t p = rgba[size_t(y) * w + x];
                    const uint32_t a = TIFFGetA(p);
                    row[x] = a << 24 | (TIFFGetR(p) * a / 255) << 16 | (TIFFGetG(p) * a / 255) << 8 | (TIFFGetB(p) * a / 255);
                }
            }
            cairo_surface_mark_dirty(surface);
        }
    }
    TIFFClose(tiff);
    // A surface that was created in an error state skipped the copy above; it still has to be
    // destroyed here so that the caller sees null.
    if (surface && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    return surface;
}

struct GIFSource {
    const uint8_t* bytes;
    size_t length;
    size_t offset = 0;
};

int GIFRead(GifFileType* gif, GifByteType* data, int size)
{
    auto* s = static_cast<GIFSource*>(gif->UserData);
    // The offset grows by at most what is left, so the subtraction cannot wrap. At the end of the
    // data the read returns 0.
    const size_t n = size < 0 ? 0 : std::min(s->length - s->offset, size_t(size));
    std::memcpy(data, s->bytes + s->offset, n);
    s->offset += n;
    return int(n);
}

bool IsPDF(const uint8_t* bytes, size_t length) { return bytes && length >= 5 && std::memcmp(bytes, "%PDF-", 5) == 0; }

void PDFQuiet(const std::string&, void*) {}

}

// Draws the first page on white. A width or height of zero or less means 72 dots per inch on that
// axis, one pixel per point. The caller owns the surface; null means that the document could not
// be opened, is locked or empty, or is too large.
cairo_surface_t* RenderPDFPage(const uint8_t* bytes, size_t length, int width, int height)
{
    // A static initialiser runs once, so the error function is installed at the first call and not
    // again.
    static const bool quiet = (poppler::set_debug_error_function(PDFQuiet, nullptr), true);
    (void)quiet;
    if (width > kMaxImageSide || height > kMaxImageSide)
        return nullptr;
    // Poppler reads from the caller's buffer without copying it, so the bytes must stay valid
    // while the document lives. The page is declared later and therefore destroyed first, as it
    // depends on the document.
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(reinterpret_cast<const char*>(bytes), int(std::min<size_t>(length, INT32_MAX))));
    if (!document || document->is_locked() || document->pages() < 1)
        return nullptr;
    std::unique_ptr<poppler::page> page(document->create_page(0));
    if (!page)
        return nullptr;
    const poppler::rectf box = page->page_rect();
    // The page box is given unturned, while rendering applies the page's rotation. For a quarter
    // turn the sides are swapped so that w and h describe the picture as drawn.
    const bool sideways = page->orientation() == poppler::page::landscape || page->orientation() == poppler::page::seascape;
    const double w = sideways ? box.height() : box.width(), h = sideways ? box.width() : box.height();
    // Written as a negated conjunction so that a NaN side is refused too.
    if (!(w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide))
        return nullptr;
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    renderer.set_paper_color(0xFFFFFFFF);
    // The axes get separate resolutions, so the picture is stretched to the requested size. A page
    // 500 points wide asked for at 1000 pixels gives 72 * 1000 / 500 = 144.
    const double xres = width > 0 ? 72 * width / w : 72, yres = height > 0 ? 72 * height / h : 72;
    const poppler::image picture = renderer.render_page(page.get(), xres, yres);
    // The sides are tested again because the rendered size comes from resolutions and rounding,
    // not directly from the page size checked above.
    if (!picture.is_valid() || picture.width() < 1 || picture.height() < 1 || picture.width() > kMaxImageSide
        || picture.height() > kMaxImageSide)
        return nullptr;
    const poppler::image::format_enum format = picture.format();
    if (format != poppler::image::format_argb32 && format != poppler::image::format_rgb24 && format != poppler::image::format_gray8)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width(), picture.height());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo requires a flush before its pixels are touched directly, paired with the mark_dirty
    // after the loop.
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* to = cairo_image_surface_get_data(surface);
    const bool gray = format == poppler::image::format_gray8;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(picture.const_data()) + size_t(y) * size_t(picture.bytes_per_row());
        auto* out = reinterpret_cast<uint32_t*>(to + size_t(y) * size_t(stride));
        for (int x = 0; x < picture.width(); ++x) {
            if (gray) {
                // The multiplication copies the grey value into red, green and blue: 0x80 becomes
                // 0x808080, and with alpha 0xFF808080.
                out[x] = 0xFF000000u | uint32_t(row[x]) * 0x010101u;
                continue;
            }
            if (format == poppler::image::format_rgb24) {
                const unsigned char* p = row + 3 * x;
                out[x] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
                continue;
            }
            // Rendered on an opaque paper: every pixel is opaque.
            uint32_t argb = 0;
            // Copied by memcpy because the source is a byte pointer; reading it through a uint32_t
            // pointer would assume alignment and type.
            std::memcpy(&argb, row + 4 * x, 4);
            out[x] = argb | 0xFF000000u;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

namespace {

// Matches four of the six signature bytes, which admits both GIF87a and GIF89a.
bool IsGIF(const uint8_t* bytes, size_t length) { return bytes && length >= 6 && std::memcmp(bytes, "GIF8", 4) == 0; }

// The first frame on the logical screen, its transparent colour clear.
// Walks the blocks of a GIF stream before the decoder allocates a raster
// for every frame (a few bytes can describe one of gigabytes): each frame
// within the side limit and, as it is drawn clipped to the logical screen,
// at most four times the screen's area (or a million pixels).
bool GIFFramesWithinLimits(const uint8_t* bytes, size_t length)
{
    // Six signature bytes and the seven-byte screen descriptor, which holds the sides read next.
    if (length < 13)
        return false;
    const size_t screen = size_t(bytes[6] | bytes[7] << 8) * size_t(bytes[8] | bytes[9] << 8);
    // A 100 by 100 screen gives 40,000, so the floor of 1,048,576 pixels applies; a 1000 by 1000
    // screen allows 4,000,000.
    const size_t maxPixels = std::max<size_t>(screen * 4, size_t(1) << 20);
    return GIFFrames::Walk(bytes, length, [&](int width, int height) {
        return width <= kMaxImageSide && height <= kMaxImageSide && size_t(width) * size_t(height) <= maxPixels;
    });
}

// Paints frame 0 onto a clear bitmap of the logical screen's size. Pixels the frame does not
// cover, or that have the transparent index, stay zero.
cairo_surface_t* DecodeGIF(const uint8_t* bytes, size_t length)
{
    if (!GIFFramesWithinLimits(bytes, length))
        return nullptr;
    GIFSource source { bytes, length };
    int error = 0;
    GifFileType* gif = DGifOpen(&source, GIFRead, &error);
    if (!gif)
        return nullptr;
    cairo_surface_t* surface = nullptr;
    const int w = gif->SWidth, h = gif->SHeight;
    // The order of the tests matters: DGifSlurp decodes the whole file into memory, so it runs
    // after the screen size has passed.
    if (w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0)
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (surface && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        const SavedImage& frame = gif->SavedImages[0];
        const GifImageDesc& d = frame.ImageDesc;
        // A frame's own colour table takes precedence over the shared one. With neither, the loop
        // below does not run and the bitmap stays clear.
        const ColorMapObject* colours = d.ColorMap ? d.ColorMap : gif->SColorMap;
        GraphicsControlBlock control {};
        // Set before the lookup because a frame may have no control block; the zero left by
        // initialisation would make colour 0 transparent.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, 0, &control);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; colours && y < d.Height; ++y) {
            if (d.Top + y < 0 || d.Top + y >= h)
                continue;
            auto* row = reinterpret_cast<uint32_t*>(data + size_t(d.Top + y) * size_t(stride));
            for (int x = 0; x < d.Width; ++x) {
                // The raster is as wide as the frame, not the screen, so the index uses d.Width
                // while the destination uses d.Left and d.Top.
                const int index = frame.RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
                // A frame may reach past the screen and an index past the colour table; such
                // pixels are skipped instead of written or looked up.
                if (d.Left + x < 0 || d.Left + x >= w || index == control.TransparentColor || index >= colours->ColorCount)
                    continue;
                const GifColorType& c = colours->Colors[index];
                row[d.Left + x] = 0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
            }
        }
        cairo_surface_mark_dirty(surface);
    } else if (surface) {
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    DGifCloseFile(gif, &error);
    return surface;
}

uint32_t Little32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// 54 bytes are the 14-byte file header and the 40-byte info header. DecodeBMP reads fixed offsets
// inside them unchecked, so this test must come first.
bool IsBMP(const uint8_t* bytes, size_t length) { return bytes && length >= 54 && bytes[0] == 'B' && bytes[1] == 'M'; }

// Uncompressed 24- and 32-bit bitmaps, bottom-up or top-down. A 32-bit one
// whose fourth bytes are all zero is opaque (the byte is unused there).
cairo_surface_t* DecodeBMP(const uint8_t* bytes, size_t length)
{
    const uint32_t offset = Little32(bytes + 10), header = Little32(bytes + 14);
    const int32_t width = int32_t(Little32(bytes + 18)), height = int32_t(Little32(bytes + 22));
    const int planes = bytes[26] | bytes[27] << 8, bits = bytes[28] | bytes[29] << 8;
    const uint32_t compression = Little32(bytes + 30);
    if (header < 40 || 14 + size_t(header) > length || planes != 1 || (bits != 24 && bits != 32) || compression != 0)
        return nullptr;
    // Widened before negation, since the lowest 32-bit value has no positive counterpart in 32
    // bits. A negative height marks rows stored top-down.
    const int64_t rows64 = height < 0 ? -int64_t(height) : height;
    if (width <= 0 || width > kMaxImageSide || rows64 <= 0 || rows64 > kMaxImageSide)
        return nullptr;
    const int rows = int(rows64);
    // Stored rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and
    // occupy 16.
    const size_t pixel = size_t(bits / 8), rowBytes = (size_t(width) * pixel + 3) & ~size_t(3);
    // Dividing the remaining bytes by the row size avoids a product that could overflow. Past this
    // line, each stored row is known to lie within the input.
    if (offset < 14 + header || offset > length || (length - offset) / rowBytes < size_t(rows))
        return nullptr;
    bool hasAlpha = false;
    for (int y = 0; bits == 32 && y < rows && !hasAlpha; ++y)
        for (int x = 0; x < width && !hasAlpha; ++x)
            hasAlpha = bytes[offset + size_t(y) * rowBytes + size_t(x) * 4 + 3] != 0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, rows);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < rows; ++y) {
        // Output row 0 is the top. With 10 rows stored bottom-up it is read from stored row 9.
        const int stored = height > 0 ? rows - 1 - y : y;
        const uint8_t* in = bytes + offset + size_t(stored) * rowBytes;
        auto* out = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x, in += pixel) {
            // Input bytes are blue, green, red, then alpha. With alpha 128 a red of 200 is stored
            // as 200 * 128 / 255 = 100; rounding down keeps a colour from exceeding its alpha.
            const uint32_t a = hasAlpha ? in[3] : 255;
            // Cairo keeps premultiplied colours.
            out[x] = a << 24 | (in[2] * a / 255) << 16 | (in[1] * a / 255) << 8 | in[0] * a / 255;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Expects a flushed RGB24 surface, whose pad byte libjpeg ignores. The output vector is assigned
// on success and otherwise left as it was.
bool EncodeJPEG(cairo_surface_t* opaque, int quality, std::vector<uint8_t>& out)
{
    jpeg_compress_struct info {};
    JPEGError error {};
    InstallJPEGError(error);
    info.err = &error.manager;
    unsigned char* volatile buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    unsigned char* target = nullptr;
    jpeg_mem_dest(&info, &target, &size);
    info.image_width = JDIMENSION(cairo_image_surface_get_width(opaque));
    info.image_height = JDIMENSION(cairo_image_surface_get_height(opaque));
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    // The defaults depend on in_color_space, so that is set before; they also reset the quality,
    // so the quality is set after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    buffer = target;
    const unsigned char* data = cairo_image_surface_get_data(opaque);
    const int stride = cairo_image_surface_get_stride(opaque);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(data) + size_t(info.next_scanline) * size_t(stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // jpeg_finish_compress stores the final address and length in target and size, so neither may
    // be used for the result before it.
    out.assign(target, target + size);
    jpeg_destroy_compress(&info);
    std::free(target);
    return true;
}

}

// Takes over the caller's reference without adding one; the caller must not destroy the surface
// afterwards.
IImage::IImage(cairo_surface_t* adopted) : m_surface(adopted) {}

IImage::~IImage() { cairo_surface_destroy(m_surface); }

// Makes a clear bitmap that covers the size at the given scale, rounding up: 100.2 units at scale
// 2 are 200.4, hence 201 pixels. The two flags are ignored.
std::unique_ptr<IImage> IImage::CreateWithSize(const Vireo::CoordRect& size, bool, bool, double scale)
{
    if (scale <= 0)
        return nullptr;
    double w = std::ceil(size.width * scale), h = std::ceil(size.height * scale);
    // Also catches a NaN scale, which passes the test above because comparisons with NaN are
    // false.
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

// Shrinks with the proportions kept and never enlarges, as the factor is capped at 1. 4000 by 3000
// into 1000 by 1000 takes the smaller of 0.25 and 0.333 and gives 1000 by 750.
std::unique_ptr<IImage> IImage::CreateScaledToFit(int maxWidth, int maxHeight) const
{
    const int w = GetPixelWidth(), h = GetPixelHeight();
    if (w <= 0 || h <= 0 || maxWidth <= 0 || maxHeight <= 0)
        return nullptr;
    const double factor = std::min({ 1.0, double(maxWidth) / w, double(maxHeight) / h });
    // A very thin picture could round to nothing: 5000 by 2 into 100 by 100 has a height of 0.04,
    // which is raised to 1.
    const int tw = std::max(1, int(std::lround(w * factor))), th = std::max(1, int(std::lround(h * factor)));
    auto* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_t* cr = cairo_create(s);
    // Uses the rounded sides rather than factor, so the source fills the bitmap to its edges. It
    // must precede the source, whose pattern is fixed to the scale in force when it is set.
    cairo_scale(cr, double(tw) / w, double(th) / h);
    cairo_set_source_surface(cr, m_surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return std::make_unique<IImage>(s);
}

// Walks the JPEG segments up to the Exif block and reads its orientation tag. Absent, damaged or
// out-of-range data gives 1, the upright orientation, so the result is always valid for
// CreateOriented.
int IImage::GetJPEGOrientation(const uint8_t* bytes, size_t length)
{
    if (!bytes || length < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return 1;
    size_t at = 2;
    while (at + 4 <= length && bytes[at] == 0xFF) {
        const uint8_t marker = bytes[at + 1];
        const size_t size = size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        // Metadata stands before the scan data, so the walk ends at the start-of-scan or
        // end-of-image marker. The size counts its own two bytes, so less than 2 is malformed.
        if (marker == 0xDA || marker == 0xD9 || size < 2 || at + 2 + size > length)
            return 1;
        const uint8_t* seg = bytes + at + 4;
        const size_t n = size - 2;
        // 14 bytes are the six-byte Exif mark and the eight-byte TIFF header, which makes the
        // header reads below fit. Other data under the same marker is passed over.
        if (marker == 0xE1 && n >= 14 && std::memcmp(seg, "Exif\0\0", 6) == 0) {
            const uint8_t* tiff = seg + 6;
            const size_t tn = n - 6;
            const bool little = tiff[0] == 'I' && tiff[1] == 'I';
            if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
                return 1;
            auto u16 = [&](size_t o) { return little ? uint32_t(tiff[o] | tiff[o + 1] << 8) : uint32_t(tiff[o] << 8 | tiff[o + 1]); };
            auto u32 = [&](size_t o) { return little ? u16(o) | u16(o + 2) << 16 : u16(o) << 16 | u16(o + 2); };
            if (u16(2) != 42)
                return 1;
            const size_t ifd = u32(4);
            // The first comparison keeps the subtraction from wrapping; the second leaves room for
            // the entry count.
            if (ifd > tn || tn - ifd < 2)
                return 1;
            const size_t count = u16(ifd);
            for (size_t i = 0; i < count; ++i) {
                const size_t entry = ifd + 2 + i * 12;
                if (entry + 12 > tn)
                    return 1;
                // An entry is a tag, a type, a count and a value, 12 bytes together. Type 3 is a
                // 16-bit number, held in the first two bytes of the value field in either byte
                // order.
                if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
                    const uint32_t v = u16(entry + 8);
                    return v >= 1 && v <= 8 ? int(v) : 1;
                }
            }
            return 1;
        }
        // Two marker bytes plus the size: a segment at 2 with size 16 leads to the next marker at
        // 20.
        at += 2 + size;
    }
    return 1;
}

// Orientations 5 to 8 exchange the sides. For 6, a 40 by 30 source becomes 30 by 40 with x' = 30 -
// y and y' = x. An orientation outside 1 to 8 gives null.
std::unique_ptr<IImage> IImage::CreateOriented(int orientation) const
{
    const int w = GetPixelWidth(), h = GetPixelHeight();
    if (w <= 0 || h <= 0 || orientation < 1 || orientation > 8)
        return nullptr;
    const bool swap = orientation >= 5;
    auto* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, swap ? h : w, swap ? w : h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // Where a source pixel lands: x' = xx x + xy y + x0, y' = yx x + yy y + y0.
    static constexpr double kMaps[8][6] = { { 1, 0, 0, 1, 0, 0 }, { -1, 0, 0, 1, 1, 0 }, { -1, 0, 0, -1, 1, 1 },
        { 1, 0, 0, -1, 0, 1 }, { 0, 1, 1, 0, 0, 0 }, { 0, 1, -1, 0, 1, 0 }, { 0, -1, -1, 0, 1, 1 },
        { 0, -1, 1, 0, 0, 1 } };
    // A table row holds xx, yx, xy, yy, x0, y0, the argument order of cairo_matrix_init, which
    // differs from the order in the formula above.
    const double* m = kMaps[orientation - 1];
    // The offsets are in units of the turned bitmap's width and height.
    const double tw = swap ? h : w, th = swap ? w : h;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m[0], m[1], m[2], m[3], m[4] * tw, m[5] * th);
    cairo_t* cr = cairo_create(s);
    cairo_set_matrix(cr, &matrix);
    cairo_set_source_surface(cr, m_surface, 0, 0);
    // Pixels map one to one, so the nearest filter copies them without blending neighbours.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    auto out = std::make_unique<IImage>(s);
    out->m_scale = m_scale;
    return out;
}

std::unique_ptr<IImage> IImage::CreateFromEncodedRawBits(const uint8_t* bytes, size_t length)
{
    static const uint8_t kPNG[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    // 24 bytes reach to the end of the height: signature 8, chunk length 4, chunk type 4, width 4,
    // height 4.
    if (!bytes || length < 24 || std::memcmp(bytes, kPNG, 8) != 0)
        return nullptr;
    // The header chunk comes first; its size is checked before the decoder
    // allocates the pixels.
    if (std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return nullptr;
    const uint32_t width = BigEndian32(bytes + 16), height = BigEndian32(bytes + 20);
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        return nullptr;
    // Every chunk up to the end chunk must lie within the bytes: the decoder
    // allocates what a chunk's length claims before it finds the bytes missing.
    for (size_t at = 8; at + 8 <= length;) {
        const uint32_t chunk = BigEndian32(bytes + at);
        // The loop condition guarantees the eight bytes subtracted here, and the first test guards
        // the second subtraction. The 4 is the checksum after the data.
        if (chunk > length - at - 8 || length - at - 8 - chunk < 4)
            return nullptr;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0)
            break;
        // Length, type and checksum make 12 bytes: a header chunk with 13 bytes of data at 8 is
        // followed by the next chunk at 33.
        at += 12 + size_t(chunk);
    }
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
    // For these three types the bytes decide, not the type: a JPEG labelled as TIFF is still
    // decoded as JPEG. Bytes of none of the three give null.
    if (type == Vireo::QuadChar::kType_JPEG || type == Vireo::QuadChar::kType_TIFF || type == Vireo::QuadChar::kType_GIFf) {
        cairo_surface_t* surface = IsJPEG(bytes, length) ? DecodeJPEG(bytes, length)
            : IsTIFF(bytes, length)                      ? DecodeTIFF(bytes, length)
            : IsGIF(bytes, length)                       ? DecodeGIF(bytes, length)
                                                         : nullptr;
        return surface ? std::make_unique<IImage>(surface) : nullptr;
    }
    if (type == Vireo::QuadChar::kType_BMP) {
        cairo_surface_t* surface = IsBMP(bytes, length) ? DecodeBMP(bytes, length) : nullptr;
        return surface ? std::make_unique<IImage>(surface) : nullptr;
    }
    if (type == Vireo::QuadChar::kType_PDF) {
        cairo_surface_t* surface = IsPDF(bytes, length) ? RenderPDFPage(bytes, length) : nullptr;
        return surface ? std::make_unique<IImage>(surface) : nullptr;
    }
    if (type != Vireo::QuadChar::kType_EPS && type != Vireo::QuadChar::kType_EPSF)
        return CreateFromEncodedRawBits(bytes, length);
    std::vector<uint8_t> png;
    std::string why;
    if (!bytes || !GhostscriptJob(CGPSConverterGetLimits(), GhostscriptJob::kEPSImage).Run(bytes, length, png, why))
        return nullptr;
    // The converter's output passes the same size and chunk checks as any other PNG.
    return CreateFromEncodedRawBits(png.data(), png.size());
}

// JPEG has no alpha, so the picture is first painted over white; clear areas come out white
// instead of black.
bool IImage::GetJPEGEncoding(std::vector<uint8_t>& out, int quality) const
{
    const int w = GetPixelWidth(), h = GetPixelHeight();
    cairo_surface_t* opaque = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    bool encoded = false;
    if (w > 0 && h > 0 && cairo_surface_status(opaque) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(opaque);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_surface(cr, m_surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(opaque);
        encoded = EncodeJPEG(opaque, quality, out);
    }
    cairo_surface_destroy(opaque);
    return encoded;
}

int IImage::GetPixelWidth() const { return cairo_image_surface_get_width(m_surface); }
int IImage::GetPixelHeight() const { return cairo_image_surface_get_height(m_surface); }

// The context draws into this image's own surface, so drawing changes the image. The size passed
// on is in units: 201 pixels at scale 2 are 100.5.
std::unique_ptr<IGraphics> IImage::CreateGraphics()
{
    cairo_t* cr = cairo_create(m_surface);
    cairo_scale(cr, m_scale, m_scale);
    auto g = std::make_unique<IGraphics>(cr, GetPixelWidth() / m_scale, GetPixelHeight() / m_scale, m_scale);
    cairo_destroy(cr);
    return g;
}
