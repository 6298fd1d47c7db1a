// Files put into container values: told apart by libmagic, decoded (PNG,
// JPEG, GIF, TIFF, the first page of a PDF), measured and previewed, the
// TIFF preview of a DOS EPS found, a PDF's page drawn as a print job draws
// it, and loaded through the engine's own loader.
#include "FuzzSupport.h"
#include "Lattice/IImage.h"
#include "Lattice/Image2D.h"
#include "Lattice/NativeImage.h"
#include "Stratum/DBBinaryData.h"

#include <cairo.h>

#include <fstream>

using Vireo::DBBinaryData;
using Vireo::QuadChar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QuadChar kTypes[] = { QuadChar::kType_PNG, QuadChar::kType_JPEG, QuadChar::kType_GIFf, QuadChar::kType_TIFF,
        QuadChar::kType_PDF };
    QuadChar::GetTypeFromContent(data, size);
    for (QuadChar type : kTypes) {
        std::unique_ptr<IImage> image = IImage::CreateFromEncodedRawBits(data, size, type);
        TN_FUZZ_CHECK(!image || (image->GetPixelWidth() > 0 && image->GetPixelWidth() <= 16384 && image->GetPixelHeight() > 0
                                    && image->GetPixelHeight() <= 16384));
        DBBinaryData binary;
        binary.SetStream(DBBinaryData::Type(type), std::vector<uint8_t>(data, data + size));
        const bool measured = !binary.GenerateDimensions();
        TN_FUZZ_CHECK(measured == bool(image));
        double w = 0, h = 0;
        binary.GetImageDimensions(w, h);
        TN_FUZZ_CHECK(!measured || (w > 0 && h > 0));
        if (image && !binary.GenerateFallbackImage(QuadChar::kType_JPEG))
            TN_FUZZ_CHECK(IImage::CreateFromEncodedRawBits(binary.GetStream(DBBinaryData::Type("JPEG"))->data(),
                binary.GetStream(DBBinaryData::Type("JPEG"))->size(), QuadChar::kType_JPEG));
    }

    // A PDF's first page as a print job draws it.
    if (std::unique_ptr<NativeImage> page = NativeImage::Load(data, size, QuadChar::kType_PDF)) {
        TN_FUZZ_CHECK(page->GetSize().width >= 1 && page->GetSize().height >= 1);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
        cairo_t* cr = cairo_create(surface);
        page->Draw(cr, { 0, 0, 16, 16 });
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }

    std::vector<uint8_t> preview;
    if (Vireo::Image2D::GetEPSPreview(data, size, preview))
        TN_FUZZ_CHECK(!preview.empty() && preview.size() <= size - 30);
    else
        TN_FUZZ_CHECK(preview.empty());

    const std::string path = (tn::fuzz::ScratchFolder() / "file").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    QuadChar::GetTypeFromFileContent(path);
    DBBinaryData loaded;
    if (!loaded.LoadFromFile(path, true))
        TN_FUZZ_CHECK(loaded.HasStream(DBBinaryData::Type("FILE")) || loaded.HasDimensions());
    else
        TN_FUZZ_CHECK(loaded.IsEmpty());
    return 0;
}
